/*
 * Draws one nation's ships at a territory and carries out the panel's buttons on the live board.
 * DrawShipPanel counts the ships on both coasts, sets ShipPanelCoast and, in PhaseMovement, lets
 * PanelButtons choose between one wide set of buttons and two narrow ones. A click goes through
 * ShipPanelButton to Embark or Land, which check the rules and the room in the recording, change
 * the board and then append the record. CanEmbark and CanLand serve both the button states and the
 * token loops, so a button and its action follow the same rule.
 */
#include "phases/ship_panel.h"

#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "phases/move_recording.h"
#include "phases/movement.h"
#include "phases/movement_rules.h"
#include "platform/video.h"
#include "ui/button_ids.h"
#include "ui/buttons.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

namespace {

// Indexed by nation number; nations start at 1, so entry 0 is a filler.
constexpr uint8_t kCargoPipColour[10] = {0, 234, 12, 14, 2, 10, 11, 9, 1, 179};
constexpr int kPipX[5] = {288, 296, 288, 296, 304};
constexpr int kPipY[5] = {384, 384, 391, 391, 387};
constexpr int kCargoX[5] = {299, 313, 299, 313, 327};
constexpr int kCargoY[5] = {377, 377, 392, 392, 384};

bool ValidNation(int n) { return n >= 1 && n <= kLastPlayableNation; }
bool ValidPosition(int p) { return p >= 0 && p < kPositions; }

// Ship slots hold the position plus one, so a slot of 0 matches no position.
int ShipsAtPosition(int n, int pos) {
    if (!ValidNation(n)) return 0;
    int count = 0;
    for (int s = 0; s < kMaxShips; ++s)
        if (Nations[n].ship[s] == pos + 1) ++count;
    return count;
}

// The caller makes sure that n is valid and has a ship at pos; nothing is checked here.
int Cargo(int n, int pos) { return Nations[n].ship_cargo[SelectedShip(pos, n)]; }

void Enable(int id, bool on) { SetButtonEnabled(GameScreenButtons, id, on ? 1 : 0); }

// a and b are the ship counts on the main and the second coast. The sets are reached as
// ButtonEmbark + i and ButtonEmbarkSecondCoast + i, so the four ids of each set must stay
// consecutive and in the order of the labels.
void PanelButtons(int n, int main, int second, int a, int b) {
    const int k = (a > 0) + (b > 0);
    if (k == 2) {
        static const char* const kLabels[4] = {"EMBRK", "DSMBRK", "DSMBRK-A", "NXT SHP"};
        for (int i = 0; i < 4; ++i) {
            SetButtonWidth(GameScreenButtons, ButtonEmbark + i, 55);
            SetButtonLabel(GameScreenButtons, ButtonEmbark + i, kLabels[i]);
            SetButtonStyle(GameScreenButtons, ButtonEmbarkSecondCoast + i, StyleFramed);
        }
        SetButtonX(GameScreenButtons, ButtonDisembarkAll, 222);
        SetButtonX(GameScreenButtons, ButtonNextShip, 222);
        // NEXT SHIP needs another ship on the same coast: with a = 1 and b = 2 only the second
        // coast's button is enabled.
        Enable(ButtonNextShip, a >= 2);
        Enable(ButtonEmbark, CanEmbark(main, n));
        Enable(ButtonDisembark, CanLand(main, n));
        Enable(ButtonDisembarkAll, CanLand(main, n));
        Enable(ButtonNextShipSecondCoast, b >= 2);
        Enable(ButtonEmbarkSecondCoast, CanEmbark(second, n));
        Enable(ButtonDisembarkSecondCoast, CanLand(second, n));
        Enable(ButtonDisembarkAllSecondCoast, CanLand(second, n));
        return;
    }
    // One coast or none. Widths, labels and x positions are all set again because the two-coast
    // layout may have changed them, and the second set becomes disabled hot areas.
    static const char* const kLabels[4] = {"EMBARK", "DISEMBARK", "DISEMBARK ALL", "NEXT SHIP"};
    for (int i = 0; i < 4; ++i) {
        SetButtonWidth(GameScreenButtons, ButtonEmbark + i, 110);
        SetButtonLabel(GameScreenButtons, ButtonEmbark + i, kLabels[i]);
        SetButtonStyle(GameScreenButtons, ButtonEmbarkSecondCoast + i, StyleHotArea);
        Enable(ButtonEmbarkSecondCoast + i, false);
    }
    SetButtonX(GameScreenButtons, ButtonDisembarkAll, 359);
    SetButtonX(GameScreenButtons, ButtonNextShip, 359);
    // At most one count is above zero here; with both at zero c is 0 and the whole first set goes
    // off.
    const int c = a > 0 ? a : b;
    const int shown = PanelShipPosition(main);
    Enable(ButtonNextShip, c >= 2);
    Enable(ButtonEmbark, c > 0 && CanEmbark(shown, n));
    Enable(ButtonDisembark, c > 0 && CanLand(shown, n));
    Enable(ButtonDisembarkAll, c > 0 && CanLand(shown, n));
}

void DrawPips(int n, int pos, int dx) {
    const int cargo = Cargo(n, pos);
    // The place tables hold five entries, so kShipCargoLimit must not exceed five.
    for (int i = 0; i < cargo && i < kShipCargoLimit; ++i) {
        plat::SetColor(kCargoPipColour[n]);
        plat::FillRect(kPipX[i] + dx, kPipX[i] + dx + 4, kPipY[i], kPipY[i] + 3);
        plat::SetColor(5);
        plat::DrawRect(kPipX[i] + dx, kPipX[i] + dx + 4, kPipY[i], kPipY[i] + 3);
    }
}

// Slots count from 0 but show from 1: slot 2 prints as 3.
void PrintSlotNumber(int x, int y, int slot) {
    char text[4] = {static_cast<char>('1' + slot), '\0'};
    plat::SetColor(5);
    PrintText(x, y, text);
}

const char* const kCoastNames[3][2] = {{"WEST", "EAST"}, {"SOUTH", "NORTH"}, {"NORTH", "SOUTH"}};

// The action's ship: its position, with the record of the panel's coast and the ship's slot.
void RecordPanelAction(int kind, int count, int ship_pos) {
    // An action that moved nothing leaves no record.
    if (!RecordingMoves() || count <= 0) return;
    AppendMoveRecord(PanelActionRecord(PanelArea, kind, count, ShipPanelCoast, SelectedShip(ship_pos, CurrentNation)));
}

// False, with the message shown, when the recording can take no further move.
bool RoomToRecord() {
    // Asked before the board changes: a move made with the recording full would be on the board
    // but missing from the record.
    if (!RecordingMoves() || !RecordingFull()) return true;
    ClearMessageArea();
    ShowMessage(kRecordingFullMessage);
    return false;
}

void AfterBoardChange() {
    SetButtonEnabled(GameScreenButtons, ButtonUndoMove, 0);
    RedrawButtonById(GameScreenButtons, ButtonUndoMove);
}

void Embark(int ship_pos, int kind) {
    const int n = CurrentNation;
    if (!CanEmbark(ship_pos, n) || !RoomToRecord()) return;
    // The argument moves the token before the record is made, so the record holds the number that
    // went aboard.
    RecordPanelAction(kind, EmbarkTokens(ship_pos, n, 1), ship_pos);
    AfterBoardChange();
    // Once the territory has no unmoved token left, a selection under way in MoveMode 1 has
    // nothing to move and is dropped.
    if (MoveMode == 1 && TerrAt(TerritoryOfPosition[ship_pos]).unmoved[n - 1] <= 0) MoveSelectState = 0;
}

void Land(int ship_pos, int kind, int count) {
    const int n = CurrentNation;
    if (!CanLand(ship_pos, n) || !RoomToRecord()) return;
    // count is an upper limit: DISEMBARK ALL asks for kShipCargoLimit, and with three aboard three
    // land and three are recorded.
    RecordPanelAction(kind, LandTokens(ship_pos, n, count), ship_pos);
    AfterBoardChange();
}

}  // namespace

bool CanEmbark(int ship_pos, int n) {
    if (!ValidPosition(ship_pos) || !ValidNation(n) || !ShipAt(ship_pos, n)) return false;
    const int slot = SelectedShip(ship_pos, n);
    const Nation& nat = Nations[n];
    // The chosen slot must hold a ship lying at this very position. The tokens come from the
    // territory the position belongs to, so a second coast draws on the same unmoved tokens as the
    // main one.
    return nat.ship[slot] == ship_pos + 1 && nat.ship_cargo[slot] < kShipCargoLimit && nat.ship_moves[slot] > 0 &&
           TerrAt(TerritoryOfPosition[ship_pos]).unmoved[n - 1] > 0;
}

// Unlike embarking, landing does not look at ship_moves: a ship that has used up its moves can
// still put tokens ashore.
bool CanLand(int ship_pos, int n) {
    if (!ValidPosition(ship_pos) || !ValidNation(n) || !ShipAt(ship_pos, n)) return false;
    const int slot = SelectedShip(ship_pos, n);
    // Tokens land on land only: a ship on an open sea keeps them aboard.
    return Nations[n].ship[slot] == ship_pos + 1 && Nations[n].ship_cargo[slot] > 0 &&
           !IsOpenSea(TerrFlag[TerritoryOfPosition[ship_pos]]);
}

// The rule is tested anew before each token. With enough unmoved tokens ashore, a ship with two
// free places asked for five takes two and returns 2.
int EmbarkTokens(int ship_pos, int n, int count) {
    int moved = 0;
    for (; moved < count && CanEmbark(ship_pos, n); ++moved) {
        RemoveTokens(TerritoryOfPosition[ship_pos], n, 1, 1);
        ++Nations[n].ship_cargo[SelectedShip(ship_pos, n)];
    }
    return moved;
}

int LandTokens(int ship_pos, int n, int count) {
    int moved = 0;
    for (; moved < count && CanLand(ship_pos, n); ++moved) {
        AddTokens(TerritoryOfPosition[ship_pos], n, 1);
        --Nations[n].ship_cargo[SelectedShip(ship_pos, n)];
    }
    return moved;
}

// FontNormal is selected afterwards, whatever font was in force before.
void DrawCoastLabels(const char* left, const char* right) {
    SelectFont(FontSmall);
    plat::SetColor(5);
    PrintCentred(280, 398, 33, left);
    PrintCentred(323, 398, 33, right);
    SelectFont(FontNormal);
}

void DrawShipPanel(int n, int pos) {
    if (!ValidPosition(pos)) pos = 0;
    const int main = TerritoryOfPosition[pos];
    const int second = SecondCoastOf(main);
    const int a = ValidNation(n) ? ShipsAtPosition(n, main) : 0;
    // When SecondCoastOf gives the territory itself there is no second coast; without the test the
    // same ships would count twice.
    const int b = ValidNation(n) && second != main ? ShipsAtPosition(n, second) : 0;
    const int k = (a > 0) + (b > 0);
    // 1 only when the second coast alone holds ships: a = 0, b = 2 gives 1, while a = 2, b = 1
    // gives 0.
    ShipPanelCoast = k == 1 && a == 0 ? 1 : 0;
    if (Phase == PhaseMovement) PanelButtons(n, main, second, a, b);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    // The background from Page2 wipes the previous panel before the new one is drawn.
    CopyBufferRect(Page2Handle, 278, 370, 80, 42, Page1Handle, 278, 370);
    if (k == 2) {
        DrawSprite(ShipPanelSprite[2], 283, 383);
        DrawSpriteMirrored(ShipPanelSprite[2], 326, 383);
        const int font = GetCurrentFont();
        SelectFont(FontSmall);
        PrintSlotNumber(309, 382, SelectedShip(main, n));
        DrawPips(n, main, 0);
        PrintSlotNumber(351, 382, SelectedShip(second, n));
        DrawPips(n, second, 45);
        SelectFont(font);
        const int row = main == 57 ? 0 : main == 135 ? 1 : 2;
        DrawCoastLabels(kCoastNames[row][0], kCoastNames[row][1]);
    } else if (k == 1) {
        const int shown = PanelShipPosition(main);
        DrawSprite(ShipPanelSprite[0], 290, 374);
        PrintSlotNumber(347, 370, SelectedShip(shown, n));
        for (int i = 0; i < Cargo(n, shown) && i < kShipCargoLimit; ++i) DrawSprite(TokenSprite[n], kCargoX[i], kCargoY[i]);
    } else {
        DrawSprite(ShipPanelSprite[1], 290, 374);
    }
    // PanelButtons has only set labels and states; here they reach the page.
    if (Phase == PhaseMovement)
        for (int id = ButtonShipPanelFirst; id <= ButtonShipPanelLast; ++id) RedrawButtonById(GameScreenButtons, id);
    plat::SetTarget(old);
}

void ShipPanelButton(int id) {
    const int n = CurrentNation;
    if (!ValidNation(n) || !ValidPosition(PanelArea)) return;
    const int p = PanelArea;
    const int main = TerritoryOfPosition[p];
    switch (id) {
        case ButtonEmbark: Embark(PanelShipPosition(p), kMoveEmbark); break;
        case ButtonDisembark: Land(PanelShipPosition(p), kMoveDisembark, 1); break;
        case ButtonDisembarkAll: Land(PanelShipPosition(p), kMoveDisembarkAll, kShipCargoLimit); break;
        case ButtonNextShip: {
            uint8_t& sel = TerrAt(p).selected_ship[n - 1];
            // The step off the current slot comes first, wrapping from the last slot to 0, and
            // SelectNextShipInArea is called after it.
            sel = static_cast<uint8_t>((sel + 1) % kMaxShips);
            MoveSelectState = 0;
            SelectNextShipInArea(p);
            SetShipHighlight(p, ShipAreaColour(p, n, 15));
            break;
        }
        // The second coast's buttons act on its own position and carry their own record kinds, so
        // the record tells the two sets apart.
        case ButtonEmbarkSecondCoast: Embark(SecondCoastOf(main), kMoveEmbarkSecondCoast); break;
        case ButtonDisembarkSecondCoast: Land(SecondCoastOf(main), kMoveDisembarkSecondCoast, 1); break;
        case ButtonDisembarkAllSecondCoast:
            Land(SecondCoastOf(main), kMoveDisembarkAllSecondCoast, kShipCargoLimit);
            break;
        case ButtonNextShipSecondCoast: {
            const int s2 = SecondCoastOf(main);
            uint8_t& sel = TerrAt(s2).selected_ship[n - 1];
            sel = static_cast<uint8_t>((sel + 1) % kMaxShips);
            SelectNextShipInArea(s2);
            break;
        }
        default: break;
    }
}
