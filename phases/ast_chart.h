// The succession chart, the census track and the nations' scores.
#pragma once

#include <cstdint>

// The chart screen; mode 2 only shows it (the AST button of the game screens).
void ShowAstChart(int mode);
// The census track screen (the CENSUS button).
void ShowCensusTrack();
// Advance-cost total + hand value + treasury + 100 x chart square + 50 x cities.
int32_t NationScore(int n);
