// Stand-ins for the planner steps that the computer players will provide: each makes a simple,
// legal and deterministic choice, most of them planning nothing.
#pragma once

#include "ai/movement_planner.h"    // PlanComputerMovement
#include "ai/neighbour_filters.h"  // SortCandidateAreas

int CountCityTargets(int n);
void PlanCities(int targets, int* planned, int n, int mode);
void PlanAttacks(int n, int pass);
void DefendCities(int n);
void PlanCityAttack(int n, int* planned);
void RetakeLostAreas(int n, int mark);
void PushIntoNeighbours(int n);
void ShipBorneMoves(int n, int mode, int flags);
void AttackWithSurplus(int n);
void ReinforceContested(int n);
void SpreadFromHeldAreas(int n);
void AttackFromContested(int n);
