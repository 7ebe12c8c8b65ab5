/*
 * Runs the phase in which each nation in TurnOrder puts its first token on the map.
 * SelectStartingTerritories fixes the order, then for each nation gets a position from
 * WaitForHomeClick or PickStartingTerritory and hands it to PlaceStartingToken. Positions count
 * from 0 in the map arrays but from 1 in the nation records and in the result of
 * PickStartingTerritory. Saving and four game buttons stay off until the last token is down.
 */
#include "core/shell/start_territories.h"

#include <cstdio>

#include "ai/ai_state.h"
#include "ai/terrpref.h"
#include "core/shell/system_menu.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "core/state/utils.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/mouse.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"
#include "ui/text.h"

namespace {

constexpr int kGameButtonsDisabled[4] = {ButtonGoods, ButtonTools, ButtonAst, ButtonCensus};

void HighlightHomes(int n) {
    ClearTerrHighlights();
    for (int p = 0; p < kTerritories; ++p)
        if (StartNation(TerrFlag[p]) == n) SetTerrHighlight(p, 15);
    CentreMapOnNation(n);
    DrawNationPanel(n);
}

int WaitForHomeClick(int n) {
    for (;;) {
        WaitMouseRelease();
        do PollMouse();
        while (MouseButtons == 0);
        const int target = ClickTarget(MouseX, MouseY, GameScreenButtons);
        // A click off the map is ignored silently; one on a position that is not a home of this
        // nation sounds the bell, and the wait goes on.
        if (target >= 0 && target < kPositions) {
            if (StartNation(TerrFlag[target]) == n) return target;
            std::fputc('\a', stdout);
            std::fflush(stdout);
        }
    }
}

}  // namespace

int PickStartingTerritory(int nation) {
    Nations[nation].ai_aggressive = ScaleRandom(Random(), 5) == 1 ? 1 : 0;
    int found[kTerritories];
    int count = 0;
    // Tries scores from the highest down and stops after the first that matches, so found holds
    // only the territories tied for best.
    for (int v = 127; v >= -128 && count == 0; --v) {
        for (int p = 0; p < kTerritories; ++p) {
            int score = TerrValue[nation][p];
            // A priority territory valued 10 competes as 15 and beats an unflagged one valued 14.
            if (TerrPlanFlags[nation][p] & kPlanPriority) score += 5;
            if (score == v) found[count++] = p;
        }
    }
    // With no match the answer is 1, which is position 0.
    if (count == 0) return 1;
    return found[ScaleRandom(Random(), count)] + 1;
}

void PlaceStartingToken(int nation, int p) {
    Nation& n = Nations[nation];
    --n.stock;
    ++n.tokens_inplay;
    ++n.terr_occp_count;
    // Writes the first slot of the list, so the nation must not hold a territory yet.
    n.terr_occp[0] = static_cast<uint8_t>(p + 1);
    TerrRecord& t = TerrAt(p);
    ++t.NumOccupyingNations;
    // The territory's arrays are indexed from nation 1 at 0, unlike Nations, where nation 1 is at
    // 1.
    t.OccpNat[nation - 1] = static_cast<uint8_t>(nation);
    t.NumTok[nation - 1] = 1;
}

void SelectStartingTerritories() {
    MessageRect = {169, 332, 300, 123};
    TurnOrderCount = 0;
    // Nations enter in ascending number, and at most eight get a turn.
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (Nations[n].player_kind != kNotInPlay && TurnOrderCount < 8) TurnOrder[TurnOrderCount++] = static_cast<int16_t>(n);
    LabelNationTabs(GameScreenButtons, GameScreenFirstTab);
    Phase = PhaseSelectStart;
    SetSavingAllowed(false);
    for (int id : kGameButtonsDisabled) SetButtonEnabled(GameScreenButtons, id, 0);
    SetBackground(BgMapScreen);
    ScreenBackground = BgMapScreen;
    CopyBufferRect(Page2Handle, 0, 0, plat::kScreenWidth, plat::kScreenHeight, Page1Handle, 0, 0);
    DrawButtonSet(GameScreenButtons);

    for (int i = 0; i < TurnOrderCount; ++i) {
        const int j = TurnOrder[i];
        CurrentNation = j;
        char bpm[16] = {};
        MakeBpmFileName(bpm, j);
        LoadNationBpm(j, bpm);
        ClearMessageArea();
        char text[96];
        int p;
        const bool human = Nations[j].player_kind == kHuman;
        if (human) {
            std::snprintf(text, sizeof text, "%s place your token in a starting territory.", NationName[j]);
            ShowMessage(text);
            HighlightHomes(j);
            ShowBottomPanel();
            p = WaitForHomeClick(j);
        } else {
            std::snprintf(text, sizeof text, "%s is selecting its starting territory.", NationName[j]);
            ShowMessage(text);
            // The saved state already has the four game buttons off, so restoring it after the
            // computer's move does not switch them on early.
            SaveAndDisableButtons(GameScreenButtons);
            HighlightHomes(j);
            ShowBottomPanel();
            // Turns the 1-based answer back into a position for PlaceStartingToken, which adds the
            // 1 again for the nation's record.
            p = PickStartingTerritory(j) - 1;
            Delay(750);
        }
        PlaceStartingToken(j, p);
        ClearTerrHighlights();
        DrawNationPanel(j);
        DrawMapView(0, 0);
        Delay(500);
        if (!human) {
            RestoreButtonsEnabled(GameScreenButtons);
            ShowBottomPanel();
        }
    }
    SetSavingAllowed(true);
    for (int id : kGameButtonsDisabled) SetButtonEnabled(GameScreenButtons, id, 1);
}
