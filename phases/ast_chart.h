// The succession chart and the nations' scores.
#pragma once

#include <cstdint>

// The chart screen. Mode 1: the nation choice, naming only the nations of ChoiceList; 2: viewed
// with the AST button, nothing moves; 3: the chart step of SHOW AST. Returns 1 when the chart
// step ended the game, else 0.
int ShowAstChart(int mode);
// The chart step without its screen: every nation in play refreshes its advance-cost total and
// moves its marker, the scores go into the history and Round advances. True when a marker
// entered the last square.
bool AstChartStep();
// Where nation n's marker goes at the chart step: -1 back, 0 stays, 1 forward. Reads the stored
// advance-cost total.
int AstChartMove(int n);
// The number of the five advance groups in which nation n holds an advance.
int CountAdvanceGroups(int n);
// Advance-cost total + hand value + treasury + 100 x chart square + 50 x cities.
int32_t NationScore(int n);
