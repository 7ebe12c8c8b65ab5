#include "ai/board_queries.h"

#include "core/state/game_state.h"
#include "core/state/territory.h"

int FirstNationIn(int p) {
    if (p < 0 || p >= kPositions) return 0;
    const TerrRecord& t = TerrAt(p);
    for (int n = 1; n <= 11; ++n)
        if (t.NumTok[n - 1] > 0) return n;
    return 0;
}
