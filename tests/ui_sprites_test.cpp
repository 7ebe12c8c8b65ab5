// The sprites the screens cut from the data set's sheets show what the screens mean by them.
#include <gtest/gtest.h>

#include <set>

#include "tests/headless_child.h"
#include "tests/real_board.h"
#include "ui/sprites.h"

namespace {

// The colours inside a box sprite, within its frame and the shading along its top and left.
std::set<uint8_t> InsideColours(const Sprite& s) {
    std::set<uint8_t> colours;
    for (int y = 2; y < s.height - 2; ++y)
        for (int x = 2; x < s.width - 2; ++x) colours.insert(s.pixels[y * s.width + x]);
    return colours;
}

TEST(Sprites, TheBoxForOnIsTheTickedOne) {
    if (!realboard::DataSetPresent()) GTEST_SKIP() << "the data set has not been built";
    headless::InChild("", [] {
        if (!realboard::SetUpScreenLayer()) return 1;
        // [0] is drawn for a switch that is on, [1] for one that is off.
        for (const Sprite* boxes : {OptionBoxSprite, ToggleBoxSprite}) {
            const Sprite &on = boxes[0], &off = boxes[1];
            if (on.width < 5 || on.width != off.width || on.height != off.height) return 2;
            if (InsideColours(off).size() != 1) return 3;  // an empty box is plain inside
            if (InsideColours(on).size() < 2) return 4;    // the tick is drawn across it
            int tick = 0;
            for (int i = 0; i < on.width * on.height; ++i) tick += on.pixels[i] != off.pixels[i];
            if (tick < on.width) return 5;
        }
        return 0;
    });
}

}  // namespace
