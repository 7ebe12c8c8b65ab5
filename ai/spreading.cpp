/*
 * Plans where a nation's unmoved tokens go on land, and asks for more cities when tokens would be
 * left over. A spreading clears its per-position marks, then runs in rounds: it lists source
 * territories, sorts the candidates of each and hands out tokens in that order until the source
 * has none to spare. Marks and the draw count outlive the call, so replaying a spreading means
 * putting them back too. The replanning functions measure the spare tokens after a trial of
 * conflicts and population removal, then raise the target given to PlanCities.
 */
#include "ai/spreading.h"

#include <algorithm>
#include <cstring>

#include "ai/ai_state.h"
#include "ai/board_queries.h"
#include "ai/movement_planner.h"
#include "ai/neighbour_filters.h"
#include "ai/planner_steps.h"
#include "ai/score_gap.h"
#include "ai/terrpref.h"
#include "ai/territory_analysis.h"
#include "ai/world_state.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "phases/round_phases.h"

uint8_t NationSpread[14];
int32_t ExtraCityPlanned = 0;
// Runs on from one spreading to the next; OnwardDraw turns it into one of ten pre-rolled rows.
int32_t OnwardDraws = 0;

namespace {

// These three marks hold for one spreading across all its rounds; SpreadSurplusTokens clears them
// before the first.
uint8_t OnwardDone[kPositions];
uint8_t SpreadUrgent[kPositions];
uint8_t ToppedUp[kPositions];

// Nations count from 1 and columns from 0, so n must be at least 1 here.
int Tokens(int p, int n) { return TerrAt(p).NumTok[n - 1]; }
// Positions from kTerritories on have no analysis entry and read as 0, so every flag test on them
// fails.
uint16_t Flags(int p, int n) { return p < kTerritories ? TerrAnalysis[n][p] : 0; }
bool Target(int p, int n) { return (TerrPlanFlags[n][p] & kPlanTarget) != 0; }

void Candidates(PositionList& out, int a, int n, int flags) {
    NeighbourFilter(out, a, n, 0);
    PositionList targets;
    TargetNeighbours(targets, a, n, 22);
    for (int i = 0; i < targets.count; ++i) out.Add(targets.list[i]);
    SortCandidates(out, n, a, flags);
}

// The two values differ only in bit 0x400, added for a nation marked in CouldNotPopulate.
int CandidateFlags(int n) { return CouldNotPopulate[n] ? 0x436 : 0x36; }

bool AnyTarget(const PositionList& l, int n) {
    return std::any_of(l.list, l.list + l.count, [n](int p) { return Target(p, n); });
}

void MarkOnward(int a) {
    if (SpreadFull) OnwardDone[a] = 1;
}

// Moves s tokens from a into b for the spreading; false when nothing moved.
bool SpreadMove(int a, int b, int n, int s, int reason) {
    if (!PlanLandMove(a, b, n, s, reason)) return false;
    if (NationsAt(b) == 1) TerrAt(b).loss_mark[n - 1] = 0;
    return true;
}

// Tries attacks from a threatened territory before the ordinary spreading. With several candidates
// it goes ahead only if one is a target; shared neighbours are tried before enemy ones.
void OnwardSpread(int a, int n, int* avail, bool* moved, const PositionList& candidates) {
    if (*avail <= 0 || !(Flags(a, n) & kAnThreatened) || OnwardDone[a]) return;
    if (candidates.count > 1 && !AnyTarget(candidates, n)) return;
    PositionList around;
    NeighbourFilter(around, a, n, 11);
    SortCandidates(around, n, a, 1);
    for (const auto& [flag, reason] : {std::pair{kAnShared, 19}, std::pair{kAnEnemy, 21}}) {
        for (int i = 0; i < around.count && *avail > 0; ++i) {
            const int d = around.list[i];
            if (!(Flags(d, n) & flag)) continue;
            const int k = NeighbourAttackCount(d, n, 3);
            // WhatIfConflict comes last, so it runs only for attacks that already pass the count
            // and limit tests.
            if (k < 1 || UnmovedAt(a, n) < k || PopulationLimit(d, n) < k || WhatIfConflict(d, n, k) != 0) continue;
            const int draw = OnwardDraw(OnwardDraws, n);
            // A draw is used up even if the attack is then refused, so adding or moving a test
            // above this shifts the later draws. At strength 2, draws below 50 go ahead.
            ++OnwardDraws;
            if (draw >= 90 - 20 * ComputerStrength()) continue;
            if (!SpreadMove(a, d, n, k, reason)) continue;
            *avail -= k;
            MarkOnward(a);
            *moved = true;
        }
    }
}

// The tokens to move into candidate b, at most avail.
int SpreadAmount(int b, int n, int avail) {
    const int limit = PopulationLimit(b, n);
    if (Target(b, n) && NationsAt(b) == 1) return std::min(avail, limit);
    if (Target(b, n) && NationsAt(b) >= 2) {
        // Matches the tokens of the first nation there if it can. With 3 of them and 2 available,
        // both go when the limit is 5 or more; at limit 4 none go.
        const int t = Tokens(b, FirstNationIn(b));
        if (t <= avail) return t;
        return avail + t <= limit ? avail : 0;
    }
    if (Flags(b, n) & (kAnContestedEmpty | kAnThreatened | kAnRingThreatened)) {
        const int s = StrongestEnemyNear(b, n, 0, nullptr);
        return std::min({s == 0 ? 1 : s, limit, avail});
    }
    return 1;
}

// SpreadFrom, reporting whether a token moved.
int SpreadFromMoving(int a, int n, bool* moved) {
    // Returns 1 when the source had tokens to spare at the start, even if none moved; the moved
    // flag reports real movement, and the caller needs both to decide on another round.
    PositionList candidates;
    Candidates(candidates, a, n, CandidateFlags(n));
    if (candidates.count == 0) return 0;
    int avail = AvailableTokens(a, n);
    const int before = avail;
    const int answer = avail > 0 ? 1 : 0;
    if (SpreadOnward) OnwardSpread(a, n, &avail, moved, candidates);
    for (int i = 0; i < candidates.count && avail > 0; ++i) {
        const int b = candidates.list[i];
        const uint16_t f = Flags(b, n);
        // A safe candidate worth more than the source first triggers one top-up of threatened
        // neighbours. That candidate is skipped for this pass, and ToppedUp lets later ones be
        // filled normally.
        if (TerrValue[n][b] > TerrValue[n][a] && !ToppedUp[a] && (f & (kAnSafe | kAnEmptySafe))) {
            const int given = TopUpThreatenedNeighbours(a, n);
            if (given > 0) *moved = true;
            avail -= given;
            ToppedUp[a] = 1;
            continue;
        }
        // The unmoved count is read again because earlier moves and top-ups drew on the same
        // tokens.
        const int s = std::min(SpreadAmount(b, n, avail), UnmovedAt(a, n));
        if (s > 0 && SpreadMove(a, b, n, s, 5)) {
            avail -= s;
            *moved = true;
        }
    }
    if (avail != before) MarkOnward(a);
    return answer;
}

// The spare tokens of a replanning, after the second try when there are none; false when none.
bool ReplanSpare(int n, int planned, int* second_try) {
    // Two tokens are set aside per built or planned city, and four more: 30 predicted with 5 built
    // and 2 planned leaves 12.
    auto spare = [&] { return PredictedTokens(n) - 2 * Nations[n].cities_built - 2 * planned - 4; };
    int s = spare();
    // The caller's flag limits these extra moves to one try; they change the plan, so the spare
    // count is taken again.
    if (s < 1 && !*second_try) {
        *second_try = 1;
        ShipBorneMoves(n, 0, 1);
        AttackWithSurplus(n);
        s = spare();
    }
    if (s <= 0) return false;
    // The field is one byte, hence the cap at 255.
    Nations[n].ai_spare_tokens = static_cast<uint8_t>(std::min(s, 255));
    return true;
}

}  // namespace

int OnwardDraw(int k, int n) { return PreRolledPercentile(10 + k % 10, n); }

int PredictedTokens(int n) {
    BeginTrialSave();
    ResolveConflicts(0);
    RemoveSurplusPopulation(0);
    // The count must be read before the trial ends, while the conflicts and removals still show in
    // it.
    const int t = Nations[n].tokens_inplay;
    EndTrialSave();
    return t;
}

int AvailableTokens(int a, int n) {
    int avail = UnmovedAt(a, n);
    int enemy = 0;
    const int e = StrongestEnemyNear(a, n, 0, &enemy);
    const int keep = TokensToHold(e, a, n, enemy);
    const bool hold = (TerrPlanFlags[n][a] & kPlanHold) != 0;
    const bool all_unmoved = UnmovedAt(a, n) == Tokens(a, n);
    // Tokens are held back only while every token there is unmoved. With 5 unmoved and 2 to keep,
    // 3 are available; the result can be zero or less, which callers treat as none.
    if ((hold || (keep > 0 && !CanSpareToken(a, n, keep, -1))) && all_unmoved) avail -= keep;
    return avail;
}

int SpreadFrom(int a, int n) {
    bool moved = false;
    return SpreadFromMoving(a, n, &moved);
}

void ListSpreadSources(PositionList& out, int n, int mode, int flags) {
    out.count = 0;
    // The unmoved test below indexes by n - 1, so the range is checked first.
    if (mode == 3 && (n < 1 || n > 9)) return;
    for (int p = 0; p < kTerritories; ++p) {
        // Most territories hold no unmoved token of the nation: that test goes first.
        if (mode == 3 && TerrAt(p).unmoved[n - 1] <= 0) continue;
        if (!TerrInPlay[p] || PlannedCityAt(p)) continue;
        if (mode == 3) {
            // Mode 3 lists territories to spread from; mode 14 lists flagged city sites crowded
            // beyond their limit, with one extra token allowed for Agriculture.
            if (HeldAlone(p, n) || (NationsAt(p) >= 2 && Target(p, n))) out.Add(p);
        } else if (mode == 14) {
            const int extra = HasAdvance(n, kAgriculture) ? 1 : 0;
            if (IsSite(p) && (TerrFlag[p].map_flags & kMapAiFlag) && HeldAlone(p, n) &&
                Tokens(p, n) > PopLimit(TerrFlag[p]) + extra)
                out.Add(p);
        }
    }
    if (flags & 1)
        std::stable_sort(out.list, out.list + out.count,
                         [n](int a, int b) { return TerrValue[n][a] < TerrValue[n][b]; });
    // Runs after the value sort and is stable, so crowded territories lead and each group keeps
    // its value order.
    if (flags & 8)
        std::stable_partition(out.list, out.list + out.count,
                              [n](int p) { return Tokens(p, n) > PopulationLimit(p, n); });
}

// Moves to the front the threatened sources that pass the same candidate test as OnwardSpread, so
// they spend their tokens before others change the board.
void OrderSpreadSources(PositionList& sources, int n) {
    for (int i = 0; i < sources.count; ++i) {
        const int a = sources.list[i];
        if (!(Flags(a, n) & kAnThreatened) || OnwardDone[a]) continue;
        PositionList candidates;
        Candidates(candidates, a, n, 0x36);
        if (candidates.count == 0 || AvailableTokens(a, n) <= 0) continue;
        if (AnyTarget(candidates, n) || candidates.count <= 1) SpreadUrgent[a] = 1;
    }
    std::stable_partition(sources.list, sources.list + sources.count, [](int p) { return SpreadUrgent[p] != 0; });
}

void SaveSpreadMarks(SpreadMarks& out) {
    std::memcpy(out.onward_done, OnwardDone, sizeof OnwardDone);
    std::memcpy(out.urgent, SpreadUrgent, sizeof SpreadUrgent);
    std::memcpy(out.topped_up, ToppedUp, sizeof ToppedUp);
}

void RestoreSpreadMarks(const SpreadMarks& marks) {
    std::memcpy(OnwardDone, marks.onward_done, sizeof OnwardDone);
    std::memcpy(SpreadUrgent, marks.urgent, sizeof SpreadUrgent);
    std::memcpy(ToppedUp, marks.topped_up, sizeof ToppedUp);
}

void SpreadSurplusTokens(int n) {
    // This return leaves the marks of the previous spreading untouched.
    if (n < 1 || n > 9 || TerritoriesHoldAll(n)) return;
    std::memset(OnwardDone, 0, sizeof OnwardDone);
    std::memset(SpreadUrgent, 0, sizeof SpreadUrgent);
    std::memset(ToppedUp, 0, sizeof ToppedUp);
    // A round in which nothing moved is the last, so that spare tokens no neighbour takes do not
    // keep the spreading going.
    for (bool first = true, again = true; again; first = false) {
        again = false;
        PositionList sources;
        ListSpreadSources(sources, n, 3, 1);
        if (first && SpreadOnward) OrderSpreadSources(sources, n);
        bool moved = false;
        for (int i = 0; i < sources.count; ++i)
            if (SpreadFromMoving(sources.list[i], n, &moved) == 1) {
                NationSpread[n] = 1;
                again = true;
            }
        // Both are needed: a source with spare tokens and at least one real move.
        again = again && moved;
    }
    MarkPriorityAreas(n);
}

void ReplanCitiesIfShort(int targets, int* planned, int n, int* second_try) {
    // ReplanSpare comes last because it can plan moves and writes the spare count, even when no
    // crowded site is found afterwards.
    if (Nations[n].cities_built + *planned >= 9 || !ReplanSpare(n, *planned, second_try)) return;
    PositionList crowded;
    ListSpreadSources(crowded, n, 14, 0);
    if (crowded.count == 0) return;
    const int before = *planned;
    PlanCities(targets + 1, planned, n, 1);
    if (*planned > before) ExtraCityPlanned = 1;
}

void ReplanCitiesForSurplus(int targets, int* planned, int n, int* second_try) {
    if (Nations[n].tokens_inplay < 20 || SurplusOverLimits(n) <= 0 || Nations[n].cities_built + *planned > 8) return;
    if (!ReplanSpare(n, *planned, second_try)) return;
    // If the earlier replanning gained a city, the target goes up by two instead of one: 6 becomes
    // 8, not 7.
    PlanCities(targets + (ExtraCityPlanned ? 1 : 0) + 1, planned, n, 0);
}

int EnemyReinforcements(int p, const PositionList& neighbours, int e, int keep) {
    if (e < 1 || e > 13) return 0;
    PositionList ring;
    SecondRing(p, ring, neighbours, e, 11);
    int sum = 0;
    for (const PositionList* l : {&neighbours, static_cast<const PositionList*>(&ring)})
        for (int i = 0; i < l->count; ++i) {
            const int q = l->list[i];
            if (NationsAt(q) == 0) continue;
            // Tokens beyond keep count, but a city site with more than 4 of them adds nothing:
            // with keep 0, 3 on plain land and 6 on a site give 3.
            const int x = Tokens(q, e) - keep;
            if (x > 0 && !(IsSite(q) && x > 4)) sum += x;
        }
    return sum;
}

// Gives the tokens n must add to attack p, or -1 for no attack; callers must also expect other
// values below 1. On a tie the lowest-numbered enemy counts.
int NeighbourAttackCount(int p, int n, int mode) {
    int e = 0, t = 0;
    for (int m = 1; m <= 12; ++m)
        if (m != n && Tokens(p, m) > t) {
            t = Tokens(p, m);
            e = m;
        }
    if (e == 0) return NationsAt(p) == 0 ? 1 : -1;
    const int limit = PopLimit(TerrFlag[p]);
    const int base = limit - 1 == 0 ? 1 : limit - 1;
    // An enemy placed no earlier than n in the turn order can still respond, so mode 3 refuses;
    // other modes go on only for a nation in last place and add up to 2 reinforcements.
    if (e <= 9 && TurnPositionOf(e) >= TurnPositionOf(n)) {
        if (mode == 3 || !IsLastPlace(n)) return -1;
        PositionList held;
        NeighbourFilter(held, p, e, 12);
        t += std::min(2, EnemyReinforcements(p, held, e, 0));
    }
    const int metal = (e <= 13 && HasAdvance(e, kMetalworking) ? 1 : 0) - (HasAdvance(n, kMetalworking) ? 1 : 0);
    // With limit 3, 2 enemy tokens and none of its own, n needs 4; Metalworking held only by the
    // enemy makes it 5, only by n makes it 3.
    return t + base - Tokens(p, n) + metal;
}
