// The sound start-up: the drivers found set the flags, "MDI.INI" picks the music set, and NS
// leaves the sound layer unstarted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "core/state/cmdline.h"
#include "headless_child.h"
#include "scratch_dir.h"
#include "ui/sound.h"

namespace {

class SoundStartup : public ScratchDirTest {};

TEST_F(SoundStartup, DriversFlagsAndMusicNames) {
    std::ofstream("MDI.INI") << "driver=SBPRO2.MDI\n";
    headless::InChild("", [] {
        setenv("QUORVANE_AUDIO", "record", 1);
        SoundEnabled = 1;
        StartSound();
        if (!AilStarted || !DigitalSoundPresent || EffectSamples[2] < 0) return 1;
        if (std::strcmp(MusicNames[0], "svelta2.xmi") != 0 || std::strcmp(MusicNames[3], "scalam5j.xmi") != 0) return 2;
        StopSound();
        SoundEnabled = 0;
        StartSound();
        if (AilStarted || DigitalSoundPresent || MidiPresent) return 3;
        return std::strcmp(MusicNames[1], "gmap__1c.xmi") == 0 ? 0 : 4;
    });
}

}  // namespace
