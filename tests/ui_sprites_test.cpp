// What the screens draw from the data set: the sprites cut from its sheets show what the screens
// mean by them, and the report tables keep within the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <vector>

#include "core/shell/integrity_report.h"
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

TEST(IntegrityReportScreens, TablesStayWithinTheScreen) {
    if (!realboard::DataSetPresent()) GTEST_SKIP() << "the data set has not been built";
    headless::InChild("", [] {
        if (!realboard::SetUpScreenLayer()) return 1;
        constexpr int kBackground = 7, kTitleRows = 30, kButtonsY = 445;
        constexpr int kLongestName = 13;  // LESSER ARMENIA
        for (int n = 1; n <= 9; ++n) Nations[n].player_kind = 2;
        IntegrityFindings f;
        for (int n = 1; n <= 11; ++n)
            f.tokens_without_presence[n] = f.presence_without_tokens[n] = f.tokens_not_listed[n] =
                f.listed_without_tokens[n] = f.listed_city_missing[n] = f.city_not_listed[n] =
                    f.ship_slot_without_ship[n] = f.ships_not_in_slots[n] = kLongestName;
        f.wrong_nation_count = f.negative_tokens = f.negative_ships = f.barbarian_city = kLongestName;
        const uint8_t* page = plat::BufferPixels(Page1Handle);
        for (IntegrityScreen screen : {IntegrityScreen::Cards, IntegrityScreen::LostCards, IntegrityScreen::Tokens,
                                       IntegrityScreen::Cities, IntegrityScreen::Ships}) {
            DrawIntegrityScreen(f, screen);
            // Text cut at an edge leaves ink in the screen's outer columns.
            for (int y = kTitleRows; y < kButtonsY; ++y)
                for (int x : {0, 1, 638, 639})
                    if (page[y * 640 + x] != kBackground) {
                        std::fprintf(stderr, "screen %d: ink at %d,%d\n", static_cast<int>(screen), x, y);
                        return 10 + static_cast<int>(screen);
                    }
        }
        return 0;
    });
}

}  // namespace
