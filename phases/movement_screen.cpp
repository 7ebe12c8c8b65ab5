/*
 * Builds the movement and ship-panel button sets once at program start and puts them on the shared
 * game screen or takes them off. Showing the screen sets the background, appends the sets that are
 * absent, then resets mode and count and draws. The pressed states are set in GameScreenButtons,
 * not in the constant sets, so the buttons must be appended before PressStartButtons runs.
 */
#include "phases/movement_screen.h"

#include "core/state/territory.h"
#include "phases/movement.h"
#include "phases/ship_panel.h"
#include "platform/video.h"
#include "ui/button_ids.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/pages.h"
#include "ui/text.h"

namespace {

Button Framed(int x, int y, int w, int h, const char* label, int id, int font = FontNormal, bool flash = true) {
    Button b = MakeButton(x, y, w, h, label, id, StyleFramed, font);
    b.no_flash = flash ? 0 : 1;
    return b;
}

ButtonSet MakeMovementButtons() {
    ButtonSet s{};
    AppendButton(s, Framed(169, 433, 100, 13, "MOVE TOKENS", ButtonMoveTokens, FontNormal, false));
    // Five keys 20 wide, at x = 169 to 249, fill the 100 pixels under MOVE TOKENS.
    for (int k = 0; k < 5; ++k) {
        const char label[2] = {static_cast<char>('1' + k), '\0'};
        AppendButton(s, Framed(169 + 20 * k, 446, 20, 9, label, ButtonCountFirst + k, FontSmall, false));
    }
    AppendButton(s, Framed(269, 433, 100, 19, "MOVE SHIPS", ButtonMoveShips, FontNormal, false));
    AppendButton(s, Framed(369, 433, 100, 19, "FIND UNMOVED", ButtonFindUnmoved));
    AppendButton(s, Framed(169, 413, 100, 19, "UNDO MOVE", ButtonUndoMove));
    AppendButton(s, Framed(369, 413, 100, 19, "FINISHED", ButtonDone));
    AppendButton(s, Framed(269, 413, 100, 19, "RESTART", ButtonRestart));
    return s;
}

ButtonSet MakeShipPanelButtons() {
    ButtonSet s{};
    AppendButton(s, Framed(167, 370, 110, 19, "EMBARK", ButtonEmbark));
    AppendButton(s, Framed(167, 390, 110, 19, "DISEMBARK", ButtonDisembark));
    AppendButton(s, Framed(359, 370, 110, 19, "DISEMBARK ALL", ButtonDisembarkAll));
    AppendButton(s, Framed(359, 390, 110, 19, "NEXT SHIP", ButtonNextShip));
    static const char* const kSecond[4] = {"EMBARK", "DSMBRK", "DSMBRK-A", "NXT SHP"};
    static const int kX[4] = {359, 359, 414, 414}, kY[4] = {370, 390, 370, 390};
    for (int i = 0; i < 4; ++i) {
        // The id is the first second-coast id plus i, so the order of the labels must follow the
        // order of the ids.
        Button b = Framed(kX[i], kY[i], 55, 19, kSecond[i], ButtonEmbarkSecondCoast + i);
        // These half-width buttons cover the same area as DISEMBARK ALL and NEXT SHIP, so they
        // start disabled.
        b.enabled = 0;
        AppendButton(s, b);
    }
    return s;
}

const ButtonSet kMovementButtons = MakeMovementButtons();
const ButtonSet kShipPanelButtons = MakeShipPanelButtons();

void PressStartButtons() {
    // The mode variables and the pressed buttons are set together so that the screen shows the
    // choice in force.
    MoveMode = 1;
    MoveCountChoice = 1;
    MoveSelectState = 0;
    SetButtonPressed(GameScreenButtons, ButtonMoveTokens, 1);
    SetButtonPressed(GameScreenButtons, ButtonMoveShips, 0);
    for (int id = ButtonCountFirst; id <= ButtonCountLast; ++id)
        SetButtonPressed(GameScreenButtons, id, id == ButtonCountFirst ? 1 : 0);
}

}  // namespace

const ButtonSet& MovementButtons() { return kMovementButtons; }
const ButtonSet& ShipPanelButtons() { return kShipPanelButtons; }

void ShowMovementScreen() {
    SetBackground(BgMapScreen);
    ScreenBackground = BgMapScreen;
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    ShowPhaseName();
    // One button stands for its whole set; the test keeps a repeated call from appending the set
    // twice.
    if (!GameScreenHas(ButtonMoveTokens)) AddGameScreenButtons(kMovementButtons);
    if (!GameScreenHas(ButtonEmbark)) AddGameScreenButtons(kShipPanelButtons);
    DrawShipPanel(0, 0);
    PressStartButtons();
    DrawButtonSet(GameScreenButtons);
}

void RestoreMovementButtons() {
    // Removal comes first because ShowMovementScreen leaves buttons that are already present as
    // they are.
    RemoveMovementScreen();
    ShowMovementScreen();
}

void RemoveMovementScreen() {
    RemoveGameScreenButtons(kMovementButtons);
    RemoveGameScreenButtons(kShipPanelButtons);
}
