#include "ai/board_queries.h"

#include <algorithm>

#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "ai/score_gap.h"
#include "phases/advance_tables.h"

const int AggressionTable[6][3] = {{0, 0, 0}, {50, 25, 10}, {100, 80, 60}, {150, 110, 90}, {200, 150, 100},
                                   {225, 175, 125}};
int32_t SpreadOnward = 1;
int32_t SeaSearchDepth = 4;

namespace {
bool Valid(int p) { return p >= 0 && p < kPositions; }
}  // namespace

int FirstNationIn(int p) { return OtherNationIn(p, 0); }

int OtherNationIn(int p, int n) {
    if (!Valid(p)) return 0;
    const TerrRecord& t = TerrAt(p);
    for (int m = 1; m <= 11; ++m)
        if (m != n && t.OccpNat[m - 1] != 0) return m;
    return 0;
}

int NationsAt(int p) { return Valid(p) ? TerrAt(p).NumOccupyingNations : 0; }

bool HeldAlone(int p, int n) {
    return Valid(p) && n >= 1 && n <= 13 && NationsAt(p) == 1 && TerrAt(p).OccpNat[n - 1] != 0;
}

int UnmovedAt(int p, int n) { return Valid(p) && n >= 1 && n <= 9 ? TerrAt(p).unmoved[n - 1] : 0; }
bool CityAt(int p) { return Valid(p) && (CityBuilt[p].flags & kCityPresent) != 0; }
bool PlannedCityAt(int p) { return Valid(p) && (CityBuilt[p].flags & kCityPlanned) != 0; }
bool IsSite(int p) { return Valid(p) && IsCitySite(TerrFlag[p]); }

int LimitFor(int p, int n) {
    if (!Valid(p)) return 0;
    return PopLimit(TerrFlag[p]) + (n >= 1 && n <= 13 && HasAdvance(n, kAgriculture) ? 1 : 0);
}

int PreRolledPercentile(int row, int n) {
    if (row < 0 || row >= kPreRolledRows || n < 1 || n > kPreRolledCols) return 99;
    return PreRolled[row][n - 1] / 300;
}

int ComputerStrength() { return std::clamp(AiLevel(Options), 0, 2); }

int TurnPositionOf(int n) {
    if (n < 1 || n > 9) return -1;
    for (int i = 0; i < TurnOrderCount && i < 8; ++i)
        if (TurnOrder[i] == n) return i;
    return -1;
}

int ChartLevel(int n, int m) {
    if (n < 1 || n > kAstRows || m < 1 || m > 9) return 0;
    const int square = Nations[m].ast_square;
    if (square < 0 || square >= kAstSquares) return 0;
    return std::min<int>(AstRequirements[n - 1][square].epoch, 5);
}

int TokensOf(int p, int n) { return Valid(p) && n >= 1 && n <= 13 ? TerrAt(p).NumTok[n - 1] : 0; }

bool Holds(int n, int advance) { return n >= 1 && n <= 13 && advance >= 0 && advance < 24 && HasAdvance(n, advance); }

int MetalEdge(int n, int m) { return (Holds(n, kMetalworking) ? 1 : 0) - (Holds(m, kMetalworking) ? 1 : 0); }

int GapTo(int n, int m) { return n >= 1 && n <= 9 && m >= 1 && m <= 9 ? ScoreGap[n][m] : 0; }

bool ActsLater(int m, int n) { return m >= 1 && m <= 9 && m != n && TurnPositionOf(m) > TurnPositionOf(n); }

bool IsHuman(int n) { return n >= 1 && n <= 9 && Nations[n].player_kind == kHuman; }
