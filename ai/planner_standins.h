// Stand-ins for the planner operations that the computer players will provide: each makes a
// simple, legal and deterministic choice.
#pragma once

// Plans and carries out the moves of nation n on the current board.
void PlanComputerMovement(int n);
// Orders list (count positions) for nation n by the stages that flags select.
void SortCandidateAreas(int* count, int* list, int n, int reference, int flags);
