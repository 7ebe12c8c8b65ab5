// The steps of the movement planner, for the planner driver and the growth placement.
#pragma once

#include "ai/attack_planning.h"
#include "ai/city_planning.h"
#include "ai/movement_planner.h"    // PlanComputerMovement
#include "ai/neighbour_filters.h"  // SortCandidateAreas
#include "ai/sea_transport.h"
#include "ai/surplus_moves.h"
