/*
 * Sends tokens that a territory cannot hold back to their nation's stock. RemoveSurplusPopulation
 * scans each nation's territories, works out the surplus and hands it to RemoveSurplusTokens,
 * which updates map and stock together. A nonzero draw adds the screen set-up and messages; with
 * zero, planned cities count as if they stood.
 */
#include "phases/surplus.h"

#include <cstdio>
#include <cstring>

#include "ai/world_state.h"
#include "core/state/cmdline.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/terrnames.h"
#include "phases/choice_screen.h"
#include "phases/round_phases.h"
#include "phases/stock.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/messages.h"

void RemoveSurplusTokens(int k, int p, int n, int interactive) {
    if (k <= 0) return;
    NoteTrialRecord(p);
    RemoveTokens(p, n, 0, k);
    ReturnTokensToStock(n, k);
    if (!interactive) return;
    char text[120];
    std::snprintf(text, sizeof text, "%s - %d token%s removed from %s", NationName[n], k, k > 1 ? "s" : "",
                  TerritoryName(p));
    // With automatic continuation the message takes 1500 when there are demo players and 500
    // otherwise; without it, 1000.
    const int wait = CheckAutoContinue() ? (DemoPlayers != 0 ? 1500 : 500) : 1000;
    ShowEventMessage(wait, n, p, text, MediaNone);
}

void RemoveSurplusPopulation(int draw) {
    const bool interactive = draw != 0;
    if (interactive) {
        std::memset(SurplusRemoved, 0, sizeof SurplusRemoved);
        SetTurnOrderByNumber();
        DrawPhaseBackground();
        // Pairs with the RestoreButtonsEnabled after the loops; an early return in between would
        // leave the buttons disabled.
        SaveAndDisableButtons(GameScreenButtons);
    }
    bool removed = false;
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        const int agriculture = HasAdvance(n, kAgriculture) ? 1 : 0;
        for (int p = 0; p < kTerritories; ++p) {
            const int k = TokensAt(p, n);
            if (k <= 0) continue;
            int surplus = 0;
            if (!interactive && (CityBuilt[p].flags & kCityPlanned)) {
                surplus = k;
            } else if (CityStands(p)) {
                surplus = k;
                SurplusRemoved[n] = ClampedByte(SurplusRemoved[n] + k);
            } else {
                // With a limit of 3 and Agriculture, 5 tokens give 5 - (3 + 1) = 1 surplus; zero
                // or less removes nothing.
                surplus = k - (PopLimit(TerrFlag[p]) + agriculture);
            }
            if (surplus <= 0) continue;
            RemoveSurplusTokens(surplus, p, n, draw);
            removed = true;
        }
    }
    if (!interactive) return;
    RestoreButtonsEnabled(GameScreenButtons);
    if (!removed) ShowEventMessage(100, TurnOrder[0], FocusNation, "", MediaNone);
}
