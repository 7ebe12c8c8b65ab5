// BARBARIAN HORDES: fifteen barbarian tokens (nation 11) invade a starting territory of the
// victim; while the horde holds more than its territory's limit, the surplus moves on into the
// neighbour that a trial search on copies of the board finds best: the nearest territory of the
// victim, and among those the one where the victim loses most. A director chooses among equals.
#pragma once

#include <cstdint>

constexpr int kBarbarianHorde = 15, kBrpcHorde = 20;
constexpr int kBarbarianResults = 10;  // the most candidates one territory offers
constexpr int kNoPathDepth = 255;

// The outcome of sending the horde into one candidate. The counts are kept in full.
struct BarbarianResult {
    int damage = 0;     // 3 x cities + tokens the victim lost
    int remaining = 0;  // barbarians left in the candidate (hits at depth 0)
    int losses = 0;     // nonzero when any nation 1..10 lost a token or a city
    int depth = kNoPathDepth;  // moves beyond the candidate to the victim, kNoPathDepth none
    int position = -1;
};

extern BarbarianResult BarbarianResults[kBarbarianResults];
extern int32_t BarbarianResultCount;  // entries of the last top-level search
extern uint8_t BarbarianVisited[160];
extern int32_t BarbarianDepth;

void ResetBarbarianState();
// The director of the horde of entry index: its trader, else the nation (not the victim) with the
// most units in stock, else one drawn among the nations in play.
int BarbarianDirector(int index);
void RunBarbarianInvasion(int victim, int director);
void ChooseBarbarianStart(int victim);
void MoveBarbarians(int victim, int director, int count, int& dest);
// Trial search from position with count barbarians moving on; the best result to out[0], at depth
// 0 the whole sorted list. The board is left as it was.
void SearchBarbarianTarget(int victim, int position, int count, BarbarianResult* out, const uint8_t* visited);
void SortBarbarianResults(int count, BarbarianResult* entries);
int AnyUnitsLost();
// Clears the marks, the second coasts marked.
void ResetBarbarianVisited();
