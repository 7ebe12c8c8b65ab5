/*
 * Plans the moves by which a computer nation attacks and defends: against tokens held by one other
 * nation, against cities, in relief of its own cities and as small pushes over a border. The
 * larger plans are tried inside a trial save, where a result of 0 from the gathering step keeps
 * the moves and any other result ends the trial without keeping them. The draws made here are read
 * from the pre-rolled table by index.
 */
#include "ai/attack_planning.h"

#include <algorithm>
#include <vector>

#include "ai/board_queries.h"
#include "ai/city_planning.h"
#include "ai/movement_planner.h"
#include "ai/neighbour_filters.h"
#include "ai/score_gap.h"
#include "ai/sea_lift.h"
#include "ai/spreading.h"
#include "ai/threat.h"
#include "ai/world_state.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"

namespace {

// Marks a need not worked out yet; being so large, it sorts behind the needs already known.
constexpr int kNoNeedYet = 99999;

bool ActsEarlier(int m, int n) { return TurnPositionOf(m) < TurnPositionOf(n); }

void HostilityNote(int e) { AddTokenMove({kHostilityNote, static_cast<uint8_t>(e), 0, 0, kTokenStep}); }

struct Candidate {
    int p, need, enemy;
};

// The candidate of a site without a city that is attacked in the second pass.
bool SiteCandidate(int p, int n, int e, int range, int m, int* need) {
    const int tokens = TokensOf(p, e);
    const int limit = PopLimit(TerrFlag[p]);
    const bool earlier = ActsEarlier(e, n);
    const int treasury = Nations[e].treasury;
    if (Holds(e, kArchitecture)) {
        if (tokens <= limit || !earlier || tokens < 3 || range + m + 3 < tokens || tokens + treasury < 6) return false;
        *need = tokens - 1 - m;
        return true;
    }
    const bool n_earlier = ActsEarlier(n, e);
    // A smaller stack, or an enemy that acts later, still qualifies if the enemy is more than 300
    // ahead, has city targets and fills the territory to its limit with at least 4 tokens, while n
    // acts first and stands at level 3 or 4.
    if (tokens < 6 || !earlier) {
        const int epoch = ChartLevel(n, n);
        if (tokens < 4 || GapTo(n, e) <= 300 || (epoch != 3 && epoch != 4) || tokens < limit || !n_earlier ||
            e > 9 || CountCityTargets(e) <= 0)
            return false;
    }
    if (range + m + 6 < tokens) return false;
    // n acts first here, so tokens the enemy can still bring in are counted. With 6 tokens, 2
    // reinforcements and m 0, reach is 8 and need is 8 - 6 + 2 = 4.
    if (tokens > 3 && tokens >= limit && n_earlier) {
        PositionList held;
        NeighbourFilter(held, p, e, 12);
        const int reach = std::min(9, tokens + EnemyReinforcements(p, held, e, 1));
        *need = std::max(0, reach - 6) - m + 2;
    } else {
        *need = tokens - 4 - m;
    }
    return true;
}

bool DrawAllowsAttack(int p, int n, int e) {
    // A nation that is level or ahead may always be attacked. Against one behind, the draw has to
    // beat a bar that grows with n's lead: 300 ahead at strength 1 gives 100 / 4 = 25, or 100 / 8
    // = 12 when the enemy is human.
    if (GapTo(n, e) >= 0) return true;
    const int lead = -GapTo(n, e);
    const int scale = (5 - ComputerStrength()) * (IsHuman(e) ? 2 : 1);
    return PreRolledPercentile(9 + p % 4, n) > (lead - 200) / scale;
}

}  // namespace

int AttackCandidate(int p, int n, int range, int* need, int* enemy, int first_pass) {
    if (p < 0 || p >= kTerritories || n < 1 || n > 9 || NationsAt(p) != 1) return 0;
    const int e = FirstNationIn(p);
    if (e == 0 || e == n || (PlannedCityAt(p) && CityBuilt[p].owner == n)) return 0;
    if (Nations[e].cities_built >= 9) return 0;
    const int m = MetalEdge(n, e) > 0 ? 1 : 0;
    const int tokens = TokensOf(p, e);
    const bool earlier = ActsEarlier(e, n);
    int k = 0;
    // Off city sites, where a city stands and throughout the first pass, only large stacks count.
    // Other sites go to SiteCandidate.
    if (!IsSite(p) || first_pass == 1 || CityAt(p)) {
        if (Holds(e, kArchitecture)) {
            if (first_pass == 1 || tokens <= 5 || !earlier || range + m + 6 < tokens ||
                tokens + Nations[e].treasury <= 11)
                return 0;
            k = tokens - m - 4;
        } else {
            // Only a stack just over the threshold is taken: with range 1 and m 0, 12 or 13 tokens
            // qualify and need is 2 or 3.
            if (tokens < 12 || !earlier || range + m + 12 < tokens) return 0;
            k = tokens - 10 - m;
        }
    } else if (!SiteCandidate(p, n, e, range, m, &k)) {
        return 0;
    }
    // An attack brings at least one token.
    if (need != nullptr) *need = std::max(1, k);
    if (enemy != nullptr) *enemy = e;
    return 1;
}

void PlanAttacks(int n, int first_pass) {
    if (n < 1 || n > 9 || PlanningStepsOff(n)) return;
    const int strength = ComputerStrength();
    int range = 1;
    if (PreRolledPercentile(7, n) < 100 - 10 * strength) {
        range = 2;
        if (PreRolledPercentile(8, n) < 3 * strength) range = 3;
    }
    std::vector<Candidate> list;
    for (int p = 0; p < kTerritories; ++p) {
        int need = 0, e = 0;
        if (!TerrInPlay[p] || !AttackCandidate(p, n, range, &need, &e, first_pass)) continue;
        PositionList held;
        NeighbourFilter(held, p, n, 12);
        if (held.count > 0 || SeaReachableTarget(p, n) > 0) list.push_back({p, need, e});
    }
    if (list.empty() || PreRolledPercentile(9, n) < 2 * strength + 1) return;
    // Sorted by gap first, then split. Both steps are stable, so targets without a city site come
    // first, and within each half the enemy furthest ahead leads.
    std::stable_sort(list.begin(), list.end(),
                     [n](const Candidate& a, const Candidate& b) { return GapTo(n, a.enemy) > GapTo(n, b.enemy); });
    std::stable_partition(list.begin(), list.end(), [](const Candidate& c) { return !IsSite(c.p); });
    for (const Candidate& c : list) {
        if (!DrawAllowsAttack(c.p, n, c.enemy)) continue;
        BeginTrialSave(true);
        if (GatherTokens(c.need, c.p, n, {12, 13, 14}, kLiftAttack) == 0) {
            HostilityNote(OtherNationIn(c.p, n));
            KeepTrialSave();
            return;
        }
        EndTrialSave();
    }
}

void DefendCities(int n) {
    if (n < 1 || n > 9 || PlanningStepsOff(n)) return;
    for (int p = 0; p < kTerritories; ++p) {
        if (!CityAt(p) || CityBuilt[p].owner != n) continue;
        const int e = OtherNationIn(p, n);
        if (e == 0) continue;
        const int eng = (Holds(n, kEngineering) ? 1 : 0) - (Holds(e, kEngineering) ? 1 : 0);
        const int defence = eng > 0 ? 8 : (eng < 0 ? 6 : 7);
        const int m = MetalEdge(n, e) > 0 ? 1 : 0;
        // Nine enemy tokens against a defence of 7 ask for 9 - 7 + 2 = 4, or 3 when MetalEdge
        // favours n.
        const int need = TokensOf(p, e) - defence - m + 2;
        if (need <= 0) continue;
        BeginTrialSave(true);
        if (GatherTokens(need, p, n, {36, 37, 38}, kLiftDefence) == 0) {
            KeepTrialSave();
        } else {
            EndTrialSave();
        }
    }
}

int CityAttackNeed(int p, int n, int* enough) {
    const int o = p >= 0 && p < kPositions ? CityBuilt[p].owner : 0;
    const int d = (Holds(o, kEngineering) ? 1 : 0) - (Holds(n, kEngineering) ? 1 : 0) + 7;
    const int tokens = TokensOf(p, o);
    int need;
    if (o < 1 || o > 9 || ActsEarlier(o, n)) {
        need = tokens + d;
        if (enough != nullptr) *enough = need;
        return need;
    }
    // n acts first, so the need also covers what the owner could bring in, while enough is only d.
    // With 2 tokens, 3 more by land, 1 by sea and d 7, r becomes 3 and the need 2 + 3 + 7 = 12.
    if (enough != nullptr) *enough = d;
    PositionList held;
    NeighbourFilter(held, p, o, 12);
    const int sea = SeaReachableTarget(p, o);
    if (held.count == 0 && sea == 0) return tokens + d;
    int r = EnemyReinforcements(p, held, o, 0) + sea;
    if (!(Holds(o, kMetalworking) && !Holds(n, kMetalworking))) r -= 1;
    return tokens + r + d;
}

void PlanCityAttack(int n, int* planned) {
    if (n < 1 || n > 9 || PlanningStepsOff(n)) return;
    const Nation& nat = Nations[n];
    if (nat.cities_built >= 9) return;
    const int strength = ComputerStrength();
    int will = 15 - 5 * strength + (HasAdvance(n, kEngineering) ? 10 : 0);
    // Tokens beyond half of TokensPerNation, less 6 for each one counted in planned, add 5 apiece
    // to will.
    const int s = nat.tokens_inplay - 6 * (planned != nullptr ? *planned : 0) - TokensPerNation / 2;
    if (s >= 1) will += 5 * s;
    if (nat.treasury >= 15 && nat.treasury <= 17) will += 20;
    int gap = -9999, rival = 0, square = 0;
    for (int j = 1; j <= 9; ++j) {
        if (Nations[j].player_kind == kNotInPlay) continue;
        if (ScoreGap[n][j] > gap) {
            gap = ScoreGap[n][j];
            rival = j;
        }
        square = std::max<int>(square, Nations[j].ast_square);
    }
    if (gap >= 1) will += (gap / 50) * 10 + 10;
    // will is scaled by the furthest square a nation in play has reached, up to 12: a will of 60
    // at square 6 gives 60 * 6 / 13 = 27, so a draw below 27 goes on to attack.
    const int threshold = will * std::min(square, 12) / 13;
    if (PreRolledPercentile(24, n) >= threshold) return;
    struct CityCandidate {
        int p, value, need, enough;
    };
    std::vector<CityCandidate> list;
    for (int p = 0; p < kTerritories; ++p) {
        if (!CityAt(p)) continue;
        const int o = CityBuilt[p].owner;
        if (o == n || o < 1 || o > 9) continue;
        if (!(NationsAt(p) == 0 || HeldAlone(p, o)) || ScoreGap[n][o] < -200 || !ReachableForCity(p, n, 0)) continue;
        CityCandidate c{p, AggressionTable[ChartLevel(o, o)][strength] * ScoreGap[n][o] / 100, kNoNeedYet, kNoNeedYet};
        // Only the rival with the widest gap has its need worked out before the sorting; the
        // others follow when their turn comes.
        if (o == rival) c.need = CityAttackNeed(p, n, &c.enough);
        list.push_back(c);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const CityCandidate& a, const CityCandidate& b) { return a.need < b.need; });
    // Being stable, this second sort makes value decide first and leaves need to break ties.
    std::stable_sort(list.begin(), list.end(),
                     [](const CityCandidate& a, const CityCandidate& b) { return a.value > b.value; });
    for (CityCandidate& c : list) {
        if (c.need == kNoNeedYet) c.need = CityAttackNeed(c.p, n, &c.enough);
        if (c.need == -1) continue;
        BeginTrialSave(true);
        if (PlanCityAt(c.need, c.p, n, kPlanCityAttack, c.enough) == 0) {
            KeepTrialSave();
            TerrAt(c.p).ai_attack_mark = static_cast<uint8_t>(std::clamp(TokensOf(c.p, n), 0, 255));
            return;
        }
        EndTrialSave();
    }
}

void PushIntoNeighbours(int n) {
    if (n < 1 || n > 9 || PlanningStepsOff(n)) return;
    if (Nations[n].tokens_inplay < 14 || CountSafeCitySites(n) >= 9) return;
    const Nation& nat = Nations[n];
    std::vector<int> held;
    // A copy, so planned moves cannot change the list being walked.
    for (int i = 0; i < nat.terr_occp_count && i < kMaxTerrOccp; ++i) held.push_back(nat.terr_occp[i] - 1);
    int draws = 0;
    for (const int a : held) {
        if (a < 0 || a >= kTerritories || PlannedCityAt(a)) continue;
        PositionList targets;
        NeighbourFilter(targets, a, n, 20);
        SortCandidates(targets, n, a, 0x201);
        for (int i = 0; i < targets.count; ++i) {
            const int b = targets.list[i];
            const int k = NeighbourAttackCount(b, n, 3);
            if (k < 1 || UnmovedAt(a, n) < k) continue;
            // The draws walk through entries 11 to 19 and then start over, so a decision depends
            // on how many came before it. At strength 2 a draw below 65 moves.
            const int draw = PreRolledPercentile(11 + draws % 9, n);
            ++draws;
            if (draw >= 95 - 15 * ComputerStrength()) continue;
            if (PlanLandMove(a, b, n, k, 25)) TerrAt(b).loss_mark[n - 1] = 0;
        }
    }
}
