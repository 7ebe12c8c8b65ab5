// Questions the computer players ask of the board, shared with the phases that resolve it, and
// the planner's small shared values. The small ones are asked in the planners' inner loops and
// are defined here.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "ai/score_gap.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"

namespace board_detail {
inline bool Valid(int p) { return p >= 0 && p < kPositions; }
}  // namespace board_detail

// The first nation 1..11 other than n with tokens at p, 0 when none.
inline int OtherNationIn(int p, int n) {
    if (!board_detail::Valid(p)) return 0;
    const uint8_t* present = TerrAt(p).OccpNat;
    if constexpr (std::endian::native == std::endian::little) {
        // The eleven entries read as two words, n's own entry masked out: the lowest byte set
        // names the first nation.
        uint64_t low;
        std::memcpy(&low, present, 8);
        uint32_t high = present[8] | uint32_t{present[9]} << 8 | uint32_t{present[10]} << 16;
        if (n >= 1 && n <= 8) low &= ~(uint64_t{0xFF} << (8 * (n - 1)));
        if (n >= 9 && n <= 11) high &= ~(uint32_t{0xFF} << (8 * (n - 9)));
        if (low != 0) return std::countr_zero(low) / 8 + 1;
        if (high != 0) return std::countr_zero(high) / 8 + 9;
        return 0;
    } else {
        for (int m = 1; m <= 11; ++m)
            if (m != n && present[m - 1] != 0) return m;
        return 0;
    }
}
// The first nation 1..11 with tokens at position p, 0 when none.
inline int FirstNationIn(int p) { return OtherNationIn(p, 0); }
inline int NationsAt(int p) { return board_detail::Valid(p) ? TerrAt(p).NumOccupyingNations : 0; }
// Nation n is the only nation at p.
inline bool HeldAlone(int p, int n) {
    return board_detail::Valid(p) && n >= 1 && n <= 13 && TerrAt(p).NumOccupyingNations == 1 &&
           TerrAt(p).OccpNat[n - 1] != 0;
}
inline int UnmovedAt(int p, int n) {
    return board_detail::Valid(p) && n >= 1 && n <= 9 ? TerrAt(p).unmoved[n - 1] : 0;
}
inline bool CityAt(int p) { return board_detail::Valid(p) && (CityBuilt[p].flags & kCityPresent) != 0; }
inline bool PlannedCityAt(int p) { return board_detail::Valid(p) && (CityBuilt[p].flags & kCityPlanned) != 0; }
inline bool IsSite(int p) { return board_detail::Valid(p) && IsCitySite(TerrFlag[p]); }
// The static population limit of p, + 1 when n holds Agriculture.
inline int LimitFor(int p, int n) {
    if (!board_detail::Valid(p)) return 0;
    return PopLimit(TerrFlag[p]) + (n >= 1 && n <= 13 && HasAdvance(n, kAgriculture) ? 1 : 0);
}
// The percentile 0..99 of the pre-rolled table at row, column n - 1.
inline int PreRolledPercentile(int row, int n) {
    if (row < 0 || row >= kPreRolledRows || n < 1 || n > kPreRolledCols) return 99;
    return PreRolled[row][n - 1] / 300;
}
// 0 Stronger, 1 Normal, 2 Weaker.
inline int ComputerStrength() { return std::clamp(AiLevel(Options), 0, 2); }
// The place of n in this round's order; pirates, barbarians and nations out of the order count as
// having moved already (-1).
inline int TurnPositionOf(int n) {
    if (n < 1 || n > 9) return -1;
    const int count = std::min<int>(TurnOrderCount, 8);
    for (int i = 0; i < count; ++i)
        if (TurnOrder[i] == n) return i;
    return -1;
}
// The epoch of the chart requirements row of n at m's chart square; 0 outside nations 1..9.
int ChartLevel(int n, int m);

// The tokens of nation n (1..13) at p; 0 elsewhere.
inline int TokensOf(int p, int n) {
    return board_detail::Valid(p) && n >= 1 && n <= 13 ? TerrAt(p).NumTok[n - 1] : 0;
}
// Nation n (1..13) holds the advance; false for any other number.
inline bool Holds(int n, int advance) {
    return n >= 1 && n <= 13 && advance >= 0 && advance < 24 && HasAdvance(n, advance);
}
// 1 when n holds Metalworking and m does not, -1 the other way round, else 0.
inline int MetalEdge(int n, int m) {
    return (Holds(n, kMetalworking) ? 1 : 0) - (Holds(m, kMetalworking) ? 1 : 0);
}
// ScoreGap[n][m], 0 for nations outside 1..9 (pirates and barbarians lead by 0).
inline int GapTo(int n, int m) { return n >= 1 && n <= 9 && m >= 1 && m <= 9 ? ScoreGap[n][m] : 0; }
// m is a nation 1..9 that acts after n in this round's order.
inline bool ActsLater(int m, int n) {
    return m >= 1 && m <= 9 && m != n && TurnPositionOf(m) > TurnPositionOf(n);
}
inline bool IsHuman(int n) { return n >= 1 && n <= 9 && Nations[n].player_kind == kHuman; }

// Percent by level 0..5 and computer strength.
extern const int AggressionTable[6][3];
// The spreading step makes its onward moves while set.
extern int32_t SpreadOnward;
// The depth of the ship-borne search.
extern int32_t SeaSearchDepth;
