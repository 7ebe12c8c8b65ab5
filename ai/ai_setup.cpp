#include "ai/ai_setup.h"

#include "ai/terrpref.h"
#include "core/state/nation.h"
#include "core/state/utils.h"

void AssignTradeTraits() {
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (Nations[n].player_kind == kComputer) Nations[n].ai_trade_trait = ScaleRandom(Random(), 100) < 50 ? 1 : 0;
}

void PrepareComputerState() {
    BuildScoreDifferences();
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (Nations[n].player_kind != kNotInPlay) MarkPriorityAreas(n);
}
