// Territory names by position (the game-text entries 69 + position).
#pragma once

#include "core/state/territory.h"

extern const char* const TerritoryNames[kPositions];
// The name of a position; "" outside 0..159.
const char* TerritoryName(int position);
