// Stand-ins for the planner operations that the computer players will provide: each makes a
// simple, legal and deterministic choice.
#pragma once

#include "ai/movement_planner.h"  // PlanComputerMovement

// Orders list (count positions) for nation n by the stages that flags select.
void SortCandidateAreas(int* count, int* list, int n, int reference, int flags);
