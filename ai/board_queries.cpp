/*
 * Defines the planner's shared tuning values and the chart lookup, which gives 0 for a nation, row
 * or square out of range and caps the epoch at 5, AggressionTable's last row.
 */
#include "ai/board_queries.h"

#include <algorithm>

#include "core/state/game_state.h"
#include "phases/advance_tables.h"

const int AggressionTable[6][3] = {{0, 0, 0}, {50, 25, 10}, {100, 80, 60}, {150, 110, 90}, {200, 150, 100},
                                   {225, 175, 125}};
int32_t SpreadOnward = 1;
int32_t SeaSearchDepth = 4;

int ChartLevel(int n, int m) {
    if (n < 1 || n > kAstRows || m < 1 || m > 9) return 0;
    const int square = Nations[m].ast_square;
    if (square < 0 || square >= kAstSquares) return 0;
    return std::min<int>(AstRequirements[n - 1][square].epoch, 5);
}
