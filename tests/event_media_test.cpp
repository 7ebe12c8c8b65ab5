// The sound layer on the recording backend: the effect slots and the music sequence, the event
// media of the calamities, the rare event sound and its countdown in "qvrn.cfg", the phase music
// of the round driver and the sounds of the audio dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "calamity/calamity_state.h"
#include "core/shell/round_driver.h"
#include "core/shell/settings.h"
#include "core/state/cmdline.h"
#include "core/state/config.h"
#include "core/state/territory.h"
#include "core/state/utils.h"
#include "platform/audio.h"
#include "platform/video.h"
#include "tests/headless_child.h"
#include "tests/real_board.h"
#include "tests/scratch_dir.h"
#include "ui/event_media.h"
#include "ui/messages.h"
#include "ui/pages.h"
#include "ui/sound.h"
#include "ui/titles.h"

namespace {

class SoundLayer : public ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        setenv("QUORVANE_DATA", QUORVANE_TEST_DATA, 1);
    }
};

#define NEED_DATA()                                                 \
    if (!realboard::DataSetPresent()) GTEST_SKIP() << "the data set has not been built"

// In the child: the recording backend, the data set's catalogues and pages, and the settings.
bool StartRecording(uint8_t switches, int music, int effects, int countdown) {
    setenv("QUORVANE_AUDIO", "record", 1);
    SoundEnabled = 1;
    StartSound();
    if (!realboard::SetUpScreenLayer()) return false;
    Config[0] = switches;
    SetMusicVolume(music);
    SetEffectsVolume(effects);
    SetRareSoundCountdown(countdown);
    ResetEventMedia();
    plat::ClearAudioRecords();
    return DigitalSoundPresent && MidiPresent;
}

// The countdown as "qvrn.cfg" holds it, -1 when the file is missing.
int StoredCountdown() {
    std::ifstream in("qvrn.cfg", std::ios::binary);
    char bytes[6] = {};
    if (!in.read(bytes, 6)) return -1;
    return (static_cast<uint8_t>(bytes[5]) >> 1) & 63;
}

std::vector<plat::AudioRecord> Started(bool music) {
    std::vector<plat::AudioRecord> out;
    for (const plat::AudioRecord& r : plat::AudioRecords())
        if (r.music == music) out.push_back(r);
    return out;
}

// Byte 0 of the configuration with sound effects and music on, and with animations on too.
constexpr uint8_t kAllOn = ConfigWith({kCfgSoundEffects, kCfgMusic})[0];
constexpr uint8_t kAllOnAnimated = ConfigWith({kCfgSoundEffects, kCfgMusic, kCfgAnimations})[0];

TEST(SoundLevels, VolumeSettingsScaleToTheSoundLayer) {
    const int levels[10] = {0, 14, 28, 42, 56, 70, 84, 98, 112, 127};
    for (int v = 0; v <= 9; ++v) EXPECT_EQ(SoundLevel(v), levels[v]) << v;
    // The title music plays one step lower, never below 2.
    EXPECT_EQ(TitleMusicLevel(0), 28);
    EXPECT_EQ(TitleMusicLevel(2), 28);
    EXPECT_EQ(TitleMusicLevel(4), 42);
    EXPECT_EQ(TitleMusicLevel(9), 112);
    // The looping market sound at half the effects volume, never silent.
    EXPECT_EQ(LoopingEffectVolume(9), 56);
    EXPECT_EQ(LoopingEffectVolume(1), 1);
    EXPECT_EQ(LoopingEffectVolume(0), 1);
}

TEST_F(SoundLayer, EachEventPlaysItsOwnSoundOncePerPhase) {
    NEED_DATA();
    headless::InChild("", [] {
        if (!StartRecording(kAllOn, 5, 9, 30)) return 1;
        const std::pair<int, const char*> table[] = {
            {18, "earthquk.wav"}, {19, "volcano.wav"},  {20, "treach.wav"},   {21, "famine.wav"},
            {22, "superstn.wav"}, {23, "civilwar.wav"}, {24, "slavervt.wav"}, {25, "flood.wav"},
            {26, "barbarns.wav"}, {27, "epidemic.wav"}, {28, "civildis.wav"}, {29, "iconclsm.wav"},
            {30, "piracy.wav"}};
        int countdown = 30;
        for (const auto& [type, sound] : table) {
            CurCalamity = type;
            PlayEventMedia(CurCalamity, 0);  // animations off: the sound alone
            const auto started = Started(false);
            if (started.empty() || started.back().name != sound) return 10 + type;
            if (started.back().handle != EffectSamples[0] || started.back().volume != 127) return 40 + type;
            if (StoredCountdown() != --countdown) return 70 + type;
        }
        const size_t count = Started(false).size();
        PlayEventSound(30);
        PlayEventMedia(CurCalamity, 1);  // with animations off, mode 1 asks for nothing
        CurCalamity = 21;
        PlayEventMedia(CurCalamity, 1);
        if (Started(false).size() != count || StoredCountdown() != countdown) return 2;
        ResetEventMedia();
        PlayEventSound(30);
        if (Started(false).size() != count + 1 || StoredCountdown() != countdown - 1) return 3;
        // With sound effects off the sound is chosen (the countdown runs) but not played.
        Config[0] = ConfigWith({kCfgMusic})[0];
        ResetEventMedia();
        PlayEventSound(25);
        if (Started(false).size() != count + 1 || StoredCountdown() != countdown - 2) return 4;
        return 0;
    });
}

TEST_F(SoundLayer, RareSoundThenFiftyOneOrdinaryOnes) {
    NEED_DATA();
    headless::InChild("", [] {
        if (!StartRecording(kAllOn, 5, 5, 0)) return 1;
        SeedRareSoundGenerator(7);
        const uint32_t game_seed = RandomSeed;
        int ordinary = 0;
        for (int i = 0; i < 500 && RareSoundCountdown() == 0; ++i) {
            ResetEventMedia();
            PlayEventSound(i % 2 ? 18 : 19);
            ++ordinary;
        }
        if (ordinary < 2) return 2;  // seed 7 draws ordinary sounds first
        if (RareSoundCountdown() != 51 || StoredCountdown() != 51) return 3;
        const plat::AudioRecord rare = Started(false).back();
        // It was heard to its end before the program went on.
        if (rare.name != "kaboom3.wav" || rare.played_ms < 0 || RareSoundPlaying != 0) return 4;
        for (int i = 0; i < 51; ++i) {
            ResetEventMedia();
            PlayEventSound(i % 3 ? 19 : 22);
            const plat::AudioRecord r = Started(false).back();
            if (r.name != (i % 3 ? "volcano.wav" : "superstn.wav")) return 5;
            if (StoredCountdown() != 50 - i) return 6;
        }
        // The game's random numbers are not drawn by the sounds.
        if (RandomSeed != game_seed) return 7;
        // About one in ten of the earthquakes and volcanoes at a countdown of 0 is the rare sound.
        int rare_count = 0;
        for (int i = 0; i < 400; ++i) {
            SetRareSoundCountdown(0);
            bool is_rare = false;
            ChooseEventSound(*EventMedia(18), &is_rare);
            rare_count += is_rare;
            SetRareSoundCountdown(0);
            ChooseEventSound(*EventMedia(24), &is_rare);  // slave revolts have none
            if (is_rare) return 8;
        }
        return rare_count >= 20 && rare_count <= 70 ? 0 : 9;
    });
}

TEST_F(SoundLayer, MusicIsReadOnceAndLoopsEndlessly) {
    NEED_DATA();
    headless::InChild("", [] {
        if (!StartRecording(kAllOn, 2, 5, 0)) return 1;
        PlayMusic(MusicNames[1], 0);
        PlayMusic(MusicNames[1], 0);
        auto music = Started(true);
        if (music.size() != 1 || music[0].name != MusicNames[1] || music[0].loops != 0 || music[0].volume != 28)
            return 2;
        if (std::strcmp(PlayingMusicName(), MusicNames[1]) != 0) return 3;
        EndMusic();
        if (PlayingMusicName()[0] != '\0') return 4;
        PlayMusic(MusicNames[1], 0);  // stopped: played again
        if (Started(true).size() != 2) return 5;
        // Effect slots: volume from the effects volume, "" stops and empties.
        LoadEffect(1, "volcano.wav");
        if (plat::SampleVolume(EffectSamples[1]) != 70 || std::strcmp(EffectName(1), "volcano.wav") != 0) return 6;
        StartEffect(1, 127, 0);
        LoadEffect(1, "");
        if (EffectLoaded(1) || plat::SampleStatus(EffectSamples[1]) != plat::SoundStatus::Done) return 7;
        return 0;
    });
}

TEST_F(SoundLayer, PhaseMusicFollowsThePhases) {
    NEED_DATA();
    headless::InChild("", [] {
        if (!StartRecording(kAllOn, 9, 9, 0)) return 1;
        PlayMusic(MusicNames[0], 0);  // the title music is still playing when the game starts
        Phase = PhaseTaxation;
        PlayPhaseMusic();
        auto music = Started(true);
        if (music.size() != 2 || music[0].played_ms < 0 || music[1].name != "gmap__1c.xmi") return 2;
        if (music[1].volume != 127 || music[1].loops != 0) return 3;
        Phase = PhaseAcquireGoods;
        PlayPhaseMusic();
        auto effects = Started(false);
        music = Started(true);
        if (music.back().name != "gtrade2c.xmi" || effects.empty() || effects.back().name != "marketpl.wav") return 4;
        if (effects.back().handle != EffectSamples[2] || effects.back().volume != 56 || effects.back().loops != 0)
            return 5;
        Phase = PhaseDeclareOffers;
        PlayPhaseMusic();  // the same music goes on; the market sound starts again
        if (Started(true).size() != music.size()) return 6;
        Phase = PhaseCalamities;
        PlayPhaseMusic();
        if (Started(true).back().name != "gcalam5j.xmi") return 7;
        if (plat::SampleStatus(EffectSamples[2]) != plat::SoundStatus::Done) return 8;
        // With music off no music starts.
        Config[0] = ConfigWith({kCfgSoundEffects})[0];
        EndMusic();
        const size_t count = Started(true).size();
        Phase = PhaseMovement;
        PlayPhaseMusic();
        return Started(true).size() == count ? 0 : 9;
    });
}

// Zeus's animation leaves its sound playing; the barbarians' picture shows with animations off
// and stays on the screen while the composition page keeps what was under it.
TEST_F(SoundLayer, MessageMediaOfZeusAndTheBarbarians) {
    NEED_DATA();
    headless::InChild("", [] {
        if (!StartRecording(kAllOnAnimated, 5, 5, 0)) return 1;
        PlayMessageMedia(MediaZeus);
        const auto effects = Started(false);
        if (effects.size() != 1 || effects[0].name != "zeus.wav" || effects[0].played_ms >= 0) return 2;
        Config[0] = kAllOn;
        PlayMessageMedia(MediaZeus);  // animations off: nothing
        if (Started(false).size() != 1) return 3;
        const uint8_t* page = plat::BufferPixels(Page1Handle);
        const uint8_t* screen = plat::BufferPixels(plat::kScreen);
        const size_t n = static_cast<size_t>(plat::kScreenWidth) * plat::kScreenHeight;
        std::memset(plat::BufferPixels(Page1Handle), 7, n);
        std::memset(plat::BufferPixels(plat::kScreen), 7, n);
        PlayMessageMedia(MediaBarbarians);
        for (size_t i = 0; i < n; ++i)
            if (page[i] != 7) return 4;
        int changed = 0;
        for (int y = 6; y <= 324; ++y)
            for (int x = 8; x <= 631; ++x) changed += screen[y * plat::kScreenWidth + x] != 7;
        return changed > 1000 && Started(false).size() == 1 ? 0 : 5;
    });
}

// Sound effects off in the audio dialog stops the looping market sound; music off pauses it and
// on resumes it; the effects volume sounds the test sound on slot 1, which is emptied on leaving.
TEST_F(SoundLayer, AudioDialogSoundsItsChanges) {
    NEED_DATA();
    const std::string script =
        "click 353 95\n"    // effects up: the test sound
        "click 250 115\n"   // music off
        "click 250 115\n"   // music on
        "click 250 95\n"    // sound effects off
        "click 320 159\n";  // CONTINUE
    headless::InChild(script, [] {
        if (!StartRecording(kAllOnAnimated, 5, 5, 0)) return 1;
        Phase = PhaseAcquireGoods;
        PlayPhaseMusic();
        ShowAudioVisuals();
        const auto effects = Started(false);
        if (effects.size() != 2 || effects[1].name != "volcano.wav" || effects[1].handle != EffectSamples[1] ||
            effects[1].volume != 84)
            return 2;
        if (effects[0].name != "marketpl.wav" || plat::SampleStatus(EffectSamples[2]) != plat::SoundStatus::Done)
            return 3;
        if (EffectLoaded(1) || plat::SampleVolume(EffectSamples[0]) != 84) return 4;
        if (plat::SequenceStatus(MusicSequence) != plat::SoundStatus::Playing) return 5;
        if (ConfigFlag(kCfgSoundEffects) || !ConfigFlag(kCfgMusic) || EffectsVolume() != 6) return 6;
        return 0;
    });
}

}  // namespace
