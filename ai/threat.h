// What the nations acting later may do: their predicted holdings, the enemy strength that can
// reach a position, and the tokens a nation's ships can bring to one.
#pragma once

#include <cstdint>

#include "core/state/records.h"

// One nation's columns of a territory record.
struct PredictedColumn {
    uint8_t present;
    int8_t tokens;
    int8_t ships;
    uint8_t selected_ship;
    int8_t unmoved;
    uint8_t loss_mark;
};

// What each later nation is predicted to hold after its own move; valid only for the nations
// PredictionMade marks, and only until the decision that asked for them is made.
extern Nation PredictedNation[10];
extern PredictedColumn PredictedTerr[10][kTerrRecords];
extern uint8_t PredictionMade[10];
void ClearPredictions();

// Puts nation n's prediction back onto the board; nothing when none is valid.
void RestoreNationSnapshot(int n);

// The enemy tokens that can reach p against n; *enemy the strongest such nation, *strongest the
// largest count any nation has around p by land.
int AssessThreat(int p, int n, int* enemy, int* strongest);

// The tokens n's ships can bring to p in this turn after n has spread; 0 without a ship that
// reaches p.
int SeaReachableTarget(int p, int n);
