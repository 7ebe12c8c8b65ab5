/*
 * Scrolls and draws the map window, draws the overview map and turns clicks into territories. The
 * scroll position is kept in columns and rows; MapOriginX and MapOriginY turn it into pixels for
 * both drawing and hit testing, so the two agree. DrawMapView builds the window on Page1, first
 * the still layer and then the units, copies it to the screen and redraws the mini map. What is
 * drawn for the units depends on shared state such as Phase, CurrentNation, MoveMode and
 * UnitDisplay.
 */
#include "ui/mapview.h"

#include <array>
#include <cstdio>

#include "core/state/exit.h"
#include "core/state/mapdata.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "core/state/terrnames.h"
#include "platform/gif.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/catalogs.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/map_layer.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

// Counted in scroll steps, not pixels. DrawMapView keeps the column within MapScrollMinX to
// MapScrollMaxX and the row within 0 to 7.
int32_t MapScrollX = 0, MapScrollY = 0;
int16_t MapScrollMinX = 0, MapScrollMaxX = 14;
// Level of detail in the map window: cities show from 1, token stacks from 2 and ships from 3.
uint8_t UnitDisplay = 3;
int16_t OverviewMode = 0;
// 1 gives highlighted token stacks a thick frame; 2 does so for ships, and makes TerritoryAtPoint
// return the exact position.
uint8_t MoveMode = 0;
uint8_t ShipPanelCoast = 0;

const int16_t ScrollMinXByVariant[14] = {5, 5, 11, 11, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0};
const int16_t ScrollMaxXByVariant[14] = {8, 8, 14, 14, 14, 14, 14, 8, 8, 8, 12, 12, 14, 14};
const int8_t NationViewCol[10] = {0, 4, 4, 4, 8, 10, 12, 14, 14, 11};
const int8_t NationViewRow[10] = {2, 8, 0, 0, 0, 4, 0, 0, 2, 8};
const char* const OverviewPictures[9] = {"", "", "", "zoom3.gif", "zoom4.gif", "zoom5.gif", "zoom6.gif",
                                         "zoom78.gif", "zoom78.gif"};

namespace {

bool InMovement() { return Phase == PhaseMovement; }

// The value itself picks the sprite, so only 0 to 29 can be drawn. The sprite moves left by one
// more pixel per ten: with a base shift of 4, 9 is drawn 4 pixels left of x, 12 is 5 and 25 is 6.
void DrawDigits(const Sprite* digits, int v, int x, int y, int base_shift) {
    if (v < 0 || v > 29) return;
    const int s = base_shift + v / 10;
    DrawSprite(digits[v], x - s, y - 4);
}

void Frame(int x1, int y1, int x2, int y2, int colour, bool thick) {
    plat::SetColor(colour);
    // DrawRect takes both x values before the y values, unlike Frame itself.
    plat::DrawRect(x1, x2, y1, y2);
    if (thick) plat::DrawRect(x1 + 1, x2 - 1, y1 + 1, y2 - 1);
}

void DrawMiniMap() {
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    DrawSprite(MiniMapSprite, 481, 368);
    plat::SetColor(15);
    // A column is 7 mini-map pixels and a row 3.5. Multiplying before halving keeps the half
    // steps: row 3 gives 21 / 2 = 10, not 9.
    plat::DrawRect(481 + 7 * MapScrollX, 536 + 7 * MapScrollX, 368 + (7 * MapScrollY) / 2, 394 + (7 * MapScrollY) / 2);
    plat::SetTarget(old);
    HideMouse();
    plat::CopyRect(Page1Handle, 480, 635, 367, 419, plat::kScreen, 480, 367);
    RestoreMouse();
}

}  // namespace


int MapOriginX() { return MapScrollX * 78; }
// Two rows make 71 pixels, and an odd row lies 35 into its pair: rows 0, 1, 2 and 7 give 0, 35, 71
// and 248.
int MapOriginY() { return (MapScrollY / 2) * 71 + (MapScrollY % 2) * 35; }

int PanelShipPosition(int p) {
    // A value outside the 160 positions is not looked up in the table but used as it stands.
    const int t = (p >= 0 && p < 160) ? TerritoryOfPosition[p] : p;
    if (ShipPanelCoast == 1 && (t == 57 || t == 13 || t == 135)) return SecondCoastOf(t);
    return p;
}

// The clamped position is stored back, so a call with (0, 0) both redraws and pulls a scroll
// position set elsewhere into range. CentreMapOnNation and CentreMapOnTerritory rely on this.
void DrawMapView(int dx, int dy) {
    int col = MapScrollX + dx;
    if (col < MapScrollMinX)
        col = MapScrollMinX;
    else if (col > MapScrollMaxX)
        col = MapScrollMaxX;
    int row = MapScrollY + dy;
    row = row < 0 ? 0 : (row > 7 ? 7 : row);
    MapScrollX = col;
    MapScrollY = row;
    const int ox = MapOriginX(), oy = MapOriginY();

    // The target must be saved before DrawMapStill, which leaves Page1 as target and the clip at
    // the window. The unit drawing below needs both.
    const int old = plat::Target();
    DrawMapStill(ox, oy);
    // What is drawn later lies on top: the ships while ships are being moved, otherwise the
    // tokens.
    if (InMovement() && MoveMode == 2) {
        DrawTokenStacks(ox, oy);
        DrawShips(ox, oy);
    } else {
        DrawShips(ox, oy);
        DrawTokenStacks(ox, oy);
    }
    plat::ResetClip();
    plat::SetTarget(old);
    HideMouse();
    plat::CopyRect(Page1Handle, 0, 639, 0, 324, plat::kScreen, 0, 0);
    RestoreMouse();
    DrawMiniMap();
}

bool MapViewCoversWindow() {
    if (MapScrollMinX < 0) return false;
    // DrawMapView tests the minimum first, so if the limits were crossed the minimum could be the
    // rightmost column reached. The larger of the two is therefore used.
    const int widest = (MapScrollMaxX > MapScrollMinX ? MapScrollMaxX : MapScrollMinX) * 78 + kMapWindowW;
    const int lowest = 3 * 71 + 35 + kMapWindowH;  // row 7
    return plat::BufferWidth(MapHandle) >= widest && plat::BufferHeight(MapHandle) >= lowest &&
           plat::BufferValid(Page1Handle);
}

void CopyAroundMapWindow(int src, int dst) {
    // Copies four strips, above, left, right and below, that together with the window make up the
    // 640 by 480 page. The window's own pixels in dst stay as they are.
    constexpr int right = kMapWindowX + kMapWindowW, bottom = kMapWindowY + kMapWindowH;
    plat::CopyRect(src, 0, 639, 0, kMapWindowY - 1, dst, 0, 0);
    plat::CopyRect(src, 0, kMapWindowX - 1, kMapWindowY, bottom - 1, dst, 0, kMapWindowY);
    plat::CopyRect(src, right, 639, kMapWindowY, bottom - 1, dst, right, kMapWindowY);
    plat::CopyRect(src, 0, 639, bottom, 479, dst, 0, bottom);
}

void CentreMapOnNation(int n) {
    int index = n;
    // With this option nation 2 takes entry 0, column 0 and row 2, instead of column 4 and row 0.
    // An index outside the tables keeps the present view and only redraws it.
    if (n == 2 && (Options.flags & kOptMoreThanThree)) index = 0;
    if (index >= 0 && index < 10) {
        MapScrollX = NationViewCol[index];
        MapScrollY = NationViewRow[index];
    }
    DrawMapView(0, 0);
}

void CentreMapOnTerritory(int p) {
    if (p < 0 || p >= 160) return;
    // The view belongs to the territory, so a position that is a second coast uses its territory's
    // record.
    const TerrFlagRecord& f = TerrFlag[TerritoryOfPosition[p]];
    MapScrollX = f.view_col;
    MapScrollY = f.view_row;
    ShowTerritoryName(p);
    DrawMapView(0, 0);
}

int TerritoryAtPoint(int x, int y) {
    // Takes off the window's offset on the page and adds the scroll, giving a point in the map
    // picture, the coordinates the shapes use.
    const int mx = x + MapOriginX() - 8, my = y + MapOriginY() - 6;
    for (int p = 0; p < 160; ++p) {
        if (!TerrInPlay[p] || !TerrShapes[p]) continue;
        const int16_t* s = TerrShapes[p];
        // The shape's header holds its first and last row, which rules out most shapes without
        // walking them.
        if (my < s[1] || my > s[2]) continue;
        bool hit = false;
        // Once set, hit must stay set, because the walk goes on over the remaining runs after a
        // match.
        WalkShape(p, [&](int row, int start, int end) { hit = hit || (row == my && start <= mx && mx <= end); });
        if (!hit) continue;
        // Ships need the exact position, since a coast can have its own; otherwise the position is
        // reduced to its territory.
        if (MoveMode == 2 || Phase == PhaseShipConstruction) return p;
        return TerritoryOfPosition[p];
    }
    return ChoiceNone;
}

// Uses the same button test as WaitForChoice but does not wait, and returns the territory itself
// rather than a ChoiceList index. Buttons are tested first, so one lying over the map wins.
int ClickTarget(int x, int y, ButtonSet& set) {
    for (int i = 0; i < set.count; ++i) {
        const Button& b = set.buttons[i];
        if (b.enabled && x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height) {
            const int id = b.id;
            FlashButton(set, id);
            return HandleButtonClick(id);
        }
    }
    if (y <= 325) return TerritoryAtPoint(x, y);
    return ChoiceNone;
}

void DrawTokenCount(int v, int x, int y) { DrawDigits(TokenCountDigits, v, x, y, 4); }
void DrawUnmovedCount(int v, int x, int y) { DrawDigits(UnmovedCountDigits, v, x, y, 4); }
void DrawShipMovesLeft(int v, int x, int y) { DrawDigits(ShipMovesDigits, v, x, y, 5); }

void DrawTokenStacks(int ox, int oy) {
    if (UnitDisplay < 2) return;
    int cx1, cx2, cy1, cy2;
    plat::GetClip(&cx1, &cx2, &cy1, &cy2);
    for (int p = 0; p < 157; ++p) {
        const TerrRecord& t = Terr[p + 1];
        // The stored places already include the window's offset, so taking off the scroll origin
        // gives page coordinates.
        const int bx = TerrFlag[p].token_x - ox, by = TerrFlag[p].token_y - oy;
        // A stack reaches at most 8 pixels left of and above its place and 12 steps of 7 and a
        // token, a frame and a count (about 120 pixels) right of and below it: one wholly outside
        // the clip draws nothing but sets the colour of its frame.
        if (bx - 8 > cx2 || by - 8 > cy2 || bx + 160 < cx1 || by + 160 < cy1) {
            // These conditions must stay in step with those that lead to Frame below, so that a
            // skipped stack leaves the same colour set as a drawn one.
            if (CurrentNation >= 1 && CurrentNation <= 13) {
                const int count = t.NumTok[CurrentNation - 1];
                if (count >= 1 && count <= 29) plat::SetColor(TerrTokenColour[p]);
            }
            continue;
        }
        int k = 0;
        for (int n = 1; n <= 13; ++n) {
            // The current nation is left out here and drawn after the loop, so its token ends on
            // top. k counts only tokens drawn: behind two others it lies 14 pixels right and down.
            if (n == CurrentNation) continue;
            const int count = t.NumTok[n - 1];
            if (count < 1 || count > 29) continue;
            DrawSprite(TokenSprite[n], bx + 7 * k, by + 7 * k);
            DrawTokenCount(count, bx + 7 * k, by + 7 * k);
            ++k;
        }
        if (CurrentNation < 1 || CurrentNation > 13) continue;
        const int count = t.NumTok[CurrentNation - 1];
        if (count < 1 || count > 29) continue;
        const int x = bx + 7 * k, y = by + 7 * k;
        DrawSprite(TokenSprite[CurrentNation], x, y);
        const int colour = TerrTokenColour[p];
        // The thick frame starts one pixel outside the token. Without a highlight, a thin frame is
        // still drawn on the token's own edge.
        if (MoveMode == 1 && colour != 0)
            Frame(x - 1, y - 1, x + 18, y + 18, colour, true);
        else
            Frame(x, y, x + 17, y + 17, colour, false);
        DrawTokenCount(count, x, y);
        if (InMovement() && CurrentNation <= 9) {
            const int unmoved = t.unmoved[CurrentNation - 1];
            if (unmoved >= 1 && unmoved <= 29) DrawUnmovedCount(unmoved, x + 18, y);
        }
    }
}

void DrawShips(int ox, int oy) {
    if (UnitDisplay < 3) return;
    for (int p = 0; p < 160; ++p) {
        const TerrRecord& t = Terr[p + 1];
        const int bx = TerrFlag[p].ship_x - ox, by = TerrFlag[p].ship_y - oy;
        int k = 0;
        for (int n = 1; n <= 9; ++n) {
            if (n == CurrentNation) continue;
            const int count = t.ships[n - 1];
            // A count outside 1 to 4 draws nothing and takes no step in the stack.
            if (count < 1 || count > 4) continue;
            DrawSprite(ShipSprite[n], bx + 7 * k, by + 7 * k);
            DrawTokenCount(count, bx + 7 * k, by + 7 * k);
            ++k;
        }
        if (CurrentNation < 1 || CurrentNation > 9) continue;
        const int n = CurrentNation;
        const int count = t.ships[n - 1];
        if (count < 1 || count > 4) continue;
        const int x = bx + 7 * k, y = by + 7 * k;
        DrawSprite(ShipSprite[n], x, y);
        const int colour = TerrShipColour[p];
        if (MoveMode == 2 && colour != 0)
            Frame(x - 1, y - 1, x + 28, y + 18, colour, true);
        else
            Frame(x, y, x + 27, y + 17, colour, false);
        // The slot is checked against kMaxShips before it indexes ship_cargo and ship_moves;
        // without a valid slot, or outside movement, neither is read.
        const int slot = t.selected_ship[n - 1];
        const bool movement = InMovement() && slot < kMaxShips;
        const int cargo = movement ? Nations[n].ship_cargo[slot] : 0;
        // With MoveMode 2 the overlay moves one pixel up and left, in line with the corner of the
        // thick frame.
        if (movement && cargo > 0) DrawSprite(CargoOverlaySprite[MoveMode == 2 ? 0 : 1], MoveMode == 2 ? x - 1 : x, MoveMode == 2 ? y - 1 : y);
        DrawTokenCount(count, x, y);
        if (movement && cargo > 0) {
            const int font = GetCurrentFont();
            SelectFont(FontSmall);
            DrawSprite(SmallTokenSprite[n], x + 8, y + 4);
            char digits[8];
            std::snprintf(digits, sizeof digits, "%d", cargo);
            // The number is printed in colour 5 one pixel right and down, then in 15 on top, which
            // gives it a shadow.
            plat::SetColor(5);
            PrintCentred(x + 9, y + 6, 11, digits);
            if (n == 2) PrintCentred(x + 9, y + 5, 11, digits);
            plat::SetColor(15);
            PrintCentred(x + 8, y + 5, 11, digits);
            // The caller's font is put back, except that FontSmall becomes FontNormal.
            SelectFont(font == FontSmall ? FontNormal : font);
        }
        if (movement) {
            const int moves = Nations[n].ship_moves[slot];
            // Six or more moves left ends the program, with the slot, the count and the place in
            // the exit message.
            if (moves >= 6) {
                std::snprintf(ExitMessage, sizeof ExitMessage, "Ship #%d has %d ShipMovement units in %s.", slot,
                              moves, TerritoryName(p));
                ExitProgram();
            }
            if (moves > 0) DrawShipMovesLeft(moves, x + 28, y);
        }
    }
}

void DrawOverviewMap(int n) {
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    plat::MoveTo(8, 6);
    // Only 3 to 8 players have a picture; with another count the icons go over whatever Page1
    // already holds.
    if (PlayerCount >= 3 && PlayerCount <= 8) plat::ShowGifEntry(CatalogueOf(1), OverviewPictures[PlayerCount], 3);
    if (UnitDisplay >= 2) {
        SelectFont(FontSmall);
        for (int p = 0; p < 157; ++p)
            if ((CityBuilt[p].flags & kCityPresent) && CityBuilt[p].owner < kSpriteNations)
                DrawSprite(OverviewCitySprite[CityBuilt[p].owner], OverviewCityX[p] + 8, OverviewCityY[p] + 6);
        // Counts the ships drawn at each position across all nations, so each further icon is 2
        // pixels right and down: the third is shifted by 4.
        int ships_at[160] = {};
        auto draw_ships = [&](int nation) {
            const Nation& r = Nations[nation];
            for (int s = 0; s < kMaxShips && s < r.ships_inplay; ++s) {
                // Ship places are stored plus one, so 0 becomes -1 and is skipped.
                const int pos = r.ship[s] - 1;
                if (pos < 0 || pos >= 160) continue;
                const int c = ships_at[pos]++;
                DrawSprite(OverviewShipSprite[nation], OverviewShipX[pos] + 8 + 2 * c, OverviewShipY[pos] + 6 + 2 * c);
            }
        };
        // Nation n is left for last so that its ships lie on top; the token stacks below follow
        // the same order.
        for (int k = 1; k <= 10; ++k)
            if (k != n && Nations[k].player_kind != kNotInPlay) draw_ships(k);
        if (n >= 1 && n <= 10 && Nations[n].player_kind != kNotInPlay) draw_ships(n);
        for (int p = 0; p < 157; ++p) {
            // Restarts for each position, since the tokens are walked position by position. The
            // ships are walked nation by nation and need the array above.
            int c = 0;
            auto draw_stack = [&](int nation) {
                const int count = Terr[p + 1].NumTok[nation - 1];
                if (count <= 0) return;
                const int x = OverviewTokenX[p] + 8 + 2 * c, y = OverviewTokenY[p] + 6 + 2 * c;
                ++c;
                DrawSprite(SmallTokenSprite[nation], x, y);
                char digits[8];
                std::snprintf(digits, sizeof digits, "%d", count);
                plat::SetColor(5);
                PrintCentred(x + 1, y + 2, 11, digits);
                if (nation == 3) PrintCentred(x + 1, y + 1, 11, digits);
                plat::SetColor(15);
                PrintCentred(x, y + 1, 11, digits);
            };
            for (int k = 1; k <= 13; ++k)
                if (k != n) draw_stack(k);
            if (n >= 1 && n <= 13) draw_stack(n);
        }
        SelectFont(FontNormal);
    }
    plat::SetTarget(old);
    ShowPage1();
}

void DarkenTerritory(int p) {
    const int target = plat::Target();
    uint8_t* px = plat::BufferPixels(target);
    const int w = plat::BufferWidth(target), h = plat::BufferHeight(target);
    // Shape rows and columns are used directly as buffer coordinates, so the target should be the
    // map picture, not the scrolled page. The change is made in place and adds up: a second pass
    // takes colour 20 from 23 on to 26.
    WalkShape(p, [&](int row, int start, int end) {
        if (row < 0 || row >= h) return;
        for (int x = start < 0 ? 0 : start; x <= end && x < w; ++x) px[row * w + x] = DarkenRemap[px[row * w + x]];
    });
}

void DarkenTerritoriesOutOfPlay() {
    for (int p = 0; p < 160; ++p)
        if (!TerrInPlay[p]) DarkenTerritory(p);
}
