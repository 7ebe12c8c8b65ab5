// A computer nation's placement of a stock short of its growth: the growth is tried on a copy of
// the board with the nation's plan and the conflicts it leads to, and cut where it would be lost
// or wasted; what the stock can pay is then placed.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "ai/planner_steps.h"
#include "ai/world_state.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "phases/choice_screen.h"
#include "phases/conflict.h"
#include "phases/population.h"
#include "phases/round_phases.h"
#include "phases/stock.h"
#include "platform/clock.h"
#include "ui/messages.h"

namespace {

std::vector<int> OccupiedPositions(int n) {
    std::vector<int> out;
    const Nation& nat = Nations[n];
    for (int i = 0; i < nat.terr_occp_count && i < kMaxTerrOccp; ++i)
        if (nat.terr_occp[i] >= 1 && nat.terr_occp[i] <= kPositions) out.push_back(nat.terr_occp[i] - 1);
    return out;
}

// Cuts up to most tokens of growth at p.
void Cut(int* grow, int p, int most, int& excess) {
    for (; most > 0 && grow[p] > 0 && excess > 0; --most) {
        --grow[p];
        --excess;
    }
}

// The sources of the plan's own moves of the reason, in planning order; markers and notes are
// not moves.
void CutMoveSources(int* grow, int reason, int& excess) {
    for (int i = 0; i < PlannedMoves.token_count && i < kTokenMoveCapacity; ++i) {
        const TokenMove& m = PlannedMoves.token[i];
        if (m.from >= kPositions || m.reason != reason || m.kind == kSecondHop) continue;
        Cut(grow, m.from, m.count, excess);
    }
}

void CutMarked(int n, int* grow, uint16_t bit, int& excess) {
    for (const int p : OccupiedPositions(n))
        if (p < kTerritories && (TerrAnalysis[n][p] & bit)) Cut(grow, p, grow[p], excess);
}

}  // namespace

void AIPopExpansion(int n, int need) {
    char text[160];
    std::snprintf(text, sizeof text, "%s cannot fully populate and is considering where to place its tokens.",
                  NationName[n]);
    ShowEventMessage(WaitNone, n, FocusNation, text, MediaNone);
    const unsigned start = plat::Hundredths();
    const int stock = Nations[n].stock;
    if (stock == 0 || need <= 0 || stock * 100 / need < 80) CouldNotPopulate[n] = 1;
    if (stock > 0 && need > 0) {
        int grow[kPositions] = {};
        const Board before = Game.board;
        ApplyFullGrowth(n, grow);
        int excess = need - stock;
        PlanComputerMovement(n);
        ConflictUpdatesStock = 0;
        ResolveConflicts(0);
        ConflictUpdatesStock = 1;
        for (const int p : OccupiedPositions(n))
            if (!(CityBuilt[p].flags & kCityPlanned)) Cut(grow, p, TokensAt(p, n) - PopulationLimit(p, n), excess);
        CutMoveSources(grow, 7, excess);
        CutMoveSources(grow, 17, excess);
        CutMarked(n, grow, 0x0100, excess);
        CutMarked(n, grow, 0x0080, excess);
        Game.board = before;
        if (excess > 0) {
            std::vector<int> list = OccupiedPositions(n);
            int count = static_cast<int>(list.size());
            SortCandidateAreas(&count, list.data(), n, -1, 1);
            for (bool any = true; excess > 0 && any;) {
                any = false;
                for (int i = 0; i < count && excess > 0; ++i)
                    if (grow[list[i]] > 0) {
                        Cut(grow, list[i], 1, excess);
                        any = true;
                    }
            }
        }
        for (int p = 0; p < kPositions && Nations[n].stock > 0; ++p) {
            const int k = std::min<int>(grow[p], Nations[n].stock);
            if (k <= 0) continue;
            AddTokens(p, n, k);
            TakeTokensFromStock(n, k);
        }
    }
    WaitAtLeast(start, 100);
}
