#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "phases/advance_purchase.h"
#include "phases/advance_screen.h"
#include "phases/advance_tables.h"
#include "phases/goods_value.h"
#include "phases/round_phases.h"
#include "ui/input.h"
#include "ui/messages.h"

namespace {

bool InPlay(int n) { return Nations[n].player_kind != kNotInPlay; }

// A person at this machine: in a play-by-email game only the file's own nation; the purchases of
// the other players reach the game through their files.
bool PersonHere(int n) {
    return Nations[n].player_kind == kHuman && ((Options.flags & kOptPbem) == 0 || n == Options.file_nation);
}

}  // namespace

void AcquireAdvances() {
    TurnOrderCount = 0;
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (InPlay(n) && TurnOrderCount < 8) TurnOrder[TurnOrderCount++] = static_cast<int16_t>(n);
    LabelNationTabs(AdvanceScreenButtons, AdvanceScreenFirstTab);
    bool shown = false;
    const bool pbem = (Options.flags & kOptPbem) != 0;
    for (int s = 1; s <= kLastPlayableNation; ++s) {
        BeginAdvanceTurn(s);
        BoughtCount[s] = 0;
        // Whether the stretch stops after DISCARD EXCESS must not depend on the site: every site
        // tests every nation's choice of advances, without drawing, with that nation's own Mining
        // list (not one a screen of another nation left behind).
        if (pbem && InPlay(s)) {
            BuildMiningList(s);
            UpdateAdvanceStates(s, -1, 0);
        }
        if (InPlay(s) && PersonHere(s)) {
            shown = PersonAcquiresAdvances(s) || shown;
        } else if (InPlay(s) && Nations[s].player_kind == kComputer) {
            int32_t credits_used = 0;
            if (ComputerAcquireAdvances(s, &credits_used) > 0) {
                shown = true;
                ShowComputerPurchase(s, credits_used);
            }
        }
        EndAdvanceTurn(s);
    }
    if (!shown && TurnOrderCount > 0) ShowEventMessage(100, TurnOrder[0], FocusNation, "", MediaNone);
}
