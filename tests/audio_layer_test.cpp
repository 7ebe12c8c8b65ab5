// The sound layer through its public interface on the recording backend, and its settings files.
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/xmidi_write.h"
#include "tests/audio_fixture.h"
#include "tests/scratch_dir.h"

namespace {

// Runs each test in a scratch directory on the recording backend and puts the two environment
// variables back afterwards.
class AudioLayerTest : public ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        for (const char* var : {"QUORVANE_AUDIO", "QUORVANE_AUDIO_LOG"}) {
            const char* v = getenv(var);
            // An unset variable is kept as nullopt, apart from an empty one, so that TearDown can
            // unset it again rather than set it to "".
            saved_.push_back({var, v ? std::optional<std::string>(v) : std::nullopt});
        }
        setenv("QUORVANE_AUDIO", "record", 1);
        unsetenv("QUORVANE_AUDIO_LOG");
    }
    void TearDown() override {
        // Shutdown comes first, while the settings of the test and its scratch directory are still
        // in place. Some tests have already shut down by now or never started, so the call has to
        // be harmless then too.
        plat::AudioShutdown();
        for (auto& [var, value] : saved_) {
            if (value) setenv(var, value->c_str(), 1);
            else unsetenv(var);
        }
        ScratchDirTest::TearDown();
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Half a second of tone at 8000 frames a second.
const std::vector<uint8_t>& HalfSecond() {
    // Static, so that the separate calls for data() and size() refer to one vector and its bytes
    // stay valid until the program ends.
    static const auto wav = audio_fixture::ToneWav(8000, 4000, 440, 8000);
    return wav;
}

std::vector<uint8_t> Music() {
    // The two lengths differ so that the time played tells which sequence was chosen.
    return plat::audio::WriteXmidi({{{0, 0x90, 60, 100, 120}}, {{0, 0x90, 67, 100, 60}}});  // 1 s, then 0.5 s
}

}  // namespace

TEST_F(AudioLayerTest, RecordsSamplesWithVolumeLoopsAndTimePlayed) {
    setenv("QUORVANE_AUDIO_LOG", "audio.log", 1);
    const plat::AudioDrivers d = plat::AudioStartup();
    ASSERT_TRUE(d.digital);
    ASSERT_TRUE(d.midi) << "the recording backend needs no soundfont";
    EXPECT_STREQ(plat::AudioBackendName(), "record");
    int s[3];
    // The middle handle is never started, so the records and the log must go by handle and not by
    // the order of starts: the log names samples 0 and 2.
    for (int& h : s) {
        h = plat::AllocateSample();
        ASSERT_GE(h, 0);
        plat::InitSample(h);
    }
    EXPECT_EQ(plat::SampleStatus(s[0]), plat::SoundStatus::Done) << "never started";
    ASSERT_TRUE(plat::SetSampleWav(s[0], HalfSecond().data(), HalfSecond().size(), "earthquk.wav"));
    EXPECT_EQ(plat::SampleStatus(s[0]), plat::SoundStatus::Done) << "attached but never started";
    plat::SetSampleVolume(s[0], 70);
    plat::StartSample(s[0]);
    EXPECT_EQ(plat::SampleStatus(s[0]), plat::SoundStatus::Playing);
    EXPECT_EQ(plat::SamplesPlaying(), 1);

    ASSERT_TRUE(plat::SetSampleWav(s[2], HalfSecond().data(), HalfSecond().size(), "marketpl.wav"));
    plat::SetSampleVolume(s[2], 28);
    plat::StartSample(s[2]);
    // Set after the start on purpose: the log has already written its start line, so the change
    // gets a "loops" line of its own.
    plat::SetSampleLoopCount(s[2], 0);
    EXPECT_EQ(plat::SamplesPlaying(), 2);

    // The limit is only an upper bound; the wait returns true as soon as the half second has
    // played.
    EXPECT_TRUE(plat::WaitForSample(s[0], 5000));
    EXPECT_EQ(plat::SampleStatus(s[0]), plat::SoundStatus::Done);
    // Running into the limit returns false and leaves the sample playing, so it has to be ended
    // explicitly.
    EXPECT_FALSE(plat::WaitForSample(s[2], 3000)) << "an endless sample outlasts any limit";
    EXPECT_EQ(plat::SampleStatus(s[2]), plat::SoundStatus::Playing);
    plat::EndSample(s[2]);
    EXPECT_EQ(plat::SampleStatus(s[2]), plat::SoundStatus::Done);
    EXPECT_EQ(plat::SamplesPlaying(), 0);

    const auto r = plat::AudioRecords();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].name, "earthquk.wav");
    EXPECT_EQ(r[0].volume, 70);
    // No loop count was set for this sample, so 1 is the default.
    EXPECT_EQ(r[0].loops, 1);
    EXPECT_NEAR(static_cast<double>(r[0].played_ms), 500.0, 1.0);
    EXPECT_EQ(r[1].name, "marketpl.wav");
    EXPECT_EQ(r[1].volume, 28);
    EXPECT_EQ(r[1].loops, 0) << "the loop count set after the start counts";
    // The endless sample ran through both waits, 500 ms for the first sample and 3000 ms for its
    // own limit; 20 ms of slack is allowed.
    EXPECT_GE(r[1].played_ms, 3500);
    EXPECT_LE(r[1].played_ms, 3520);
    plat::AudioShutdown();
    const std::string log = Read("audio.log");
    EXPECT_NE(log.find("start sample 0 \"earthquk.wav\" volume 70 loops 1"), std::string::npos) << log;
    EXPECT_NE(log.find("end sample 0 \"earthquk.wav\" after 500 ms"), std::string::npos) << log;
    EXPECT_NE(log.find("loops sample 2 \"marketpl.wav\" 0"), std::string::npos) << log;
}

TEST_F(AudioLayerTest, RecordsTheSequenceThroughPauseResumeAndEnd) {
    ASSERT_TRUE(plat::AudioStartup().midi);
    const int q = plat::AllocateSequence();
    ASSERT_EQ(q, 0);
    EXPECT_EQ(plat::AllocateSequence(), -1) << "one sequence handle";
    EXPECT_EQ(plat::SequenceStatus(q), plat::SoundStatus::Done);
    const auto music = Music();
    // Sequence numbers start at 0, so 2 is one past the end of this two-sequence image.
    EXPECT_FALSE(plat::InitSequence(q, music.data(), music.size(), 2, "gmap__1c.xmi")) << "there are two";
    EXPECT_FALSE(plat::AudioLastError().empty());
    ASSERT_TRUE(plat::InitSequence(q, music.data(), music.size(), 1, "gmap__1c.xmi"));
    plat::SetSequenceVolume(q, 28);
    plat::StartSequence(q);
    EXPECT_EQ(plat::SequenceName(q), "gmap__1c.xmi");
    // Longer than the half-second sequence; the record must still say 500 ms, the time played and
    // not the time passed.
    plat::Delay(2000);
    EXPECT_EQ(plat::SequenceStatus(q), plat::SoundStatus::Done) << "played once by default";

    // Started again without another InitSequence: the image and the volume 28 are kept after the
    // sequence is done.
    plat::StartSequence(q);
    plat::SetSequenceLoopCount(q, 0);
    plat::Delay(2000);
    EXPECT_EQ(plat::SequenceStatus(q), plat::SoundStatus::Playing);
    plat::PauseSequence(q);
    EXPECT_EQ(plat::SequenceStatus(q), plat::SoundStatus::Paused);
    // A volume set while paused is stored at once and is still the last one recorded after the
    // resume.
    plat::SetSequenceVolume(q, 112);
    EXPECT_EQ(plat::SequenceVolume(q), 112);
    plat::ResumeSequence(q);
    EXPECT_EQ(plat::SequenceStatus(q), plat::SoundStatus::Playing);
    plat::EndSequence(q);
    EXPECT_EQ(plat::SequenceStatus(q), plat::SoundStatus::Done);

    // One record for each start, not for each handle. A record keeps the volume at the start (28)
    // apart from the last one set (112).
    const auto r = plat::AudioRecords();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0].music);
    EXPECT_EQ(r[0].volume, 28);
    EXPECT_EQ(r[0].played_ms, 500);
    EXPECT_EQ(r[1].loops, 0);
    EXPECT_EQ(r[1].volume, 28);
    EXPECT_EQ(r[1].last_volume, 112);
    EXPECT_EQ(r[1].played_ms, 2000);
}

TEST_F(AudioLayerTest, RefusesForeignImagesAndKeepsTheOldOne) {
    plat::AudioStartup();
    const int h = plat::AllocateSample();
    ASSERT_TRUE(plat::SetSampleWav(h, HalfSecond().data(), HalfSecond().size(), "zeus.wav"));
    const std::vector<uint8_t> junk(64, 'x');
    // A refused image must leave the earlier one attached, so starting the handle now plays and
    // records "zeus.wav".
    EXPECT_FALSE(plat::SetSampleWav(h, junk.data(), junk.size(), "junk.wav"));
    EXPECT_NE(plat::AudioLastError().find("junk.wav"), std::string::npos);
    plat::StartSample(h);
    ASSERT_EQ(plat::AudioRecords().size(), 1u);
    EXPECT_EQ(plat::AudioRecords()[0].name, "zeus.wav");
}

TEST_F(AudioLayerTest, NoneAndSettingsFilesInstallNoDrivers) {
    // With the variable unset, the layer would need a sound device to have been registered, and
    // this program registers none.
    unsetenv("QUORVANE_AUDIO");
    EXPECT_FALSE(plat::AudioStartup().digital) << "no sound device in a program without one";
    EXPECT_STREQ(plat::AudioBackendName(), "none");
    plat::AudioShutdown();
    setenv("QUORVANE_AUDIO", "none", 1);
    plat::AudioDrivers d = plat::AudioStartup();
    EXPECT_FALSE(d.digital);
    EXPECT_FALSE(d.midi);
    const int h = plat::AllocateSample();
    EXPECT_EQ(h, -1);
    // The handle is -1 here. The calls accept it and report Done, so callers can run without
    // sound, and the wait returns true at once instead of using up its limit.
    plat::StartSample(h);
    EXPECT_EQ(plat::SampleStatus(h), plat::SoundStatus::Done);
    EXPECT_TRUE(plat::WaitForSample(h, 1000));
    EXPECT_EQ(plat::AllocateSequence(), -1);
    plat::AudioShutdown();

    setenv("QUORVANE_AUDIO", "record", 1);
    // The settings are read at startup, so both files are written before it. A driver of "none"
    // switches off digital sound even on the recording backend, while a named music driver leaves
    // MIDI on.
    Write("DIG.INI", "driver = none\n");
    Write("mdi.ini", "# music\nDRIVER=sbpro2.mdi\n");
    d = plat::AudioStartup();
    EXPECT_FALSE(d.digital);
    EXPECT_TRUE(d.midi);
    EXPECT_EQ(plat::AllocateSample(), -1);
}

TEST(AudioIni, ReadsKeysAndPicksTheMusicSet) {
    struct Case {
        const char* driver;
        char set;
    };
    // The whole name must match, ignoring case: "adlib.mdi2" falls back to 'g', as do an empty
    // name and one that is not listed.
    for (const Case c : {Case{"adlib.mdi", 'f'}, Case{"SBLASTER.MDI", 'f'}, Case{"sbpro1.mdi", 's'},
                         Case{"SbPro2.mdi", 's'}, Case{"mpu401.mdi", 'g'}, Case{"", 'g'}, Case{"adlib.mdi2", 'g'}})
        EXPECT_EQ(plat::MusicSetLetter(c.driver), c.set) << c.driver;
}

TEST_F(AudioLayerTest, SettingsFileKeysAreTrimmedAndCaseFree) {
    Write("MDI.INI", "[MDI]\r\n; comment\r\nDriver = adlib.mdi \r\nSoundFont=/x/y.sf2\r\nnonsense\r\n");
    plat::AudioIni ini;
    // The file was written as MDI.INI and is opened as mdi.ini, so its name is matched without
    // regard to case.
    ASSERT_TRUE(plat::ReadAudioIni("mdi.ini", &ini));
    EXPECT_EQ(ini.driver, "adlib.mdi");
    EXPECT_EQ(ini.values["soundfont"], "/x/y.sf2");
    // Only the two lines with "=" count; the section header, the comment and "nonsense" are
    // skipped. The driver is stored among the values as well as in its own field.
    EXPECT_EQ(ini.values.size(), 2u);
    EXPECT_FALSE(plat::ReadAudioIni("DIG.INI", &ini)) << "missing";
}
