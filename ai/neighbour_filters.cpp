/*
 * Builds lists of positions around a place for nation n and answers small questions about them
 * from the board, the analysis flags and the territory values. A caller fills a PositionList with
 * NeighbourFilter, TargetNeighbours or SecondRing, then orders and trims it with
 * SortCandidateAreas. The judgements reuse the same parts: ReachableForCity and CanSpareToken take
 * their lists from NeighbourFilter, and TokensToHold works on what StrongestEnemyNear found.
 * CanSpareToken changes the board inside a trial save and puts it back, while the moves
 * TopUpThreatenedNeighbours plans stay in the plan.
 */
#include "ai/neighbour_filters.h"

#include <algorithm>

#include "ai/ai_state.h"
#include "ai/board_queries.h"
#include "ai/score_gap.h"
#include "ai/sea_routes.h"
#include "ai/small_sort.h"
#include "ai/spreading.h"
#include "ai/territory_analysis.h"
#include "ai/world_state.h"
#include "core/state/game_state.h"
#include "core/state/mapdata.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "phases/conflict.h"
#include "phases/movement.h"

int32_t SpreadFull = 1;
int32_t InSpareTest = 0;
// Set by SortCandidateAreas when flag 0x20 removes an entry. Nothing here clears it, so a caller
// that reads it has to reset it before sorting.
int32_t MarkedAreaDropped = 0;

namespace {

// The analysis covers territories only, so a position from kTerritories upwards reads as having no
// flags.
int Flags(int p, int n) { return p >= 0 && p < kTerritories && n >= 1 && n <= 9 ? TerrAnalysis[n][p] : 0; }
// Nation numbers start at 1 and the array at 0. Numbers up to 13 are accepted here, while the
// other readers stop at 9.
int Tokens(int p, int n) { return p >= 0 && p < kPositions && n >= 1 && n <= 13 ? TerrAt(p).NumTok[n - 1] : 0; }
bool Marked(int p, int n) { return n >= 1 && n <= 9 && p >= 0 && p < kPositions && AiTerritoryMarks[n - 1][p] != 0; }
int Value(int p, int n) { return n >= 1 && n <= 9 && p >= 0 && p < kPositions ? TerrValue[n][p] : 0; }
bool Target(int p, int n) {
    return n >= 1 && n <= 9 && p >= 0 && p < kPositions && (TerrPlanFlags[n][p] & kPlanTarget) != 0;
}
bool ActsEarlier(int m, int n) { return TurnPositionOf(m) < TurnPositionOf(n); }

// Keeps the entries that pass, in order.
template <typename Pass>
void Keep(PositionList& l, Pass pass) {
    // Compacts in place: kept never runs ahead of i, so no entry is overwritten before it is
    // tested.
    int kept = 0;
    for (int i = 0; i < l.count; ++i)
        if (pass(l.list[i])) l.list[kept++] = l.list[i];
    l.count = kept;
}
// Those that pass first, each part in its order.
template <typename Pass>
void First(PositionList& l, Pass pass) {
    // The failing entries wait here and are appended behind the passing ones. With 7 and 2
    // passing, the list 4, 7, 9, 2 becomes 7, 2, 4, 9.
    int rest[kPositions];
    int kept = 0, others = 0;
    for (int i = 0; i < l.count; ++i) {
        const int p = l.list[i];
        if (pass(p))
            l.list[kept++] = p;
        else
            rest[others++] = p;
    }
    std::copy(rest, rest + others, l.list + kept);
}

// The second ring knows just these codes. With another one nothing passes, and SecondRing returns
// an empty list.
bool RingCode(int b, int n, int code) {
    switch (code) {
        case 0: return NationsAt(b) == 0 && !CityAt(b);
        case 9: return HeldAlone(b, n) && !PlannedCityAt(b);
        case 11: return true;
        case 20:
        case 23: return PassesFilter(b, n, code);
        default: return false;
    }
}

}  // namespace

namespace {

// The test of one neighbour; inlined with a constant code, only the reads the code needs are made.
[[gnu::always_inline]] inline bool Passes(int b, int n, int code) {
    switch (code) {
        case 0: return NationsAt(b) == 0 && !CityAt(b);
        // The comparison is strict: with a limit of 2, a neighbour holding 1 token passes and one
        // holding 2 does not.
        case 1: return HeldAlone(b, n) && Tokens(b, n) < LimitFor(b, n);
        case 2: return UnmovedAt(b, n) > 0;
        case 7: return HeldAlone(b, n) && !IsSite(b);
        case 8: return HeldAlone(b, n);
        case 9: return HeldAlone(b, n) && !PlannedCityAt(b);
        // HeldAlone is not asked for here, so unmoved tokens in a shared position count too.
        case 10: return UnmovedAt(b, n) > 0 && !PlannedCityAt(b);
        case 11: return true;
        case 12: return Tokens(b, n) > 0;
        case 15: return HeldAlone(b, n) && !IsCoastal(TerrFlag[b]) && !PlannedCityAt(b);
        case 17: return HeldAlone(b, n) && Tokens(b, n) > LimitFor(b, n);
        case 18: return (Flags(b, n) & 0x0080) != 0;
        case 19: return NationsAt(b) == 0 && !CityAt(b) && Marked(b, n);
        case 20: {
            // Either one of the two flag bits is enough; the test fails only when both are clear.
            if (!IsSite(b) || (Flags(b, n) & 0x0210) == 0) return false;
            const int other = OtherNationIn(b, n);
            return other != 0 && ActsEarlier(other, n);
        }
        case 21: return NationsAt(b) > 1 && Tokens(b, n) > 0;
        case 23:
            // One nation is present and n has no tokens, so FirstNationIn can only give a foreign
            // nation.
            return IsSite(b) && Tokens(b, n) == 0 && NationsAt(b) == 1 && (Flags(b, n) & 0x0210) != 0 &&
                   ActsEarlier(FirstNationIn(b), n);
        case 24: return NationsAt(b) == 1 && Tokens(b, n) == 0;
        default: return false;
    }
}

// Code is a template argument so that the switch in Passes is settled at compile time and the loop
// runs a single test.
template <int Code>
void FilterNeighbours(PositionList& out, int p, int n) {
    const int16_t* adj = LandAdj[p];
    const int count = AdjCount(adj);
    for (int i = 0; i < count; ++i) {
        const int b = AdjAt(adj, i);
        // Tokens never stand in an open sea, whatever the adjacency lists.
        if (b >= 0 && b < kPositions && !IsOpenSea(TerrFlag[b]) && Passes(b, n, Code)) out.Add(b);
    }
}

}  // namespace

bool PassesFilter(int b, int n, int code) { return Passes(b, n, code); }

void NeighbourFilter(PositionList& out, int p, int n, int code) {
    // The list is emptied before p is checked, so a bad position gives an empty list and not the
    // entries of an earlier call.
    out.count = 0;
    if (p < 0 || p >= kPositions) return;
    // Each code in Passes needs its line here as well; a code missing from this switch finds no
    // neighbours, even though PassesFilter accepts it.
    switch (code) {
        case 0: return FilterNeighbours<0>(out, p, n);
        case 1: return FilterNeighbours<1>(out, p, n);
        case 2: return FilterNeighbours<2>(out, p, n);
        case 7: return FilterNeighbours<7>(out, p, n);
        case 8: return FilterNeighbours<8>(out, p, n);
        case 9: return FilterNeighbours<9>(out, p, n);
        case 10: return FilterNeighbours<10>(out, p, n);
        case 11: return FilterNeighbours<11>(out, p, n);
        case 12: return FilterNeighbours<12>(out, p, n);
        case 15: return FilterNeighbours<15>(out, p, n);
        case 17: return FilterNeighbours<17>(out, p, n);
        case 18: return FilterNeighbours<18>(out, p, n);
        case 19: return FilterNeighbours<19>(out, p, n);
        case 20: return FilterNeighbours<20>(out, p, n);
        case 21: return FilterNeighbours<21>(out, p, n);
        case 23: return FilterNeighbours<23>(out, p, n);
        case 24: return FilterNeighbours<24>(out, p, n);
        default: return;  // no neighbour passes an unknown code
    }
}

void TargetNeighbours(PositionList& out, int p, int n, int code) {
    out.count = 0;
    // 22 is the one code this list answers to; with another code it stays empty.
    if (code != 22 || p < 0 || p >= kPositions || n < 1 || n > 9) return;
    const int16_t* adj = LandAdj[p];
    for (int i = 0; i < AdjCount(adj); ++i) {
        const int b = AdjAt(adj, i);
        if (b < 0 || b >= kPositions || NationsAt(b) != 1 || Tokens(b, n) > 0 || !Target(b, n)) continue;
        const int e = FirstNationIn(b);
        // Negative when e trails n, because ScoreGap[n][e] is the score of e less that of n.
        const int gap = e >= 1 && e <= 9 ? ScoreGap[n][e] : 0;
        const int human = e >= 1 && e <= 9 && Nations[e].player_kind == kHuman ? 2 : 1;
        // The lead of n over e, less an allowance that is halved against a human. At strength 1 a
        // lead of 60 gives 60 - 50 = 10 against a computer nation and 60 - 25 = 35 against a
        // human, so a trailing human is picked less often.
        const int lead_less = -gap - 200 / ((5 - ComputerStrength()) * human);
        // A nation level with n or ahead of it is added without a roll. For the others the roll is
        // chosen by b, so neighbours can get different rolls.
        if (gap >= 0 || lead_less < PreRolledPercentile(25 + b % 3, n)) out.Add(b);
    }
}

void SecondRing(int centre, PositionList& out, const PositionList& first, int n, int code) {
    out.count = 0;
    // Two-step moves exist only with Roadbuilding, so without it there is no second ring.
    if (!RoadbuildingInPlay) return;
    for (int i = 0; i < first.count; ++i) {
        const int f = first.list[i];
        // The first step must lead through n's own city, an empty position without a city, or one
        // n holds alone.
        const bool passable = (CityAt(f) && CityBuilt[f].owner == n) || (NationsAt(f) == 0 && !CityAt(f)) ||
                              HeldAlone(f, n);
        if (!passable) continue;
        const int16_t* adj = LandAdj[f];
        for (int k = 0; k < AdjCount(adj); ++k) {
            const int b = AdjAt(adj, k);
            // Several first steps can reach the same position. These checks list it once and keep
            // out the centre and whatever is already one step away.
            if (b < 0 || b >= kPositions || b == centre || first.Contains(b) || out.Contains(b)) continue;
            if (RingCode(b, n, code)) out.Add(b);
        }
    }
}

// The order of the steps matters: the list is sorted by value, and each later First step outranks
// the earlier ones, so 0x40 has the last word on the order. The list and its count are changed in
// place.
void SortCandidateAreas(int* count, int* list, int n, int reference, int flags) {
    if (count == nullptr || list == nullptr || *count <= 0) return;
    PositionList l;
    l.count = std::min(*count, kPositions);
    std::copy(list, list + l.count, l.list);
    // This runs before the stable sort, so it only decides between areas of equal value.
    if (flags & 0x80) First(l, [](int p) { return IsSite(p); });
    StableSortShort(l.list, l.list + l.count, [n](int a, int b) { return Value(a, n) > Value(b, n); });
    if (flags & 0x10) {
        // Cutting at the first negative value works because the list has just been sorted from
        // high to low; it must stay ahead of the steps that reorder.
        const int* cut = std::find_if(l.list, l.list + l.count, [n](int p) { return Value(p, n) < 0; });
        l.count = static_cast<int>(cut - l.list);
    }
    if (flags & 0x20) {
        const int before = l.count;
        Keep(l, [n](int p) { return !Marked(p, n); });
        if (l.count != before) MarkedAreaDropped = 1;
    }
    if (flags & 0x200) Keep(l, [](int p) { return !CityAt(p); });
    if (flags & 2) {
        const int limit = Value(reference, n);
        // Moves the areas worth no more than the reference to the front. With a reference of 60,
        // the values 90, 70, 60, 40 become 60, 40, 90, 70.
        First(l, [n, limit](int p) { return Value(p, n) <= limit; });
    }
    if (flags & 4) First(l, [n](int p) { return Target(p, n); });
    if (flags & 0x400) Keep(l, [n](int p) { return Value(p, n) > 105; });
    if (flags & 0x100) First(l, [](int p) { return CityAt(p); });
    if (flags & 0x40) First(l, [n](int p) { return (Flags(p, n) & 0x0400) != 0; });
    *count = l.count;
    std::copy(l.list, l.list + l.count, list);
}

int StrongestEnemyNear(int p, int n, int mode, int* enemy) {
    int best = 0, who = 0;
    if (p >= 0 && p < kPositions) {
        // The nations counted, fixed while the board is read (a conflict leaves the order alone).
        bool counted[9];
        const int own_place = TurnPositionOf(n);
        // In mode 1 only the nations that come after n in the turn order count.
        for (int m = 1; m <= 9; ++m) counted[m - 1] = m != n && (mode != 1 || TurnPositionOf(m) > own_place);
        const int16_t* adj = LandAdj[p];
        for (int i = 0; i < AdjCount(adj); ++i) {
            const int b = AdjAt(adj, i);
            if (b < 0 || b >= kPositions || NationsAt(b) == 0) continue;
            // Without two nations there is no conflict, and the tokens are read as they stand.
            ConflictOutcome after;
            // Points at the live board until a conflict is worked out. The outcome is declared
            // outside the branch so that the pointer stays valid for the loop below.
            const int8_t* tokens = TerrAt(b).NumTok;
            // Where nations share a territory, the tokens left after the conflict are counted, not
            // those that will be lost in it.
            if (b < kTerritories && NationsAt(b) > 1) {
                after = SilentConflictOutcome(b);
                tokens = after.tokens;
            } else if (b < kTerritories) {
                ClearUnitsLost();  // as the conflict that finds nothing to resolve
            }
            for (int m = 1; m <= 9; ++m) {
                if (!counted[m - 1]) continue;
                // On equal counts the nation found first stays the enemy.
                if (tokens[m - 1] > best) {
                    best = tokens[m - 1];
                    who = m;
                }
            }
        }
    }
    if (enemy != nullptr) *enemy = who;
    return best;
}

int TokensToHold(int enemy_tokens, int p, int n, int enemy) {
    if (enemy_tokens <= 0 || enemy < 1 || p < 0 || p >= kPositions) return 0;
    const int limit = PopLimit(TerrFlag[p]);
    const int b = limit == 1 ? 1 : limit - 1;
    // The enemy strength from which a single token no longer suffices. With a limit of 3 and no
    // Metalworking on either side it is 2 + 1 = 3; Metalworking held by n alone raises it to 4,
    // held by the enemy alone lowers it to 2.
    const int edge = b + (HasAdvance(n, kMetalworking) ? 1 : 0) - (HasAdvance(enemy, kMetalworking) ? 1 : 0) + 1;
    // A high roll settles for one token even against a strong enemy. At strength 2 this happens
    // from 75 upwards.
    if (enemy_tokens < edge || PreRolledPercentile(12 + p % 8, n) >= 95 - 10 * ComputerStrength()) return 1;
    return std::min(Tokens(p, n), LimitFor(p, n));
}

int ReachableForCity(int p, int n, int mode) {
    PositionList held;
    NeighbourFilter(held, p, n, 12);
    if (held.count > 0) return 1;
    if (mode == 1 || n < 1 || n > 9) return 0;
    const Nation& nat = Nations[n];
    // A ship slot holds the position plus one, with 0 for no ship, hence the test and the
    // subtraction.
    for (int s = 0; s < 4; ++s)
        if (nat.ship[s] != 0 && SeaRouteWithin(nat.ship[s] - 1, p, n, nat.ship_moves[s])) return 1;
    return 0;
}

// Tells whether a, once emptied, could be filled again from its neighbours. The tokens are taken
// off, spreading is tried from each neighbour with unmoved tokens until one succeeds, and
// everything is then put back. A call made while a test is running answers 0.
int CanSpareToken(int a, int n, int amount, int target) {
    if (InSpareTest || a < 0 || a >= kPositions || n < 1 || n > 9) return 0;
    InSpareTest = 1;
    // The refilling moves tokens only, through PlanLandMove: a trial save puts back the few
    // records it changes.
    BeginTrialSave();
    // The record must be noted before it is written to directly below, or the trial save could not
    // restore it.
    NoteTrialRecord(a);
    const int32_t moves = PlannedMoves.token_count;
    PositionList list;
    NeighbourFilter(list, a, n, 10);
    for (int i = 0; i < list.count; ++i)
        if (list.list[i] == target) {
            // Tokens from the position being helped must not count as the refill. A target of -1
            // matches nothing and leaves the list whole.
            std::copy(list.list + i + 1, list.list + list.count, list.list + i);
            --list.count;
            break;
        }
    TerrRecord& t = TerrAt(a);
    t.NumOccupyingNations = 0;
    t.OccpNat[n - 1] = 0;
    t.NumTok[n - 1] = 0;
    // The whole byte is kept, so a target mark that was already there survives the test.
    const uint8_t plan = TerrPlanFlags[n][a];
    TerrPlanFlags[n][a] |= kPlanTarget;
    SpreadFull = 0;
    bool refilled = false;
    for (int i = 0; i < list.count && !refilled; ++i)
        refilled = SpreadFrom(list.list[i], n) == 1 && Tokens(a, n) > 0;
    SpreadFull = 1;
    int answer = 0;
    if (refilled)
        answer = PreRolledPercentile(12 + a % 8, n) < 90 - 15 * ComputerStrength() ? Tokens(a, n) >= amount
                                                                                   : Tokens(a, n) > 0;
    TerrPlanFlags[n][a] = plan;
    // Drops the moves the trial spreading added to the end of the plan.
    PlannedMoves.token_count = moves;
    EndTrialSave();
    InSpareTest = 0;
    return answer;
}

int TopUpThreatenedNeighbours(int a, int n) {
    if (a < 0 || a >= kPositions || n < 1 || n > 9) return 0;
    // Only tokens above the population limit are given away: with 5 tokens and a limit of 3, at
    // most two neighbours get one each.
    int surplus = Tokens(a, n) - PopulationLimit(a, n);
    int moved = 0;
    const int16_t* adj = LandAdj[a];
    for (int i = 0; i < AdjCount(adj) && surplus > 0; ++i) {
        const int c = AdjAt(adj, i);
        if (c < 0 || c >= kPositions || UnmovedAt(a, n) <= 0) continue;
        const int f = Flags(c, n);
        // The neighbour must be exactly one token short of its limit, so a single move fills it.
        // The move is the last condition, so that surplus falls only when it was really planned.
        if ((f & 0x0020) && !(f & 0x0200) && LimitFor(c, n) == Tokens(c, n) + 1 &&
            PlanLandMove(a, c, n, 1, 23)) {
            --surplus;
            ++moved;
        }
    }
    return moved;
}
