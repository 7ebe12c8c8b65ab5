/*
 * Runs the growth of each playing nation in number order and pays the new tokens from its stock. A
 * stock that covers the full need is applied at once; a short one goes to the person's screen or
 * the computer's plan, and an empty one brings only a message. Need and growth are worked out from
 * the same territory list with GrowthOf, so the two agree.
 */
#include "phases/population.h"

#include <cstdio>
#include <cstring>

#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/territory.h"
#include "phases/choice_screen.h"
#include "phases/round_phases.h"
#include "phases/stock.h"
#include "platform/clock.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/text.h"

// Territories with 1, 2 and 5 tokens need 1 + 2 + 2 = 5.
int GrowthNeed(int n) {
    const Nation& nat = Nations[n];
    int need = 0;
    for (int i = 0; i < nat.terr_occp_count && i < kMaxTerrOccp; ++i) {
        // The list holds position + 1, so an entry of 0 becomes -1 and is skipped.
        const int p = nat.terr_occp[i] - 1;
        if (p >= 0 && p < kPositions) need += GrowthOf(TokensAt(p, n));
    }
    return need;
}

void ApplyFullGrowth(int n, int* grow) {
    const Nation& nat = Nations[n];
    const int listed = nat.terr_occp_count;
    for (int i = 0; i < listed && i < kMaxTerrOccp; ++i) {
        const int p = nat.terr_occp[i] - 1;
        if (p < 0 || p >= kPositions) continue;
        const int g = GrowthOf(TokensAt(p, n));
        AddTokens(p, n, g);
        TakeTokensFromStock(n, g);
        if (grow != nullptr) grow[p] += g;
    }
}

void SetGrowthAllowance(int n) {
    for (int p = 0; p < kPositions; ++p) {
        TerrRecord& t = TerrAt(p);
        // The unmoved counters double as the allowance here; territories without tokens of n get
        // 0, which clears old counts.
        t.unmoved[n - 1] = static_cast<int8_t>(GrowthOf(t.NumTok[n - 1]));
    }
}

void PopulationExpansionPhase() {
    MessageRect = kDefaultMessageRect;
    SetTurnOrderByNumber();
    std::memset(CouldNotPopulate, 0, sizeof CouldNotPopulate);
    CurrentNation = TurnOrder[0];
    DrawGameScreen(CurrentNation);
    const unsigned start = plat::Hundredths();
    const bool pbem = (Options.flags & kOptPbem) != 0;
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        // In a by-mail game only the nation of the file grows here.
        if (!NationInPlay(n) || (pbem && n != Options.file_nation)) continue;
        CurrentNation = n;
        const int need = GrowthNeed(n);
        // This also takes a nation that needs nothing, so the empty-stock message below appears
        // only when growth is lost.
        if (Nations[n].stock >= need) {
            ApplyFullGrowth(n, nullptr);
            continue;
        }
        DrawNationTabs(GameScreenButtons, GameScreenFirstTab);
        if (Nations[n].stock == 0) {
            if (Nations[n].player_kind == kComputer) CouldNotPopulate[n] = 1;
            char text[120];
            std::snprintf(text, sizeof text, "%s, you have no stock for expansion.", NationName[n]);
            ShowEventMessage(WaitContinue, n, FocusNation, text, MediaNone);
        } else if (Nations[n].player_kind == kHuman) {
            ManualPopExpansion(n);
        } else if (Nations[n].player_kind == kComputer) {
            AIPopExpansion(n, need);
        }
    }
    if (pbem) CensusInvalid = 1;
    WaitAtLeast(start, 100);
}
