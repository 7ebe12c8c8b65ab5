// Loading "qvrn.cfg" at start-up: the reserved bit is cleared, low memory switches the sound
// effects and animations off, missing bytes stay zero, and the stamp comes from two bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state/config.h"
#include "state_fixture.h"

namespace {

TEST(ConfigLoad, BitsAsTheStartUpLeavesThem) {
    ScratchDir dir;
    struct Case {
        std::vector<uint8_t> file;  // empty: no file
        bool low_memory;
        uint8_t expected[6];
        uint16_t stamp;
    } cases[] = {
        {{0xFF, 0x03, 0x12, 0x34, 0xA5, 0x7E}, false, {0xDF, 0x03, 0x12, 0x34, 0xA5, 0x7E}, 0x281},
        {{0xFF, 0x03, 0x12, 0x34, 0xA5, 0x7E}, true, {0xDA, 0x03, 0x12, 0x34, 0xA5, 0x7E}, 0x281},
        {{0x27, 0xFE}, false, {0x07, 0xFE, 0, 0, 0, 0}, 0x7F},
        {{}, true, {0, 0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        std::remove("qvrn.cfg");
        if (!c.file.empty()) WriteBytes("qvrn.cfg", c.file);
        Config[0] = 0x55;
        LoadConfig(c.low_memory);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Config[i], c.expected[i]) << "byte " << i;
        EXPECT_EQ(ConfigStamp, c.stamp);
    }
}

// Every switch is one bit of its own, apart from the other switches and from the values that share
// its bytes: the two volumes, the rare-sound countdown and the stamp read at load.
TEST(ConfigLoad, EachSwitchIsABitOfItsOwn) {
    ScratchDir dir;
    const ConfigBit switches[] = {
        kCfgSoundEffects,   kCfgMusic,          kCfgAnimations,     kCfgRestartConfirm,   kCfgFinishConfirm,
        kCfgReserved,       kCfgShowAiMoves,    kCfgAskMoreTrading, kCfgFastAiMoves,      kCfgPauseShipMaint,
        kCfgPauseShipBuild, kCfgPauseCityBuild, kCfgPauseCalamity,  kCfgPauseCitySupport, kCfgAltAdvanceColours,
    };
    // Every switch off; volumes, countdown and stamp not zero.
    const std::vector<uint8_t> file = {0x00, 0x5A, 0x3B, 0x05, 0xA0, 0x4C};
    WriteBytes("qvrn.cfg", file);
    LoadConfig(false);
    const int music = MusicVolume(), effects = EffectsVolume(), countdown = RareSoundCountdown();
    const int16_t stamp = ConfigStamp;
    ConfigBytes taken{};
    for (const ConfigBit& b : switches) {
        const std::string what = "byte " + std::to_string(b.byte) + " mask " + std::to_string(b.mask);
        ASSERT_LT(b.byte, kConfigBytes) << what;
        EXPECT_TRUE(b.mask != 0 && (b.mask & (b.mask - 1)) == 0) << what;
        EXPECT_EQ(taken[b.byte] & b.mask, 0) << what << " twice";
        taken[b.byte] = static_cast<uint8_t>(taken[b.byte] | b.mask);

        std::vector<uint8_t> flipped = file;
        flipped[b.byte] ^= b.mask;
        WriteBytes("qvrn.cfg", flipped);
        LoadConfig(false);
        const bool reserved = b.byte == kCfgReserved.byte && b.mask == kCfgReserved.mask;
        EXPECT_EQ(ConfigFlag(b), !reserved) << what;  // the reserved bit is cleared at load
        EXPECT_EQ(MusicVolume(), music) << what;
        EXPECT_EQ(EffectsVolume(), effects) << what;
        EXPECT_EQ(RareSoundCountdown(), countdown) << what;
        EXPECT_EQ(ConfigStamp, stamp) << what;
        FlipConfigFlag(b);
        EXPECT_EQ(ConfigFlag(b), reserved) << what;
    }
    EXPECT_EQ(ConfigWith({kCfgSoundEffects, kCfgMusic, kCfgPauseCalamity}), (ConfigBytes{0x03, 0, 0, 0, 0x04, 0}));
}

}  // namespace
