/*
 * Draws the map view in two ways and compares the resulting frames byte by byte. One test changes
 * a shared board step by step and captures each state through DrawnFrame, first with the kept
 * layer on and then with it off. The other fills Page1 with two different patterns before the same
 * event message and expects equal frames. Both bodies run through headless::InChild and report a
 * failure as a nonzero return code, with the differing step or focus on stderr.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "core/state/phase_names.h"
#include "tests/headless_child.h"
#include "tests/real_board.h"
#include "ui/map_layer.h"
#include "ui/messages.h"

namespace {

// A macro because GTEST_SKIP returns from the function it stands in. It therefore belongs in the
// TEST body itself, ahead of the child.
#define NEED_DATA()                                                                   \
    if (!realboard::DataSetPresent()) GTEST_SKIP() << "the data set has not been built"

// The default comparison covers both 640 by 480 pages and the drawing colour, so a path that
// leaves another colour set counts as different even when the pixels agree.
struct Frame {
    std::vector<uint8_t> screen, page1;
    int colour;
    bool operator==(const Frame&) const = default;
};

// Redraws without scrolling and copies the pages, so later drawing cannot alter the frame. The
// kept layer is switched on again before returning, because the scrolling steps call DrawMapView
// themselves and must run with it on.
Frame DrawnFrame(bool kept) {
    SetMapLayerKept(kept);
    DrawMapView(0, 0);
    SetMapLayerKept(true);
    const uint8_t* s = plat::BufferPixels(plat::kScreen);
    return {std::vector<uint8_t>(s, s + 640 * 480), std::vector<uint8_t>(Page1, Page1 + 640 * 480), plat::Color()};
}

// A land neighbour of `home` in play, empty and without a city, other than `not_this`.
int EmptyNeighbour(int home, int not_this) {
    // The adjacency, in-play and city arrays count territories from 0 but Terr counts from 1,
    // hence Terr[p + 1]. The first match in index order wins.
    for (int p = 0; p < 157; ++p)
        if (p != not_this && LandAdjMatrix[home][p] && TerrInPlay[p] && Terr[p + 1].NumOccupyingNations == 0 &&
            !(CityBuilt[p].flags & kCityPresent))
            return p;
    return -1;
}

// The map window drawn from the kept picture, brought up to date step after step, against the
// window drawn in full, after each change of what it shows.
TEST(MapLayer, KeptPictureDrawsAsTheFullDrawingThroughChanges) {
    NEED_DATA();
    headless::InChild("", [] {
        if (!realboard::SetUpBoard(8)) return 1;
        Phase = PhaseMovement;
        UnitDisplay = 3;
        realboard::PlaceHomeUnits(2, [](int, int) {});
        CurrentNation = TurnOrder[0];
        const int a = TurnOrder[0], b = TurnOrder[1];
        int home = -1;
        for (int p = 0; p < 157 && home < 0; ++p)
            if (Terr[p + 1].NumTok[a - 1] > 0) home = p;
        if (home < 0) return 2;
        CentreMapOnTerritory(home);
        // Passing free1 as the excluded territory makes the two neighbours distinct. If free1 is
        // -1 nothing is excluded, and the check below stops the test.
        const int free1 = EmptyNeighbour(home, -1), free2 = EmptyNeighbour(home, free1);
        if (free1 < 0 || free2 < 0) return 3;
        // The order matters, since each step acts on the board the earlier ones left: the city
        // must be built on free2 before it can be removed, and that border highlighted before it
        // is cleared.
        struct Step {
            const char* what;
            std::function<void()> change;
        } steps[] = {
            {"first draw", [] {}},
            {"tokens moved", [&] { MoveTokens(home, free1, a, 1, 1); }},
            {"a second nation enters", [&] { AddTokens(free1, b, 1); }},
            {"agriculture raises the markers", [&] { Nations[a].advance[kAgriculture] = 1; }},
            {"a city built", [&] { AddCity(free2, a); }},
            {"a border highlighted", [&] { SetTerrHighlight(free2, 15); }},
            {"a neighbour's border in another colour", [&] {
                 // Takes only the first neighbour of free2 whose border colour is still 0, so
                 // colours 4 and 15 meet at a shared border.
                 for (int p = 0; p < 157; ++p)
                     if (p != free2 && TerrInPlay[p] && TerrBorderColour[p] == 0 && LandAdjMatrix[p][free2]) {
                         SetTerrHighlight(p, 4);
                         break;
                     }
             }},
            {"a border cleared", [&] { ClearTerrHighlight(free2); }},
            {"scrolled right and down", [] { DrawMapView(1, 1); }},
            {"scrolled to the far corner", [] { DrawMapView(20, 20); }},
            {"scrolled back", [] { DrawMapView(-20, -20); }},
            {"the city taken away", [&] { RemoveCity(free2, a); }},
            {"cities hidden", [] { UnitDisplay = 0; }},
            {"cities shown", [] { UnitDisplay = 3; }},
            {"the map picture changed", [&] {
                 // Darkening has to land in the map picture itself, so the target is switched for
                 // that one call and put back for the drawing that follows.
                 const int old = plat::Target();
                 plat::SetTarget(MapHandle);
                 DarkenTerritory(home);
                 plat::SetTarget(old);
             }},
            {"every highlight cleared", [] { ClearTerrHighlights(); }},
        };
        // Starts with empty vectors, so the first draw cannot be mistaken for an unchanged screen.
        Frame before{};
        for (const Step& s : steps) {
            s.change();
            // The kept drawing goes first, so it works from what the earlier steps left and not
            // from a full drawing of this same state.
            const Frame kept = DrawnFrame(true);
            const Frame full = DrawnFrame(false);
            if (!(kept == full)) {
                std::fprintf(stderr, "differs after: %s\n", s.what);
                return 10;
            }
            // Two paths that both miss a change would still agree, so equality alone does not
            // prove the step was drawn.
            if (kept.screen == before.screen) {  // every step must show on the screen
                std::fprintf(stderr, "nothing shows of: %s\n", s.what);
                return 11;
            }
            before = kept;
        }
        return 0;
    });
}

// An event message copies the background page only around the map window when the map view
// is drawn over the window: what Page1 held before never shows, for every kind of focus.
TEST(MapLayer, AnEventMessageFrameDoesNotDependOnThePageBefore) {
    NEED_DATA();
    headless::InChild("", [] {
        if (!realboard::SetUpBoard(8)) return 1;
        Phase = PhaseMovement;
        realboard::PlaceHomeUnits(2, [](int, int) {});
        const int n = TurnOrder[0];
        // Besides the named focuses the list holds plain numbers of both signs, some of them
        // beyond the 157 territories scanned above.
        for (int focus : {FocusNation, FocusNone, FocusNoneNoPanel, 12, -12, 158, 170, -170}) {
            Frame seen[2];
            for (int k = 0; k < 2; ++k) {
                // The two fills are bitwise complements, so a byte that survives from the old page
                // differs between the runs.
                std::memset(Page1, k ? 0x5A : 0xA5, 640 * 480);
                // Both runs start from the same scroll position, which leaves the fill of Page1 as
                // the intended difference.
                MapScrollX = MapScrollMinX;
                MapScrollY = 0;
                ShowEventMessage(WaitNone, n, focus, "A message.", MediaNone);
                const uint8_t* s = plat::BufferPixels(plat::kScreen);
                seen[k] = {std::vector<uint8_t>(s, s + 640 * 480), std::vector<uint8_t>(Page1, Page1 + 640 * 480), 0};
            }
            if (!(seen[0] == seen[1])) {
                std::fprintf(stderr, "focus %d shows the page before\n", focus);
                return 10;
            }
        }
        return 0;
    });
}

}  // namespace
