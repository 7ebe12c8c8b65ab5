#include "phases/ast_chart.h"

#include "core/state/nation.h"
#include "trade/hands.h"

// The chart and census screens come with the chart module; until then the buttons show nothing.
void ShowAstChart(int) {}
void ShowCensusTrack() {}

int32_t NationScore(int n) {
    if (n < 1 || n > kLastPlayableNation) return 0;
    const Nation& r = Nations[n];
    return r.advance_cost + HandValue(n) + r.treasury + 100 * r.ast_square + 50 * r.cities_built;
}
