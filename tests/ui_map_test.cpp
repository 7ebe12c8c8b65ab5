/*
 * Checks that map clicks find the right position, that scrolling and token drawing keep to the map
 * window, and that the choice list, nation tabs and page background follow their rules. Tests that
 * use the data set run in a child process whose body returns 0 for success and a different number
 * for each failed check. A board is set up first, because the scroll limits and the territories in
 * play depend on the number of players; PointInside then scrolls the map and yields a point to
 * click.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "core/state/phase_names.h"
#include "tests/headless_child.h"
#include "tests/real_board.h"
#include "tests/ui_fixture.h"
#include "ui/button_codes.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/mouse.h"
#include "ui/pages.h"

namespace {

// A screen point inside the shape of position p with the window scrolled to show it.
bool PointInside(int p, int* sx, int* sy) {
    // Row s[1] is used. A negative s[3] names a single column, -s[3]; otherwise the middle between
    // s[3] and s[4] is taken, so 100 and 140 give 120.
    const int16_t* s = TerrShapes[p];
    if (!s || s[0] < 1) return false;
    const int row = s[1];
    const int x = (s[3] < 0 ? -s[3] : s[3] + s[4]) / (s[3] < 0 ? 1 : 2);
    // The scroll is set before the origins are read, because they follow it. Map column 800 asks
    // for 800 / 78 - 4 = 6, which is then held within the variant's limits.
    MapScrollX = std::min<int>(std::max<int>(x / 78 - 4, MapScrollMinX), MapScrollMaxX);
    MapScrollY = std::min(std::max(row / 35 - 4, 0), 7);
    *sx = x - MapOriginX() + 8;
    *sy = row - MapOriginY() + 6;
    return *sx >= 8 && *sx <= 631 && *sy >= 6 && *sy <= 324;
}

// A macro, because GTEST_SKIP returns from the function it stands in; inside a helper it would not
// end the test.
#define NEED_DATA()                                                                   \
    if (!realboard::DataSetPresent()) GTEST_SKIP() << "the data set has not been built"

// The same point must give the territory the coast belongs to in taxation with MoveMode 0, but the
// coast's own position in MoveMode 2 or in ship construction.
TEST(MapView, SecondCoastsAreFoundBeforeTheirTerritories) {
    NEED_DATA();
    headless::InChild("", [] {
        if (!realboard::SetUpBoard(8)) return 1;
        for (int coast : {157, 158, 159}) {
            int x, y;
            if (!PointInside(coast, &x, &y)) return 2;
            MoveMode = 0;
            Phase = PhaseTaxation;
            if (TerritoryAtPoint(x, y) != TerritoryOfPosition[coast]) return 3;
            MoveMode = 2;
            if (TerritoryAtPoint(x, y) != coast) return 4;
            MoveMode = 0;
            Phase = PhaseShipConstruction;
            if (TerritoryAtPoint(x, y) != coast) return 5;
        }
        return 0;
    });
}

TEST(MapView, OutOfPlayTerritoriesAreNotHit) {
    NEED_DATA();
    headless::InChild("", [] {
        if (!realboard::SetUpBoard(3)) return 1;
        // The first out-of-play position with a point in the window decides. If there is none the
        // child returns 3, so the test cannot pass without trying a point.
        for (int p = 0; p < 157; ++p) {
            if (TerrInPlay[p]) continue;
            int x, y;
            if (!PointInside(p, &x, &y)) continue;
            return TerritoryAtPoint(x, y) == ChoiceNone ? 0 : 2;
        }
        return 3;
    });
}

TEST(MapView, ScrollStaysWithinTheVariantsColumnsAndRows) {
    NEED_DATA();
    headless::InChild("", [] {
        struct Case {
            int players, min_col, max_col;
        } cases[] = {{3, 5, 8}, {4, 0, 8}, {5, 0, 12}, {8, 0, 14}};
        for (const Case& c : cases) {
            if (!realboard::SetUpBoard(c.players)) return 1;
            MapScrollX = c.min_col;
            DrawMapView(-1, 0);
            if (MapScrollX != c.min_col) return 2;
            DrawMapView(20, 9);
            if (MapScrollX != c.max_col || MapScrollY != 7) return 3;
            if (MapOriginY() != 248) return 4;
        }
        return 0;
    });
}

// Stacks wholly outside the clip are passed over: the window comes out as a drawing with no
// clip gives it, at every scroll, with tall stacks, frames and unmoved counts near every edge.
TEST(MapView, TokenStacksOutsideTheClipLeaveTheWindowAsDrawnInFull) {
    NEED_DATA();
    headless::InChild("", [] {
        if (!realboard::SetUpBoard(8)) return 1;
        Phase = PhaseMovement;
        MoveMode = 1;
        UnitDisplay = 3;
        CurrentNation = 3;
        for (int p = 0; p < 157; ++p) {
            if (!TerrInPlay[p]) continue;
            // Terr counts from 1 and TerrInPlay from 0, hence p + 1. The counts lie between 1 and
            // 12, so none of the thirteen entries is empty.
            for (int n = 1; n <= 13; ++n) Terr[p + 1].NumTok[n - 1] = static_cast<uint8_t>(1 + (p + n) % 12);
            Terr[p + 1].unmoved[CurrentNation - 1] = static_cast<uint8_t>(p % 3);
            TerrTokenColour[p] = static_cast<uint8_t>(p % 4 == 0 ? 0 : 20 + p % 7);
        }
        std::vector<uint8_t> clipped(640 * 480), full(640 * 480);
        const int a = plat::DefineBuffer(clipped.data(), 640, 480), b = plat::DefineBuffer(full.data(), 640, 480);
        for (int col = MapScrollMinX; col <= MapScrollMaxX; ++col)
            for (int row = 0; row <= 7; ++row) {
                MapScrollX = col;
                MapScrollY = row;
                const int ox = MapOriginX(), oy = MapOriginY();
                std::fill(clipped.begin(), clipped.end(), 0);
                std::fill(full.begin(), full.end(), 0);
                plat::SetTarget(a);
                plat::SetColor(1);
                plat::SetClip(8, 631, 6, 324);
                DrawTokenStacks(ox, oy);
                // Passing over a stack must not change the colour that later drawing finds set.
                const int colour = plat::Color();
                plat::SetTarget(b);
                plat::SetColor(1);
                plat::ResetClip();
                DrawTokenStacks(ox, oy);
                if (plat::Color() != colour) return 2;
                // The full drawing may have ink outside the window, so just columns 8 to 631 are
                // compared, 624 bytes a line.
                for (int y = 6; y <= 324; ++y)
                    if (std::memcmp(&clipped[y * 640 + 8], &full[y * 640 + 8], 624) != 0) {
                        std::fprintf(stderr, "column %d row %d differs on line %d\n", col, row, y);
                        return 3;
                    }
            }
        plat::ResetClip();
        plat::SetTarget(plat::kScreen);
        return 0;
    });
}

TEST(MapView, AClickOnAListedTerritoryGivesItsIndex) {
    NEED_DATA();
    // The click point is found in the child and handed to the script through a file.
    const std::string point_file = headless::WriteScript("");
    // A script must exist before the child that reads it starts, but the point is known only once
    // a board is set up. This first child therefore writes the click and the scroll at which it
    // holds.
    const headless::ChildStatus found = headless::RunInChild("", [&] {
        if (!realboard::SetUpBoard(5)) return 1;
        int x, y;
        if (!PointInside(100, &x, &y)) return 2;
        std::ofstream(point_file) << "click " << x << " " << y << "\n" << MapScrollX << " " << MapScrollY << "\n";
        return 0;
    });
    ASSERT_EQ(found, 0);
    std::ifstream in(point_file);
    std::string line, scroll;
    std::getline(in, line);
    std::getline(in, scroll);
    int sx = 0, sy = 0;
    std::sscanf(scroll.c_str(), "%d %d", &sx, &sy);
    headless::InChild(line + "\n", [&] {
        if (!realboard::SetUpBoard(5)) return 1;
        MapScrollX = sx;
        MapScrollY = sy;
        // Position 100 is listed twice: the answer must be the index of its first entry, 1, and
        // not the position or the later index 2.
        ChoiceCount = 3;
        ChoiceList[0] = 7;
        ChoiceList[1] = 100;
        ChoiceList[2] = 100;
        ButtonSet none{};
        return WaitForChoice(none, 1) == 1 ? 0 : 2;
    });
}

TEST(ChoiceList, ClampChoice) {
    struct Case {
        int count, index, result;
    } cases[] = {{0, 0, 0}, {0, 5, 0}, {3, 5, 2}, {3, -1, 0}, {3, 1, 1}, {1, 1, 0}};
    for (const Case& c : cases) {
        ChoiceCount = c.count;
        EXPECT_EQ(ClampChoice(c.index), c.result) << c.count << "," << c.index;
    }
    ChoiceCount = 0;
}

// The tabs share the 634 pixels from column 3 to 636. Three tabs of 211 leave one over, which the
// last takes; four of 158 or eight of 79 leave two, one each for the first and last.
TEST(NationTabs, WidthsCoverTheScreen) {
    struct Case {
        int n;
        std::vector<int> x, w;
    } cases[] = {
        {3, {3, 214, 425}, {211, 211, 212}},
        {4, {3, 162, 320, 478}, {159, 158, 158, 159}},
        {8, {3, 83, 162, 241, 320, 399, 478, 557}, {80, 79, 79, 79, 79, 79, 79, 80}},
    };
    for (const Case& c : cases) {
        SetupNationTabs(c.n);
        ASSERT_EQ(GameScreenButtons.count, GameScreenFirstTab + c.n);
        for (int i = 0; i < c.n; ++i) {
            const Button& b = GameScreenButtons.buttons[GameScreenFirstTab + i];
            EXPECT_EQ(b.x, c.x[i]) << c.n << " tab " << i;
            EXPECT_EQ(b.width, c.w[i]) << c.n << " tab " << i;
            EXPECT_EQ(b.id, 9 + i);
        }
        const Button& last = AcceptTradesButtons.buttons[AcceptTradesFirstTab + c.n - 1];
        EXPECT_EQ(last.id, 18 + c.n - 1);
        EXPECT_EQ(last.x + last.width, 637);
    }
}

TEST(Backgrounds, LoadedOnlyWhenTheyChange) {
    NEED_DATA();
    headless::InChild("", [] {
        if (!realboard::SetUpScreenLayer()) return 1;
        SetBackground(BgMapScreen);
        const uint8_t first = Page2[100 * 640 + 100];
        // This pixel is a marker: it survives if nothing is loaded and goes if the picture is read
        // again.
        Page2[100 * 640 + 100] = static_cast<uint8_t>(first + 1);
        SetBackground(BgMapScreen);  // already there: no work
        if (Page2[100 * 640 + 100] != static_cast<uint8_t>(first + 1)) return 2;
        // Page2 now holds another picture, so the record of the loaded one must be cleared or the
        // next call would skip its load.
        CopyScreenToPage2();
        if (LoadedBackground != 0) return 3;
        SetBackground(BgMapScreen);
        if (Page2[100 * 640 + 100] != first) return 4;
        SetBackground(BgNone);  // the empty name: Page2 keeps its contents
        return Page2[100 * 640 + 100] == first && LoadedBackground == 0 ? 0 : 5;
    });
}

}  // namespace
