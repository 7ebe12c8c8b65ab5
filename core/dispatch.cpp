/*
 * Turns a clicked button id into an action or a result code. DispatchButton checks the id ranges
 * first and then single ids; tabs, map edges and the mini-map redraw at once and yield ChoiceNone.
 * Zoom runs its own wait loop, and OverviewMode tells the other actions which of the two maps to
 * redraw.
 */
#include "core/dispatch.h"

#include "core/nation_panel.h"
#include "core/territory.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/mouse.h"
#include "ui/pages.h"

namespace {

// Map-edge ids 27..34 and the direction each scrolls.
constexpr int kEdgeStep[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

void NationTab(int id) {
    const int index = id - 9;
    // Tabs follow TurnOrder, so with 5 nations in the game tab ids 14 to 16 do nothing.
    if (index < 0 || index >= NationsInGame) return;
    const int n = TurnOrder[index];
    if (OverviewMode) {
        DrawOverviewMap(n);
        return;
    }
    DrawNationPanel(n);
    CentreMapOnNation(n);
    ShowBottomPanel();
}

int Zoom() {
    if (OverviewMode) return ChoiceDone;
    CopyScreenToPage2();
    SaveAndDisableButtons(GameScreenButtons);
    SetButtonLabel(GameScreenButtons, 37, "UN-ZOOM");
    SetButtonEnabled(GameScreenButtons, 37, 1);
    SetButtonEnabled(GameScreenButtons, 36, 1);
    for (int i = 0; i < NationsInGame; ++i) SetButtonEnabled(GameScreenButtons, 9 + i, 1);
    OverviewMode = 1;
    DrawOverviewMap(CurrentNation);
    // The loop ends when UN-ZOOM is clicked: Zoom is entered again with OverviewMode set and
    // returns ChoiceDone.
    while (WaitForChoice(GameScreenButtons, 0) != ChoiceDone) {
    }
    OverviewMode = 0;
    SetButtonLabel(GameScreenButtons, 37, "ZOOM");
    RestoreButtonsEnabled(GameScreenButtons);
    ShowPage2();
    DrawMapView(0, 0);
    return ChoiceNone;
}

}  // namespace

int DispatchButton(int id) {
    if (id < 3 || id > 263) return ChoiceNone;
    if (id >= 9 && id <= 16) {
        NationTab(id);
        return ChoiceNone;
    }
    if (id >= 27 && id <= 34) {
        DrawMapView(kEdgeStep[id - 27][0], kEdgeStep[id - 27][1]);
        return ChoiceNone;
    }
    switch (id) {
        case 35:
            // Seven pixels make one column and seven pixels two rows: a click at (551, 403) gives
            // 70 / 7 - 3 = 7 and 140 / 7 - 4 = 16.
            MapScrollX = (MouseX - 481) / 7 - 3;
            MapScrollY = (2 * (MouseY - 368)) / 7 - 4;
            DrawMapView(0, 0);
            return ChoiceNone;
        case 36:
            UnitDisplay = UnitDisplay == 3 ? 0 : 3;
            if (OverviewMode)
                DrawOverviewMap(CurrentNation);
            else
                DrawMapView(0, 0);
            return ChoiceNone;
        case 37:
            return Zoom();
        default:
            break;
    }
    if (IsGlobalActionId(id)) return ChoiceNone;  // the screens these open are wired in as they are built
    return ButtonResultCode(id);
}
