// Questions the computer players ask of the board, shared with the phases that resolve it, and
// the planner's small shared values.
#pragma once

#include <cstdint>

// The first nation 1..11 with tokens at position p, 0 when none.
int FirstNationIn(int p);
// The first nation 1..11 other than n with tokens at p, 0 when none.
int OtherNationIn(int p, int n);
// Nation n is the only nation at p.
bool HeldAlone(int p, int n);
int NationsAt(int p);
int UnmovedAt(int p, int n);
bool CityAt(int p);
bool PlannedCityAt(int p);
bool IsSite(int p);
// The static population limit of p, + 1 when n holds Agriculture.
int LimitFor(int p, int n);
// The percentile 0..99 of the pre-rolled table at row, column n - 1.
int PreRolledPercentile(int row, int n);
// 0 Stronger, 1 Normal, 2 Weaker.
int ComputerStrength();
// The place of n in this round's order; pirates, barbarians and nations out of the order count as
// having moved already (-1).
int TurnPositionOf(int n);
// The epoch of the chart requirements row of n at m's chart square; 0 outside nations 1..9.
int ChartLevel(int n, int m);

// The tokens of nation n (1..13) at p; 0 elsewhere.
int TokensOf(int p, int n);
// Nation n (1..13) holds the advance; false for any other number.
bool Holds(int n, int advance);
// 1 when n holds Metalworking and m does not, -1 the other way round, else 0.
int MetalEdge(int n, int m);
// ScoreGap[n][m], 0 for nations outside 1..9 (pirates and barbarians lead by 0).
int GapTo(int n, int m);
// m is a nation 1..9 that acts after n in this round's order.
bool ActsLater(int m, int n);
bool IsHuman(int n);

// Percent by level 0..5 and computer strength.
extern const int AggressionTable[6][3];
// The spreading step makes its onward moves while set.
extern int32_t SpreadOnward;
// The depth of the ship-borne search.
extern int32_t SeaSearchDepth;
