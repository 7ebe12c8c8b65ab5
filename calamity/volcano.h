// VOLCANO/EARTHQUAKE: an eruption wipes out a volcano's territories next to the victim's city; any
// other victim with cities suffers an earthquake on one of its cities and a neighbouring one.
#pragma once

#include <cstdint>

constexpr int kVolcanoCount = 3;
extern const int16_t VolcanoTerritories[kVolcanoCount][2];  // positions, -1 an empty slot
extern const char* const VolcanoNames[kVolcanoCount];

// The most neighbour records one city of an earthquake holds.
constexpr int kQuakeNeighbours = 10;

struct QuakePair {
    int city, neighbour, gap, value;
};

// True when a city of v stands on one of the volcano's territories.
bool VolcanoActive(int volcano, int v);
// 6 per city that is no pirate city, else the tokens of nations 1..9, over its territories.
int VolcanoScore(int volcano);
// The computer's choice among tied active volcanoes: the lowest index.
int PickTiedVolcano(int v, const int scores[kVolcanoCount]);

void Erupt(int volcano, int v);
void ResolveEarthquake(int v);
// The pairs (city of v, neighbouring foreign city whose owner lacks Engineering) in pair order.
int ListQuakePairs(int v, QuakePair* out, int room);
// Orders the tied pairs: by gap, ties by value, both descending.
void PickEarthquakePair(QuakePair* pairs, int count);
int PickEarthquakeCity(int v);
void EarthquakeStrikes(int city, int neighbour, int v);

// The person's choosers: a volcano (19), a city (18) or a river (25) from ChoiceList; one of
// the tied earthquake pairs.
int ChooseDisasterSite(int nation, int mode);
int ChooseEarthquakePair(int v, const QuakePair* pairs, int count);
