// The CONFLICT phase: the contested territories in two passes (those without a city first), then
// hostility. With draw 0 it is the computer players' silent what-if on the current board.
#include <cstring>

#include "ai/world_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "phases/conflict.h"
#include "phases/round_phases.h"
#include "phases/choice_screen.h"
#include "phases/stock.h"
#include "ui/button_ids.h"
#include "ui/buttons.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/text.h"

namespace {

const ButtonSet kFinishedButton = [] {
    ButtonSet s{};
    AppendButton(s, MakeButton(220, 436, 200, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    return s;
}();

void ResolveOne(int p, bool interactive) {
    const int r = p + 1;
    if (interactive) {
        DrawPhaseBackground();
        AddGameScreenButtons(kFinishedButton);
        DrawButtonSet(GameScreenButtons);
    }
    // A silent what-if may run in a board trial: the fight changes this territory's record only.
    NoteTrialRecord(p);
    PlunderPending = PlunderTaker = PlunderVictim = 0;
    ClearUnitsLost();
    MarkFought(r);
    if (interactive) SetTerrHighlight(p, 15);
    if (CityStands(p))
        ResolveCityAttack(r);
    else if (TerrAt(p).NumOccupyingNations >= 2)
        ResolveTokenConflict(r);
    if (interactive) {
        UpdateLossMarks(p);
        CentreMapOnTerritory(p);
        DrawNationTabs(GameScreenButtons, GameScreenFirstTab);
        ShowUnitsLostSummary(0, "CONFLICT RESOLUTION - UNITS REMOVED");
        RemoveGameScreenButtons(kFinishedButton);
        ClearTerrHighlight(p);
    }
    if (PlunderPending) PlunderAndPillage(interactive ? 1 : 0);
}

}  // namespace

void ResolveConflicts(int draw) {
    const bool interactive = draw != 0;
    if (interactive) {
        MessageRect = {169, 340, 300, 20};
        SetTurnOrderByNumber();
        std::memset(Fought, 0, sizeof Fought);
    }
    int contested[kTerritories];
    const int count = ListContestedPositions(contested);
    if (count == 0) {
        if (interactive) ShowEventMessage(100, TurnOrder[0], FocusNation, "", MediaNone);
    } else {
        if (interactive) CurrentNation = (Options.flags & kOptPbem) ? Options.file_nation : TurnOrder[0];
        // The first pass takes the territories without a city, the second those with one, each
        // as it stood when the list was made.
        bool had_city[kTerritories];
        for (int i = 0; i < count; ++i) had_city[i] = CityStands(contested[i]);
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < count; ++i)
                if (had_city[i] == (pass == 1)) ResolveOne(contested[i], interactive);
    }
    if (interactive) {
        UpdateHostility();
        MessageRect = kDefaultMessageRect;
    }
}
