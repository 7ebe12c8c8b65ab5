// FLOOD strikes the flood plain of one of five rivers: the victim loses up to 17 unit points there
// and the others up to 10 in all; a victim with nothing on a flood plain loses a coastal city.
// EPIDEMIC costs the victim 16 unit points and 25 more over the others, never a territory's last
// token.
#pragma once

#include <cstdint>

constexpr int kRiverCount = 5;
constexpr int kRiverTerritories = 7;

struct RiverRecord {
    int16_t score;  // the victim's units on the flood plain, worked out by each flood
    int16_t count;  // territories
    const char* name;
    int16_t territory[kRiverTerritories];  // positions
};
extern RiverRecord Rivers[kRiverCount];

// The river the computer nation n avoids flooding, -1 none (n 0..9).
int RiverOfNation(int n);
// Nation n's units on the river's flood plain: 5 per city on a flood-plain territory of the river,
// 1 per token on any of its territories.
int FloodPlainUnits(int n, int river);
// tokens_inplay + 4 x cities - territories occupied.
int EpidemicCapacity(int n);

// The computer's choice among the tied rivers of ChoiceList.
int PickFloodRiver(int n);
// The computer's choice of one of n's cities listed in ChoiceList: mode 25 a coastal city for the
// flood, mode 30 one for the pirates. -1 when nothing is listed.
int PickSiteCity(int n, int mode);
