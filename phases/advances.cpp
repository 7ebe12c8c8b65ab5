#include <cstdio>
#include <string>

#include "core/state/nation.h"
#include "core/state/territory.h"
#include "phases/advance_purchase.h"
#include "phases/advance_tables.h"
#include "phases/goods_value.h"
#include "phases/round_phases.h"
#include "core/state/cmdline.h"
#include "ui/messages.h"

namespace {

bool InPlay(int n) { return Nations[n].player_kind != kNotInPlay; }

std::string AcquiredText(int n) {
    std::string text = std::string(NationName[n]) + " has acquired \n";
    const int count = BoughtCount[n];
    for (int i = 0; i < count; ++i) {
        text += AdvanceName[BoughtList[n][i]];
        if (i + 2 < count) text += ", \n";
        else if (i + 2 == count) text += " and \n";
    }
    return text + ".";
}

}  // namespace

void AcquireAdvances() {
    TurnOrderCount = 0;
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (InPlay(n) && TurnOrderCount < 8) TurnOrder[TurnOrderCount++] = static_cast<int16_t>(n);
    bool shown = false;
    const bool pbem = (Options.flags & kOptPbem) != 0;
    for (int s = 1; s <= kLastPlayableNation; ++s) {
        BeginAdvanceTurn(s);
        BoughtCount[s] = 0;
        // Whether the stretch stops after DISCARD EXCESS must not depend on the site: every site
        // tests every nation's choice of advances, without drawing.
        if (pbem && InPlay(s)) UpdateAdvanceStates(s, -1, 0);
        if (InPlay(s) && Nations[s].player_kind == kComputer && ComputerAcquireAdvances(s) > 0) {
            shown = true;
            ShowEventMessage(DemoPlayers > 0 ? 1000 : 250, s, FocusNation, AcquiredText(s).c_str(), MediaNone);
        }
        EndAdvanceTurn(s);
    }
    if (!shown && TurnOrderCount > 0) ShowEventMessage(100, TurnOrder[0], FocusNation, "", MediaNone);
}

void ShowAcquisitionWrapup() {}
