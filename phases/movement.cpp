/*
 * Holds the movement state and draws the count buttons, enabling those up to a limit and pressing
 * the one that matches MoveCountChoice.
 */
#include "phases/movement.h"

#include "core/state/territory.h"
#include "ui/button_ids.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/pages.h"

uint8_t MoveSelectState = 0;
uint8_t MoveCountChoice = 1;
int16_t PanelArea = 0;
int16_t HopCount = 0;
int16_t MaxHops = 0;
UndoRecord UndoMove = {};
int32_t RoadbuildingInPlay = 0;
int32_t LastMoveStartArea[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {

void DrawCountButtons(int enabled_up_to) {
    for (int id = ButtonCountFirst; id <= ButtonCountLast; ++id) {
        const int k = id - ButtonCountFirst + 1;
        if (!GameScreenHas(id)) continue;
        SetButtonEnabled(GameScreenButtons, id, k <= enabled_up_to ? 1 : 0);
        SetButtonPressed(GameScreenButtons, id, k == MoveCountChoice ? 1 : 0);
        RedrawButtonById(GameScreenButtons, id);
    }
}

}  // namespace

bool GameScreenHas(int id) {
    for (int i = 0; i < GameScreenButtons.count; ++i)
        if (GameScreenButtons.buttons[i].id == id) return true;
    return false;
}

void SetMoveCountButtons(int p) {
    MoveCountChoice = 1;
    const int n = CurrentNation;
    // A p outside the board, such as -1 when no start area was found, counts as 0 unmoved tokens
    // and disables the buttons.
    const int unmoved = p >= 0 && p < kPositions && n >= 1 && n <= 9 ? TerrAt(p).unmoved[n - 1] : 0;
    DrawCountButtons(unmoved);
}

// For a second step: with 3 tokens moved, buttons 1 to 3 stay enabled, so the group can shrink but
// not grow.
void LimitMoveCountButtons() { DrawCountButtons(MoveCountChoice); }
