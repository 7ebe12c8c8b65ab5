#include "ai/ai_setup.h"

#include "ai/terrpref.h"
#include "core/state/nation.h"

void AssignTradeTraits() {}

void PrepareComputerState() {
    BuildScoreDifferences();
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (Nations[n].player_kind != kNotInPlay) MarkPriorityAreas(n);
}
