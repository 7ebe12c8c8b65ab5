// The sprites the screens cut from the data set's sheets show what the screens mean by them.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/state/nation.h"
#include "platform/video.h"
#include "tests/headless_child.h"
#include "tests/real_board.h"
#include "ui/nation_panel.h"
#include "ui/sprites.h"
#include "ui/text.h"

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

TEST(NationPanel, SpritesLeaveTheCaptionsWhole) {
    if (!realboard::DataSetPresent()) GTEST_SKIP() << "the data set has not been built";
    headless::InChild("", [] {
        if (!realboard::SetUpBoard(5)) return 1;
        constexpr int kCaptionColour = 155;
        const struct {
            int y;
            const char* text;
        } captions[] = {{354, "IN STOCK"}, {398, "ON MAP"}, {425, "TREASURY"}};
        // Where the captions' ink falls, from the captions drawn alone on a cleared page.
        plat::SetTarget(Page1Handle);
        plat::SetColor(0);
        plat::FillRect(0, 639, 0, 479);
        SelectFont(FontSmall);
        plat::SetColor(kCaptionColour);
        for (const auto& c : captions) PrintCentred(60, c.y, 95, c.text);
        SelectFont(FontNormal);
        const uint8_t* page = plat::BufferPixels(Page1Handle);
        std::vector<int> ink;
        for (int i = 0; i < 640 * 480; ++i)
            if (page[i] == kCaptionColour) ink.push_back(i);
        if (ink.empty()) return 2;
        for (int n = 1; n <= 9; ++n) {
            Nations[n].stock = 47;
            Nations[n].tokens_inplay = 8;
            Nations[n].cities_built = 3;
            Nations[n].treasury = 10;
            DrawNationPanel(n);
            for (int i : ink)
                if (page[i] != kCaptionColour) return 10 + n;
        }
        return 0;
    });
}

}  // namespace
