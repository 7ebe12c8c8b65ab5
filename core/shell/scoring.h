// The scoring history: every nation's score per round as a line graph.
#pragma once

#include <cstdint>

extern const uint8_t ScoreLineColour[10];    // by NationId 1..9
extern const uint16_t ScoreLinePattern[10];  // solid or dashed

// Records the current scores for this round, then shows the graph until CONTINUE.
void ShowScoringHistory();
