#include "ai/movement_planner.h"

#include "ai/world_state.h"
#include "core/state/game_state.h"

int32_t RealMoveFlag = 0;

// Stands in for the movement planner: the nation makes no move.
void PlanComputerMovement(int) { ClearPlannedMoves(); }

// Stands in for the prediction of the later nations: they are expected to stay where they are.
void PredictLaterNations(int) {}

// Stands in for the position evaluation: the tokens and cities the nation holds on the map.
int EvaluatePosition(int n) { return Nations[n].tokens_inplay + 5 * Nations[n].cities_built; }

// Stands in for the ship-construction planning: no ship is built.
std::vector<PlannedShip> PlanShipConstruction(int) { return {}; }
