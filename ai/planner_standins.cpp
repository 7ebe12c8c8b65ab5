#include "ai/planner_standins.h"

#include <algorithm>

#include "core/state/game_state.h"

// Stands in for the candidate ordering: the positions holding most of n's tokens come first.
void SortCandidateAreas(int* count, int* list, int n, int, int) {
    if (n < 1 || n > 13 || *count <= 1) return;
    std::stable_sort(list, list + *count, [n](int a, int b) { return TerrAt(a).NumTok[n - 1] > TerrAt(b).NumTok[n - 1]; });
}
