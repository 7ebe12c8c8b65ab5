#include "ai/planner_standins.h"

// Stands in for the sea assault: no ship sails.
void AISeaAssault(int) {}
// Stands in for the ship movement: no ship sails.
void AIMoveShips(int, int) {}
// Stands in for the ships' pick-up of tokens: nothing is taken aboard.
void AIShipsPickUpTokens(int) {}
