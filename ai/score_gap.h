// How far each nation in play leads or trails each other one in score, the computer players'
// measure of rivalry.
#pragma once

#include <cstdint>

// [i][j] = score of nation j - score of nation i, for nations 1..9 in play; 0 elsewhere.
extern int32_t ScoreGap[10][10];
extern int32_t ScoreLeader;  // the nation in play with the highest score, the lowest number on a tie

void BuildScoreDifferences();
// 1 when no nation in play has a lower score than nation (ties do not count), else 0.
int IsLastPlace(int nation);
