// A computer nation's choice of new ships in SHIP CONSTRUCTION: candidate sets of one, two and
// three ships are tried on the predicted board, each scored after a full movement plan that may
// use them, within a budget counted in evaluated sets.
#pragma once

#include <cstdint>

#include "core/state/territory.h"

constexpr int kShipPlanCapacity = 150;
// The budget in evaluated sets (each set costs one movement plan of the nation).
constexpr int kShipPlanSetLimit = 60;
// The outer safety cap in hundredths of a second on the platform clock; no game reaches it.
constexpr uint32_t kShipPlanClockCap = 60000;

#pragma pack(push, 1)
struct ShipPlan {
    int16_t score;
    uint8_t count;  // ships of the set, 1..3
    uint8_t site[4];
    uint8_t treasury[4];
    uint8_t levy[4];
    uint8_t spare;  // movement points the fleet leaves unused in the planned movement
};
#pragma pack(pop)
static_assert(sizeof(ShipPlan) == 16);

extern ShipPlan ShipPlans[kShipPlanCapacity];
extern int32_t ShipPlanCount;
extern int32_t LevySites[kPositions];
extern int32_t LevySiteCount;
extern uint8_t ExcludedSite[kPositions];
extern int32_t ShipsAllowed;
extern int32_t TreasuryShips, MixedShips, LevyShips;
// The three-ship limit and the countdown of the last planning.
extern int32_t ShipThreeLimit;
extern int32_t SinglesLeft, PairsLeft, TriplesLeft;
// Sets evaluated by the last planning; set when the clock cap ended it.
extern int32_t ShipPlanEvaluations;
extern int32_t ShipPlanClockCapped;
// The clock the planning reads for its wait and its cap (the platform's hundredths).
extern uint32_t (*ShipPlanClock)();
// Told when a ship-construction decision starts (done false) and when it is made; for
// measurements only.
extern void (*ShipPlanObserver)(int n, bool done);

// k(k + 1) / 2, for any k >= 0.
int PairTable(int k);
// The running sums of the first k + 1 entries of PairTable, k 0..5.
int TripleTable(int k);

void ListLevySites(int n);
int CountTreasuryShips(int n);
int CountMixedShip(int n);
int CountLevyShip(int n);
// 1 with the next candidate set in ShipPlans[ShipPlanCount], 0 when the sets are exhausted.
int NextShipPlan(int n);
void ShipPlanBudget(int total);
// Orders ShipPlans (score and spare highest first, fewest ships first), drops the records not above
// the baseline and picks one of the leading records of the first one's score and size.
int ChooseShipPlan(int baseline);
// Whether the planned movement lands tokens from one of the set's levy-paid ships (slots from
// base on) in a territory without the computer players' mark.
bool LevyPaysOff(const ShipPlan& set, int base);
// The index in ShipPlans of the set nation n builds, -1 for none.
int PlanShipConstruction(int n);
void ResetShipPlanning();
