/*
 * Fills the table of score differences between the nations in play; IsLastPlace only searches its
 * row for a negative gap, so BuildScoreDifferences must run first and again whenever scores
 * change.
 */
#include "ai/score_gap.h"

#include <cstring>

#include "core/state/nation.h"
#include "phases/ast_chart.h"

int32_t ScoreGap[10][10];
int32_t ScoreLeader = 0;

void BuildScoreDifferences() {
    std::memset(ScoreGap, 0, sizeof ScoreGap);
    int32_t best = -9999;
    for (int i = 1; i <= 9; ++i) {
        if (Nations[i].player_kind == kNotInPlay) continue;
        const int32_t s = NationScore(i);
        if (s > best) {
            best = s;
            ScoreLeader = i;
        }
        for (int j = 1; j <= 9; ++j)
            if (Nations[j].player_kind != kNotInPlay) ScoreGap[i][j] = NationScore(j) - s;
    }
}

int IsLastPlace(int nation) {
    // A number outside the table counts as last place.
    if (nation < 0 || nation > 9) return 1;
    for (int j = 0; j < 10; ++j)
        if (ScoreGap[nation][j] < 0) return 0;
    return 1;
}
