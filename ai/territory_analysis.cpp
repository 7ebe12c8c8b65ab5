/*
 * Rates territories and whole positions for a computer nation and answers what a conflict would
 * cost without leaving a trace on the board. AnalyseAreas stores flags by nation and territory,
 * and MarkIsolatedEnemyAreas reads them, so it must come after. WhatIfConflict puts trial tokens
 * on the live record, asks SilentConflictOutcome and puts the record back; that call plays the
 * conflict between a save and a restore, or takes a remembered answer. Losses come back through
 * the shared UnitsLost, which the next conflict question overwrites. EvaluatePosition turns
 * holdings and plans into one score.
 */
#include "ai/territory_analysis.h"

#include <algorithm>
#include <cstring>

#include "ai/ai_state.h"
#include "ai/board_queries.h"
#include "ai/neighbour_filters.h"
#include "ai/score_gap.h"
#include "ai/spreading.h"
#include "ai/world_state.h"
#include "core/state/exit.h"
#include "core/state/game_state.h"
#include "core/state/utils.h"
#include "core/state/mapdata.h"
#include "core/state/nation.h"
#include "core/state/terrflag.h"
#include "phases/conflict.h"
#include "phases/stock.h"

namespace {

int Tokens(int p, int n) { return TerrAt(p).NumTok[n - 1]; }

// Kinds of a neighbour of a position n holds alone.
bool Threatening(int b, int n) {
    // A territory with a city never counts as a threat, nor does one n shares only with
    // barbarians; one shared with any other nation does.
    if (NationsAt(b) == 0) return false;
    if (CityAt(b) || HeldAlone(b, n)) return false;
    if (NationsAt(b) == 2 && Tokens(b, n) > 0 && Tokens(b, kBarbarian) > 0) return false;
    return true;
}

bool AnyToken(const PositionList& l) {
    return std::any_of(l.list, l.list + l.count, [](int p) { return NationsAt(p) > 0; });
}

uint16_t EmptyFlags(int p, int n, const PositionList& adj, const PositionList& ring) {
    bool own = false, other = false, any = false;
    int best = 0, who = 0;
    for (int i = 0; i < adj.count; ++i) {
        const int b = adj.list[i];
        if (NationsAt(b) == 0) continue;
        any = true;
        if (HeldAlone(b, n))
            own = true;
        else if (OtherNationIn(b, n) != 0)
            other = true;
        // Finds the largest single stack next door among nations 1 to 9 other than n. Other tokens
        // can set other but leave who at 0.
        for (int m = 1; m <= 9; ++m)
            if (m != n && Tokens(b, m) > best) {
                best = Tokens(b, m);
                who = m;
            }
    }
    uint16_t f = 0;
    // Open means that no neighbour has tokens, or that others stand next door and n does not.
    if (!any || (other && !own)) f |= kAnEmptyOpen;
    const bool roads = HasAdvance(n, kRoadbuilding);
    bool ring_tokens = AnyToken(ring), ring_other = false;
    for (int i = 0; i < ring.count; ++i)
        if (NationsAt(ring.list[i]) > 0 && !HeldAlone(ring.list[i], n)) ring_other = true;
    // This flag and the next exclude each other and one of them is always set. Without
    // Roadbuilding it is this one, as the ring is then empty.
    if (!roads || !ring_tokens || ring_other) f |= kAnEmptyRing;
    if (roads && ring_tokens && !ring_other) f |= kAnEmptyRingOwn;
    if (own && !other) f |= kAnEmptySafe;
    if (own && other) {
        // With no nation from 1 to 9 behind the foreign tokens, the territory counts as safe.
        if (who == 0) {
            f |= kAnEmptySafe;
        } else {
            const int limit = PopLimit(TerrFlag[p]);
            // With a limit of 4 and Metalworking on neither side, base is 3 and edge 4, so a stack
            // of 4 next door makes it contested. Metalworking raises edge to 5 for n and lowers it
            // to 3 for the rival. A limit of 1 still gives a base of 1.
            const int base = limit - 1 == 0 ? 1 : limit - 1;
            const int edge =
                base + (HasAdvance(n, kMetalworking) ? 1 : 0) - (HasAdvance(who, kMetalworking) ? 1 : 0) + 1;
            if (best >= edge) f |= kAnContestedEmpty;
        }
    }
    return f;
}

bool EnemyKind(int p, int n) { return p < kTerritories && (TerrAnalysis[n][p] & (kAnEnemy | kAnShared)) != 0; }

// The land neighbours of s that are enemy holdings of e, counted up to two; *first the first of
// them. enemy[b] is the first other nation at an enemy holding b, -1 at every other territory.
int SameEnemyNeighbours(int s, int e, const int (&enemy)[kTerritories], int* first) {
    int found = 0;
    const int16_t* adj = LandAdj[s];
    const int count = AdjCount(adj);
    for (int i = 0; i < count && found < 2; ++i) {
        const int b = AdjAt(adj, i);
        if (b < 0 || b >= kTerritories || enemy[b] != e) continue;
        // When nothing matches, *first keeps the caller's value.
        if (found++ == 0) *first = b;
    }
    return found;
}

}  // namespace

// Works in two passes: the first sets each territory's own flags, and the second looks for
// isolated enemies, which needs the finished flags of the neighbours.
void AnalyseAreas(int n) {
    if (n < 1 || n > 9) return;
    std::memset(TerrAnalysis[n], 0, sizeof TerrAnalysis[n]);
    const bool roads = HasAdvance(n, kRoadbuilding);
    for (int p = 0; p < kTerritories; ++p) {
        const int nations = NationsAt(p);
        if (nations != 0 && (Tokens(p, n) <= 0 || nations > 1)) {
            // An enemy or shared holding: its neighbours are not read.
            TerrAnalysis[n][p] = Tokens(p, n) <= 0 ? kAnEnemy : kAnShared;
            continue;
        }
        PositionList adj, ring;
        NeighbourFilter(adj, p, n, 11);
        if (roads) SecondRing(p, ring, adj, n, 11);
        uint16_t f = 0;
        if (nations == 0) {
            f = EmptyFlags(p, n, adj, ring);
        } else {
            const bool near = std::any_of(adj.list, adj.list + adj.count, [n](int b) { return Threatening(b, n); });
            const bool far =
                roads && std::any_of(ring.list, ring.list + ring.count, [n](int b) { return Threatening(b, n); });
            f = near ? kAnThreatened : kAnSafe;
            if (far) f |= kAnRingThreatened;
            if (!far) f |= kAnRingSafe;
        }
        TerrAnalysis[n][p] = f;
    }
    int enemy[kTerritories];
    // Worked out once for every territory, because the second pass reads the same entries again
    // for each neighbour.
    for (int s = 0; s < kTerritories; ++s) enemy[s] = EnemyKind(s, n) ? OtherNationIn(s, n) : -1;
    for (int s = 0; s < kTerritories; ++s) {
        const int e = enemy[s];
        if (e < 0) continue;
        int near = -1;
        const int count = SameEnemyNeighbours(s, e, enemy, &near);
        bool isolated = count == 0;
        if (count == 1) {
            int back = -1;
            // A pair that touches only each other is isolated too. In a chain A-B-C of one enemy,
            // A's only neighbour B has two, so none of the three is flagged.
            isolated = SameEnemyNeighbours(near, e, enemy, &back) == 1 && back == s;
        }
        if (isolated) TerrAnalysis[n][s] |= kAnIsolatedEnemy;
    }
}

// Plays the conflict on the real board after saving what it may change. Only a true result leaves
// something to undo; EndSilentConflict must then follow with the same p, and must not follow
// false, since saved was not filled.
bool BeginSilentConflict(int p, SilentConflictSave& saved) {
    if (p < 0 || p >= kTerritories) return false;
    // Without two nations there is no conflict: the board stays as it is.
    if (NationsAt(p) <= 1) {
        ClearUnitsLost();
        return false;
    }
    saved.record = TerrAt(p);
    saved.present = 0;
    // Only nations with tokens here are copied; present records them as bits, nation 3 as bit 3,
    // so that the restore touches no others.
    for (int n = 1; n <= 11; ++n)
        if (saved.record.NumTok[n - 1] > 0) {
            saved.present = static_cast<uint16_t>(saved.present | 1u << n);
            saved.nations[n] = Nations[n];
        }
    ClearUnitsLost();
    const uint8_t stock = ConflictUpdatesStock;
    // Stock updates are switched off for the trial, and the earlier setting is put back rather
    // than a fixed 1.
    ConflictUpdatesStock = 0;
    if (NationsAt(p) > 1) ResolveTokenConflict(p + 1);
    ConflictUpdatesStock = stock;
    return true;
}

void EndSilentConflict(int p, const SilentConflictSave& saved) {
    for (int n = 1; n <= 11; ++n)
        if ((saved.present >> n) & 1u) Nations[n] = saved.nations[n];
    TerrAt(p) = saved.record;
}

#ifndef QUORVANE_CHECK_TRIALS
#define QUORVANE_CHECK_TRIALS false
#endif
// When true, each remembered outcome is played again and compared, and a difference stops the
// program.
bool CheckConflictOutcomes = QUORVANE_CHECK_TRIALS;

namespace {

// Holds everything a remembered outcome is matched by. If the conflict rules come to depend on
// anything else, it must be added here, or an old answer will be given for a changed board.
struct ConflictKey {
    int16_t position;
    uint16_t metalworking;  // bit n: nation n knows Metalworking
    uint8_t nations;
    uint8_t city;
    uint8_t limit;
    uint8_t occupying[13];
    int8_t tokens[13];
    uint8_t pad = 0;
};
// Keys are hashed and compared as raw bytes, so hidden padding would make equal keys differ. The
// fields before pad take 33 bytes, and pad brings them to an even 34.
static_assert(sizeof(ConflictKey) == 34, "a key has no padding bytes");

struct RememberedConflict {
    bool used = false;
    ConflictKey key;
    ConflictOutcome outcome;
    // Kept with the outcome because callers read UnitsLost after the call, and a remembered answer
    // has to fill it as well.
    int8_t units_lost[14];
};

// Must stay a power of two, as SlotOf masks with this number minus 1. Two keys with the same slot
// replace each other.
constexpr int kConflictSlots = 1024;
RememberedConflict g_conflicts[kConflictSlots];

ConflictOutcome OutcomeOf(const TerrRecord& t) {
    ConflictOutcome o;
    o.nations = t.NumOccupyingNations;
    std::copy(std::begin(t.OccpNat), std::end(t.OccpNat), o.occupying);
    std::copy(std::begin(t.NumTok), std::end(t.NumTok), o.tokens);
    return o;
}

ConflictOutcome ResolvedOutcome(int p) {
    SilentConflictSave saved;
    const bool resolved = BeginSilentConflict(p, saved);
    // Read before the restore, which would bring back the tokens from before the conflict.
    // UnitsLost is not restored and keeps the losses.
    const ConflictOutcome o = OutcomeOf(TerrAt(p));
    if (resolved) EndSilentConflict(p, saved);
    return o;
}

bool SameOutcome(const ConflictOutcome& a, const ConflictOutcome& b) {
    return a.nations == b.nations && std::equal(std::begin(a.occupying), std::end(a.occupying), b.occupying) &&
           std::equal(std::begin(a.tokens), std::end(a.tokens), b.tokens);
}

size_t SlotOf(const ConflictKey& k) {
    const uint64_t h = HashKeyBytes(&k, sizeof k);
    return static_cast<size_t>(h ^ (h >> 29)) & (kConflictSlots - 1);
}

}  // namespace

void ForgetConflictOutcomes() {
    for (RememberedConflict& r : g_conflicts) r.used = false;
}

ConflictOutcome SilentConflictOutcome(int p) {
    // With fewer than two nations the answer is the board as it stands with losses cleared, and no
    // slot is used up.
    if (p < 0 || p >= kTerritories || NationsAt(p) <= 1) return ResolvedOutcome(p);
    const TerrRecord& t = TerrAt(p);
    ConflictKey key;
    key.position = static_cast<int16_t>(p);
    key.metalworking = 0;
    for (int n = 1; n <= 11; ++n)
        if (HasAdvance(n, kMetalworking)) key.metalworking = static_cast<uint16_t>(key.metalworking | 1u << n);
    key.nations = t.NumOccupyingNations;
    key.city = CityStands(p) ? 1 : 0;
    key.limit = static_cast<uint8_t>(PopLimit(TerrFlag[p]));
    std::copy(std::begin(t.OccpNat), std::end(t.OccpNat), key.occupying);
    std::copy(std::begin(t.NumTok), std::end(t.NumTok), key.tokens);
    RememberedConflict& r = g_conflicts[SlotOf(key)];
    // The full key is compared, since different boards can share a slot.
    if (r.used && std::memcmp(&r.key, &key, sizeof key) == 0) {
        if (CheckConflictOutcomes) {
            const ConflictOutcome fresh = ResolvedOutcome(p);
            if (!SameOutcome(fresh, r.outcome) || std::memcmp(UnitsLost, r.units_lost, sizeof UnitsLost) != 0)
                FatalError("A remembered conflict outcome differs from the conflict.");
        }
        ClearUnitsLost();
        std::memcpy(UnitsLost, r.units_lost, sizeof UnitsLost);
        return r.outcome;
    }
    r.outcome = ResolvedOutcome(p);
    r.key = key;
    r.used = true;
    std::memcpy(r.units_lost, UnitsLost, sizeof UnitsLost);
    return r.outcome;
}

int WhatIfConflict(int p, int n, int extra, int* left) {
    // On a bad argument *left is not written, so the caller must give it a value beforehand.
    if (p < 0 || p >= kTerritories || n < 1 || n > 13) return 0;
    const TerrRecord record = TerrAt(p);
    TerrRecord& t = TerrAt(p);
    const int tokens = std::clamp(t.NumTok[n - 1] + extra, 0, 127);
    int lost = 0;
    // Lets the caller ask about a territory n has not entered yet: it becomes an occupant for the
    // trial only.
    if (tokens > 0 && t.OccpNat[n - 1] == 0) {
        ++t.NumOccupyingNations;
        t.OccpNat[n - 1] = static_cast<uint8_t>(n);
    }
    t.NumTok[n - 1] = static_cast<int8_t>(tokens);
    const ConflictOutcome after = SilentConflictOutcome(p);
    lost = UnitsLost[n];
    if (left != nullptr) *left = after.nations;
    TerrAt(p) = record;
    return lost;
}

int EvaluatePosition(int n) {
    if (n < 1 || n > 9) return 0;
    const Nation& nat = Nations[n];
    const int listed = std::min<int>(nat.terr_occp_count, kMaxTerrOccp);
    long v = 0, a = 0, planned = 0, sites = 0, over = 0, attacks = 0;
    for (int i = 0; i < listed; ++i) {
        const int p = nat.terr_occp[i] - 1;
        if (p < 0 || p >= kPositions) continue;
        // Divided for each territory before adding, so two values of 7 give 2, not 3.
        v += TerrValue[n][p] / 4;
        if (TerrFlag[p].map_flags & kMapAiFlag) ++a;
        if (PlannedCityAt(p)) {
            ++planned;
            sites += CitySiteValue[n][p];
        } else if (HeldAlone(p, n)) {
            over += std::max(0, Tokens(p, n) - LimitFor(p, n));
        }
    }
    for (int i = 0; i < PlannedMoves.token_count; ++i) {
        const TokenMove& m = PlannedMoves.token[i];
        // These entries are not moves: to holds the number of the nation the hostility is aimed
        // at.
        if (m.from != kHostilityNote) continue;
        const int target = m.to;
        const bool human = target >= 1 && target <= 9 && Nations[target].player_kind == kHuman;
        const int level = std::min(5, ChartLevel(target, n) + (human ? 1 : 0));
        const int gap = target >= 1 && target <= 9 ? ScoreGap[n][target] : 0;
        // The table entry is divided in whole numbers first, so one below 100 adds nothing. An
        // entry of 250 counts as 2: with a gap of 30 against a human, that adds 460.
        attacks += std::max(0, (gap + (human ? 200 : 50)) * (AggressionTable[level][ComputerStrength()] / 100));
    }
    const long c = nat.cities_built, t = listed;
    long score;
    // Territory counts for a quarter when the nation has run out of use for it. Two cities, five
    // territories and v 40 give 2540 normally but 1385 here, and tokens over the limit cost 300
    // each instead of 200.
    if (CouldNotPopulate[n] || NationSpread[n])
        score = 500 * c + 500 * planned + 100 * sites + (300 * t + v) / 4 - 300 * over - 200 * a + attacks;
    else
        score = 500 * c + 500 * planned + 100 * sites + 300 * t + v - 200 * over - 200 * a + attacks;
    // Only the top is capped; a poor position can score below 0.
    return static_cast<int>(std::min<long>(score, 32767));
}

// Sets the same mark 1 that RetakeLostAreas looks for, so isolated enemy territories worth more
// than 0 are attacked like lost ones, even if n never held them.
void MarkIsolatedEnemyAreas(int n) {
    if (n < 1 || n > 9) return;
    for (int p = 0; p < kTerritories; ++p)
        if ((TerrAnalysis[n][p] & kAnIsolatedEnemy) && TerrValue[n][p] > 0) TerrAt(p).loss_mark[n - 1] = 1;
}
