// The mixer: volume scaling, clipping, loop counts and the music renderer.
#include <gtest/gtest.h>

#include "platform/mixer.h"
#include "platform/synth.h"
#include "platform/xmidi_write.h"
#include "tests/audio_fixture.h"

using namespace plat::audio;

namespace {

// Keeps the end notices of the mixer with the output frame each one reports, so the tests can
// check exact timing.
struct Ends : MixerListener {
    std::vector<std::pair<int, uint64_t>> samples;
    std::vector<uint64_t> music;
    void SampleEnded(int voice, uint64_t frame) override { samples.push_back({voice, frame}); }
    void MusicEnded(uint64_t frame) override { music.push_back(frame); }
};

// A voice holding frames of a constant value in both channels.
int ConstantVoice(Mixer& m, int16_t value, size_t frames, int volume, int loops) {
    const int v = m.AllocateVoice();
    Voice* s = m.voice(v);
    // Samples are interleaved, so each frame takes two values. Everything is set before
    // StartVoice, so the first mixed frame already has the right volume and loop count.
    s->pcm.assign(frames * 2, value);
    s->volume = volume;
    s->loops = loops;
    m.StartVoice(v);
    return v;
}

}  // namespace

TEST(Mixer, ScalesByVolumeAndClipsTheSum) {
    struct Case {
        std::vector<std::pair<int16_t, int>> voices;  // value, volume
        int16_t expect;
    };
    // Volume 127 is full scale. Division truncates towards zero, and clipping applies to the sum:
    // 30000 + 30000 = 60000 becomes 32767, where a 16-bit sum would wrap round to -5536.
    const Case cases[] = {
        {{{10000, 127}}, 10000},
        {{{10000, 64}}, 5039},  // 10000 * 64 / 127, truncated
        {{{10000, 0}}, 0},
        {{{-12700, 1}}, -100},
        {{{20000, 127}, {-5000, 127}}, 15000},
        {{{30000, 127}, {30000, 127}}, 32767},
        {{{-30000, 127}, {-30000, 127}, {-1, 127}}, -32768},
    };
    for (const Case& c : cases) {
        Mixer m(8000);
        // The voices hold 64 frames and only 32 are mixed, so none of them ends within the checked
        // output.
        for (auto [value, volume] : c.voices) ConstantVoice(m, value, 64, volume, 1);
        std::vector<int16_t> out(32 * 2);
        m.Mix(out.data(), 32);
        for (int16_t v : out) ASSERT_EQ(v, c.expect) << c.voices.size() << " voices";
    }
}

TEST(Mixer, LoopCountsPlayOnceNTimesOrEndlessly) {
    struct Case {
        int loops;
        size_t sounding;  // frames of output with sound
        bool still_playing;
    };
    // A count of 0 means endless, so all 2500 frames sound; a count of 3 plays the 100 frames
    // three times and then goes silent.
    for (const Case c : {Case{1, 100, false}, Case{3, 300, false}, Case{0, 2500, true}}) {
        Mixer m(8000);
        Ends ends;
        m.SetListener(&ends);
        const int v = ConstantVoice(m, 1000, 100, 127, c.loops);
        std::vector<int16_t> out(2500 * 2);
        m.Mix(out.data(), 2500);  // more than one chunk of the mixer
        size_t sounding = 0;
        // Counts frames by their left channel; the comparison adds 1 for a nonzero sample.
        for (size_t i = 0; i < 2500; ++i) sounding += out[i * 2] != 0;
        EXPECT_EQ(sounding, c.sounding) << "loops " << c.loops;
        EXPECT_EQ(out[0], 1000);
        EXPECT_EQ(m.voice(v)->state == PlayState::Playing, c.still_playing);
        EXPECT_EQ(m.VoicesPlaying(), c.still_playing ? 1 : 0);
        if (!c.still_playing) {
            ASSERT_EQ(ends.samples.size(), 1u);
            // The reported frame is where the sound really stopped, 300 for three loops, even
            // though the listener's mix call covered 2500 frames.
            EXPECT_EQ(ends.samples[0].second, c.sounding) << "ends at the frame after its last";
        }
    }
}

TEST(Mixer, StoppedAndNeverStartedVoicesAreDoneAndSilent) {
    Mixer m(8000);
    Ends ends;
    m.SetListener(&ends);
    const int idle = m.AllocateVoice();
    // This voice has samples but is never started, so it must add nothing to the mix and send no
    // end notice.
    m.voice(idle)->pcm.assign(200, 500);
    EXPECT_EQ(m.voice(idle)->state, PlayState::Done);
    const int v = ConstantVoice(m, 1000, 1000, 127, 0);
    std::vector<int16_t> out(20);
    m.Mix(out.data(), 10);
    m.StopVoice(v);
    // The buffer still holds the 1000s of the first mix, so zeros here show that Mix overwrites it
    // even when no voice is playing.
    m.Mix(out.data(), 10);
    for (int16_t s : out) EXPECT_EQ(s, 0);
    // An explicit stop is reported too, at frame 10, the number of frames mixed before it.
    EXPECT_EQ(ends.samples, (std::vector<std::pair<int, uint64_t>>{{v, 10}}));
    m.ReleaseVoice(v);
    EXPECT_EQ(m.voice(v), nullptr);
    // The idle voice still holds its own handle, so the released one is the one handed out again.
    EXPECT_EQ(m.AllocateVoice(), v) << "a released handle is free again";
}

TEST(MusicPlayer, TimesTheSequenceAt120TicksASecondAndLoops) {
    Mixer m(12000);  // 100 frames a tick
    Ends ends;
    m.SetListener(&ends);
    XmidiSequence seq;
    seq.events = {{0, 0x90, 60, 100}, {60, 0x80, 60, 0}};
    seq.length = 60;  // half a second
    m.music().Load(seq);
    m.music().SetLoops(2);
    m.music().Start();
    // A null buffer moves time on without writing output, and the sequence keeps time without a
    // synth. One pass is 60 * 100 = 6000 frames, so two end at 12000: 11000 frames fall short of
    // that and the next 2000 go past it.
    m.Mix(nullptr, 11000);
    EXPECT_EQ(m.music().state(), PlayState::Playing);
    m.Mix(nullptr, 2000);
    EXPECT_EQ(m.music().state(), PlayState::Done);
    EXPECT_EQ(ends.music, (std::vector<uint64_t>{12000}));

    m.music().SetLoops(0);
    // Start works again on a finished sequence without another Load.
    m.music().Start();
    m.Mix(nullptr, 100000);
    EXPECT_EQ(m.music().state(), PlayState::Playing) << "endless";
    m.music().Pause();
    EXPECT_EQ(m.music().state(), PlayState::Paused);
    m.music().Resume();
    EXPECT_EQ(m.music().state(), PlayState::Playing);
}

// Controller 116 opens a loop and gives its pass count, and 117 closes it. These loops lie inside
// the sequence and are separate from SetLoops, which is left at its default of one pass here.
TEST(MusicPlayer, LoopControllersRepeatTheirSpan) {
    struct Case {
        int count;        // the loop's pass count, 0 endless
        uint32_t next_at; // tick of the loop's end
        uint64_t ends_at; // frame where the sequence ends, 0 never
    };
    // 100 frames a tick; the loop starts at tick 10 and the sequence ends at tick 40.
    for (const Case c : {Case{3, 30, 8000}, Case{1, 30, 4000}, Case{0, 30, 0}, Case{0, 10, 4000}}) {
        Mixer m(12000);
        Ends ends;
        m.SetListener(&ends);
        XmidiSequence seq;
        seq.events = {{10, 0xB0, 116, static_cast<uint8_t>(c.count)}, {10, 0x90, 60, 100}, {15, 0x80, 60, 0},
                      {c.next_at, 0xB0, 117, 127}, {40, 0x80, 61, 0}};
        seq.length = 40;
        m.music().Load(seq);
        m.music().Start();
        // Far past the latest expected end at 8000, so music still playing after this is looping
        // without end.
        m.Mix(nullptr, 30000);
        if (c.ends_at)
            EXPECT_EQ(ends.music, (std::vector<uint64_t>{c.ends_at})) << "count " << c.count;
        else
            EXPECT_EQ(m.music().state(), PlayState::Playing) << "endless loop";
    }
}

TEST(MusicPlayer, RendersThroughTheSoundfontAndTheVolumeActsAtOnce) {
    // The soundfont depends on the machine, so the test is skipped, not failed, where none is
    // found.
    const std::string font = FindSoundfont("", nullptr);
    if (font.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
    constexpr int kRate = 22050;
    std::string error;
    // Uses the same rate as the mixer. It is declared before the mixer, which gets only a raw
    // pointer, so it is destroyed after it.
    auto synth = Synth::Create(font, kRate, &error);
    ASSERT_TRUE(synth) << error;
    std::vector<ScoreEvent> score = {{0, 0xC0, 0, 0, 0}};  // piano
    // Eight notes of 14 ticks, one every 15, end at tick 119, just under a second. The later mix
    // from 0.75 to 1.25 s therefore still catches the last of them.
    for (int i = 0; i < 8; ++i) score.push_back({static_cast<uint32_t>(i * 15), 0x90, static_cast<uint8_t>(60 + i), 100, 14});
    const auto image = WriteXmidi({score});
    std::vector<XmidiSequence> seqs;
    ASSERT_TRUE(ParseXmidi(image.data(), image.size(), &seqs, &error)) << error;

    Mixer m(kRate);
    m.SetSynth(synth.get());
    m.music().Load(seqs[0]);
    m.music().Start();
    std::vector<int16_t> out(kRate / 2 * 2);
    m.Mix(out.data(), kRate / 2);
    const double loud = audio_fixture::Rms(out.data(), out.size());
    EXPECT_GT(loud, 300.0) << "half a second of piano is not silent";
    m.music().SetVolume(0);
    m.Mix(out.data(), kRate / 4);
    // Only the quarter second just mixed is measured, because the rest of the buffer still holds
    // the loud output from before.
    EXPECT_EQ(audio_fixture::Rms(out.data(), kRate / 4 * 2), 0.0) << "volume 0 silences the next frames";
    m.music().SetVolume(127);
    m.Mix(out.data(), kRate / 2);
    EXPECT_GT(audio_fixture::Rms(out.data(), out.size()), 300.0);
    m.music().Stop();
    // Notes fade out after a stop rather than being cut, so two seconds are let pass before the
    // level is measured, and a small remainder is allowed.
    for (int i = 0; i < 4; ++i) m.Mix(out.data(), kRate / 2);  // the release dies away
    m.Mix(out.data(), kRate / 4);
    EXPECT_LT(audio_fixture::Rms(out.data(), kRate / 4 * 2), 5.0) << "stopped music falls silent";
}
