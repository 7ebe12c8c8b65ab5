// Loading "qvrn.cfg" at start-up: the reserved bit is cleared, low memory switches the sound
// effects and animations off, missing bytes stay zero, and the stamp comes from two bytes.
#include <gtest/gtest.h>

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

}  // namespace
