// Stand-ins for the planner steps that the computer players will provide: each makes a simple,
// legal and deterministic choice, most of them planning nothing; and the planner's steps.
#pragma once

#include "ai/attack_planning.h"
#include "ai/city_planning.h"
#include "ai/movement_planner.h"    // PlanComputerMovement
#include "ai/neighbour_filters.h"  // SortCandidateAreas
#include "ai/surplus_moves.h"

void AISeaAssault(int n);
void AIMoveShips(int n, int mode);
void AIShipsPickUpTokens(int n);
