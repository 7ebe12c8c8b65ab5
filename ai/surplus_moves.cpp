/*
 * Finds other places for a computer nation's tokens that stand above a limit or would all die in a
 * conflict. ShipBorneMoves hands each such stack to PushSurplusOnward, which tries neighbours with
 * room, then ships through SeaSurplusMoves, then foreign territories, then longer chains by
 * calling itself. The remaining entry points are separate planning steps that send tokens to
 * neighbours, into contested territories or at lost ones. All of them work on the live board, so
 * amounts are read again just before each move, and the order of the steps changes what the later
 * ones find.
 */
#include "ai/surplus_moves.h"

#include <algorithm>
#include <functional>

#include "ai/ai_state.h"
#include "ai/attack_planning.h"
#include "ai/board_queries.h"
#include "ai/city_planning.h"
#include "ai/movement_planner.h"
#include "ai/neighbour_filters.h"
#include "ai/sea_routes.h"
#include "ai/spreading.h"
#include "ai/terrpref.h"
#include "ai/territory_analysis.h"
#include "ai/world_state.h"
#include "core/state/game_state.h"
#include "core/state/mapdata.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "phases/conflict.h"

int32_t CityRetakeTried = 0;

namespace {

// Caps what one ShipSurplus run loads along its whole pick-up route, not what it loads at each
// place.
constexpr int kCargoLimit = 5;

// Territories of a nation, at most its occupation list's length.
struct Territories {
    int count = 0;
    int list[kMaxTerrOccp];
    // There is no bounds check: both lists built with it take at most one entry per
    // occupation-list entry, so kMaxTerrOccp places are enough.
    void Add(int p) { list[count++] = p; }
    const int* begin() const { return list; }
    const int* end() const { return list + count; }
};

// The copy lets callers loop while their own moves change the board, which is why they test each
// territory again when its turn comes. Stored entries count from 1, so 1 is taken off, and
// positions outside the land territories are dropped.
Territories HeldList(int n) {
    Territories out;
    const Nation& nat = Nations[n];
    for (int i = 0; i < nat.terr_occp_count && i < kMaxTerrOccp; ++i) {
        const int p = nat.terr_occp[i] - 1;
        if (p >= 0 && p < kTerritories) out.Add(p);
    }
    return out;
}

// A city planned by another nation at p does not count here, unlike with PlannedCityAt alone.
bool PlannedOwnCity(int p, int n) { return PlannedCityAt(p) && CityBuilt[p].owner == n; }

// The land neighbours of b (no open sea) that pass, sorted with flags.
template <typename Pass>
PositionList Neighbours(int b, int n, int flags, Pass&& pass) {
    PositionList l;
    NeighbourFilter(l, b, n, 11);
    PositionList out;
    for (int i = 0; i < l.count; ++i)
        if (pass(l.list[i])) out.Add(l.list[i]);
    SortCandidates(out, n, b, flags);
    return out;
}

// Room of n in territory g for a landing.
int Room(int g, int n) {
    // With a limit of 3 and 2 tokens the room is 1. A shared or foreign territory, or an empty one
    // with a city, gives 0.
    if (HeldAlone(g, n)) return std::max(0, PopulationLimit(g, n) - TokensOf(g, n));
    if (NationsAt(g) == 0 && !CityAt(g)) return PopulationLimit(g, n);
    return 0;
}

// Counts places, not legs: a route of three places takes two sailing steps.
int Places(const SeaRoute& r) {
    int k = 0;
    while (k < 6 && r.route[k] != kNoPlace) ++k;
    return k;
}

// Records the step in the plan and carries it out on the board together, so the next step starts
// from the ship's new place. Each call uses up one of the ship's moves, never going below 0.
void Sail(int n, int slot, int from, int to, int reason) {
    AddShipMove({static_cast<uint8_t>(from), static_cast<uint8_t>(to), 0, static_cast<int8_t>(slot), kShipSail,
                 static_cast<int8_t>(reason)});
    TerrAt(from).selected_ship[n - 1] = static_cast<uint8_t>(slot);
    MoveShip(from, to, n);
    if (Nations[n].ship_moves[slot] > 0) --Nations[n].ship_moves[slot];
}

// The tokens of n at g a ship may take there: those above the limit, or all of a doomed stack.
int Loadable(int g, int n) {
    if (PlannedCityAt(g) || UnmovedAt(g, n) <= 0) return 0;
    // With 5 tokens, a limit of 3 and 1 unmoved token, only 1 can be loaded although 2 are above
    // the limit.
    if (HeldAlone(g, n)) return std::max(0, std::min<int>(UnmovedAt(g, n), TokensOf(g, n) - PopulationLimit(g, n)));
    // A shared stack is taken only when the conflict would cost n every token there; a stack with
    // survivors stays to fight.
    if (NationsAt(g) >= 2 && WhatIfConflict(g, n, 0) == TokensOf(g, n)) return UnmovedAt(g, n);
    return 0;
}

// The score of a pick-up route above level 1.
int PickupScore(const SeaRoute& r, int n, int k) {
    int score = 0;
    for (int i = 0; i < Places(r); ++i) {
        const int g = TerritoryOfPosition[r.route[i]];
        if (PlannedCityAt(g) || UnmovedAt(g, n) <= 0) continue;
        if (HeldAlone(g, n) && TokensOf(g, n) > PopulationLimit(g, n))
            score += TokensOf(g, n) - PopulationLimit(g, n);
        else if (NationsAt(g) >= 2)
            score = k;
    }
    return score;
}

// The room of the route's territories, each counted once.
int DeliveryScore(const SeaRoute& r, int n) {
    int score = 0;
    // Several positions can belong to one territory, so the marks are kept by territory and its
    // room is not added twice.
    bool seen[kPositions] = {};
    for (int i = 0; i < Places(r); ++i) {
        const int g = TerritoryOfPosition[r.route[i]];
        if (seen[g]) continue;
        seen[g] = true;
        if (NationsAt(g) == 0 && CouldNotPopulate[n]) continue;
        score += Room(g, n);
    }
    return score;
}

// One ship's part of SeaSurplusMoves; the tokens it landed.
int ShipSurplus(int slot, int b, int n, int* k, int level) {
    Nation& nat = Nations[n];
    // Ships are stored as position plus 1, with 0 for no ship; the caller has already skipped the
    // zeros.
    const int q = nat.ship[slot] - 1;
    const int moves = nat.ship_moves[slot];
    SeaRoute pickup{};
    // Places stops at kNoPlace, so the fill makes the route one place long when the ship already
    // lies at b.
    std::fill(std::begin(pickup.route), std::end(pickup.route), kNoPlace);
    int steps = 0;
    if (q != b) {
        if (!SeaRouteWithin(q, b, n, moves)) return 0;
        BuildSeaRoutes(q, b, n, moves);
        if (SeaRouteCount <= 0) return 0;
        pickup = SeaRoutes[0];
        steps = Places(pickup) - 1;
    } else {
        pickup.route[0] = static_cast<uint8_t>(b);
    }
    // With 4 moves and a first route of three places, two legs are used and 2 moves remain for the
    // delivery.
    const int left = moves - steps;
    if (left <= 0) return 0;
    MarkSeaReachableAreas(q, n, left);
    SeaReachable[q] = 0;
    PositionList dests;
    for (int d = 0; d < kPositions; ++d) {
        if (!SeaReachable[d]) continue;
        const int g = TerritoryOfPosition[d];
        if ((HeldAlone(g, n) && TokensOf(g, n) < PopulationLimit(g, n)) ||
            (NationsAt(g) == 0 && !CityAt(g) && !CouldNotPopulate[n]))
            dests.Add(d);
    }
    if (dests.count == 0) return 0;
    // The order settles ties: a later route must beat the best capacity outright, so among equal
    // ones the route to the more valuable destination wins.
    std::stable_sort(dests.list, dests.list + dests.count,
                     [n](int a, int c) { return TerrValue[n][a] > TerrValue[n][c]; });
    // The offer only decides whether the trip is worth making. The amounts taken on board are
    // worked out place by place with Loadable.
    int offer;
    if (q == b || level == 1) {
        offer = NationsAt(b) == 1 ? TokensOf(b, n) - PopulationLimit(b, n) : *k;
    } else {
        int best = 0, chosen = -1;
        for (int i = 0; i < SeaRouteCount; ++i) {
            const int s = PickupScore(SeaRoutes[i], n, *k);
            if (s > best) {
                best = s;
                chosen = i;
            }
        }
        if (chosen < 0) return 0;
        // Kept as a copy, because the delivery search below refills SeaRoutes.
        pickup = SeaRoutes[chosen];
        offer = best;
    }
    if (offer <= 0) return 0;
    SeaRoute delivery{};
    int capacity = 0;
    for (int i = 0; i < dests.count; ++i) {
        // The delivery starts at b, where the pick-up ends, and may use only the moves left over.
        BuildSeaRoutes(b, dests.list[i], n, left);
        for (int r = 0; r < SeaRouteCount; ++r) {
            const int s = DeliveryScore(SeaRoutes[r], n);
            if (s > capacity) {
                capacity = s;
                delivery = SeaRoutes[r];
            }
        }
    }
    // Past this point delivery holds a real route, since it is set whenever capacity rises above
    // 0.
    if (capacity <= 0) return 0;
    int loaded = 0;
    const int places = Places(pickup);
    for (int i = 0; i < places; ++i) {
        const int place = pickup.route[i];
        const int g = TerritoryOfPosition[place];
        // With capacity 4, 3 tokens loaded and 2 loadable here, x is 1, so no more is taken than
        // the delivery route has room for.
        const int x = std::min({Loadable(g, n), capacity - loaded, kCargoLimit - loaded});
        if (x > 0) {
            RemoveTokens(g, n, 1, x);
            nat.ship_cargo[slot] = static_cast<uint8_t>(nat.ship_cargo[slot] + x);
            loaded += x;
            AddShipMove({static_cast<uint8_t>(place), 0, static_cast<int8_t>(x), static_cast<int8_t>(slot),
                         kShipEmbark, 43});
        }
        // The ship sails on even when nothing was loaded here, as later places on the route may
        // still have tokens.
        if (i + 1 < places) Sail(n, slot, place, pickup.route[i + 1], 43);
    }
    if (loaded == 0) return 0;
    int landed = 0;
    const int drops = Places(delivery);
    for (int i = 0; i < drops && loaded > 0; ++i) {
        const int place = delivery.route[i];
        // The room is read again at each stop, so tokens landed earlier on the route are already
        // counted.
        const int x = std::min(Room(TerritoryOfPosition[place], n), loaded);
        if (x > 0) {
            AddTokens(TerritoryOfPosition[place], n, x);
            nat.ship_cargo[slot] = static_cast<uint8_t>(nat.ship_cargo[slot] - x);
            AddShipMove({0, static_cast<uint8_t>(place), static_cast<int8_t>(x), static_cast<int8_t>(slot),
                         kShipDisembark, 44});
            loaded -= x;
            *k -= x;
            landed += x;
        }
        // An empty ship stops here and keeps its remaining moves.
        if (i + 1 < drops && loaded > 0) Sail(n, slot, place, delivery.route[i + 1], 44);
    }
    return landed;
}

// Tokens n and e would lose at g when n brings extra more.
void ConflictLosses(int g, int n, int e, int extra, int* lost_n, int* lost_e) {
    *lost_n = *lost_e = 0;
    // The trial tokens go onto the live record because the conflict is played from it; this copy
    // undoes them at the end.
    const TerrRecord record = TerrAt(g);
    TerrRecord& t = TerrAt(g);
    // NumTok is a signed byte, hence the upper bound of 127.
    const int tokens = std::clamp(t.NumTok[n - 1] + extra, 0, 127);
    // A nation not yet present must be entered as an occupant too, or the territory would still
    // count as held by one nation and no conflict would be played.
    if (tokens > 0 && t.OccpNat[n - 1] == 0) {
        ++t.NumOccupyingNations;
        t.OccpNat[n - 1] = static_cast<uint8_t>(n);
    }
    t.NumTok[n - 1] = static_cast<int8_t>(tokens);
    SilentConflictOutcome(g);
    *lost_n = UnitsLost[n];
    *lost_e = e >= 1 && e <= 13 ? UnitsLost[e] : 0;
    TerrAt(g) = record;
}

// Tries the attack with all surplus around g first, then sends only the tokens needed. Sources
// with a planned city are left out of both the total and the moves.
void AttackNeighbour(int g, int n) {
    const int e = FirstNationIn(g);
    PositionList sources;
    NeighbourFilter(sources, g, n, 17);
    int total = 0;
    PositionList crowded;
    for (int i = 0; i < sources.count; ++i)
        if (!PlannedCityAt(sources.list[i])) {
            crowded.Add(sources.list[i]);
            total += TokensOf(sources.list[i], n) - PopulationLimit(sources.list[i], n);
        }
    int lost_n = 0, lost_e = 0;
    ConflictLosses(g, n, e, total, &lost_n, &lost_e);
    // An attack is poor when nobody loses a token or when n loses more than e. Equal losses above
    // 0 are good enough.
    const bool poor = (lost_n == 0 && lost_e == 0) || lost_e < lost_n;
    const bool single = PopLimit(TerrFlag[g]) == 1;
    if (poor && !single) return;
    const int strength = ComputerStrength();
    // With strength 3 and ai_aggressive 0 the threshold is 70, so rolls from 0 to 69 go on;
    // ai_aggressive 1 raises it to 80. The roll's index depends on g, so asking again for the same
    // territory reads the same roll.
    if (PreRolledPercentile(3 + g % 4, n) >= 100 - 10 * strength + 10 * Nations[n].ai_aggressive) return;
    int need;
    // Where only one token can live, a poor exchange is still accepted with a single token,
    // provided n's turn position is not after e's.
    if (single && poor) {
        if (TurnPositionOf(n) > TurnPositionOf(e)) return;
        need = 1;
    } else {
        need = TokensOf(g, e) - MetalEdge(n, e);
        // Against 3 tokens with no metal edge, a total of 5 gives a need of 4, while a total of 3
        // leaves it at 3.
        if (need < total) ++need;
    }
    for (int i = 0; i < crowded.count && need > 0; ++i) {
        const int s = crowded.list[i];
        const int x = std::min({need, static_cast<int>(UnmovedAt(s, n)), TokensOf(s, n) - PopulationLimit(s, n)});
        if (x > 0 && PlanLandMove(s, g, n, x, 17)) need -= x;
    }
}

}  // namespace

// Ships are just one outlet: each surplus is offered to land neighbours first. A no_sea of 1 shuts
// out ships, and an allow_foreign of 1 opens other nations' territories.
void ShipBorneMoves(int n, int no_sea, int allow_foreign) {
    if (n < 1 || n > 9 || PlanningStepsOff(n)) return;
    for (const int p : HeldList(n)) {
        if (PlannedOwnCity(p, n) || UnmovedAt(p, n) <= 0) continue;
        int surplus;
        if (HeldAlone(p, n)) {
            surplus = TokensOf(p, n) - PopulationLimit(p, n);
        } else {
            const int lost = WhatIfConflict(p, n, 0);
            // A shared stack counts only if all of it would die and none of it has moved. Three
            // unmoved tokens that would all be lost give 3; if one would survive, the surplus is
            // 0.
            surplus = lost == TokensOf(p, n) && UnmovedAt(p, n) == TokensOf(p, n) ? lost : 0;
        }
        if (surplus <= 0) continue;
        PositionList visited;
        visited.Add(p);
        PushSurplusOnward(surplus, p, n, 0, visited, no_sea, allow_foreign);
    }
}

// Below the first level the k tokens are still in the caller's territory: b sends out its own
// unmoved tokens and the caller then refills it. If A has 2 too many, its full neighbour C sends 2
// to an empty D, and A then sends 2 to C. The result tells the caller how many it may send in
// after them.
int PushSurplusOnward(int k, int b, int n, int depth, const PositionList& visited, int no_sea, int allow_foreign) {
    if (depth >= SeaSearchDepth || k <= 0) return 0;
    const int level = depth + 1;
    const int reason = 6 + level;
    int placed = 0;
    // k and placed change only when the move was accepted, so a refused amount stays available for
    // the next neighbour.
    const auto move = [&](int to, int s, int why) {
        if (s > 0 && PlanLandMove(b, to, n, s, why)) {
            k -= s;
            placed += s;
        }
    };
    const PositionList room = Neighbours(b, n, 6, [&](int c) {
        return !visited.Contains(c) && ((HeldAlone(c, n) && TokensOf(c, n) < PopulationLimit(c, n)) ||
                                        (NationsAt(c) == 0 && !CityAt(c)));
    });
    for (int i = 0; i < room.count && k > 0; ++i) {
        const int c = room.list[i];
        move(c, std::min({k, PopulationLimit(c, n) - TokensOf(c, n), static_cast<int>(UnmovedAt(b, n))}), reason);
    }
    // The call lowers k itself by what it lands, so only placed needs adding to here.
    if (no_sea != 1 && k > 0 && IsCoastal(TerrFlag[b])) placed += SeaSurplusMoves(b, n, &k, level);
    if (allow_foreign == 1 && k > 0) {
        const PositionList foreign = Neighbours(b, n, 6, [&](int c) {
            return !visited.Contains(c) && NationsAt(c) == 1 && TokensOf(c, n) == 0 &&
                   TokensOf(c, FirstNationIn(c)) < PopLimit(TerrFlag[c]);
        });
        for (int i = 0; i < foreign.count && k > 0; ++i) {
            const int c = foreign.list[i];
            // Fills only the free places: with a land limit of 4 and 2 foreign tokens, at most 2
            // go in, so the arrival does not overfill the territory.
            const int s = std::min({k, PopLimit(TerrFlag[c]) - TokensOf(c, FirstNationIn(c)),
                                    static_cast<int>(UnmovedAt(b, n))});
            move(c, s, 34);
        }
    }
    if (k > 0) {
        const PositionList chain = Neighbours(b, n, 6, [&](int c) {
            if (visited.Contains(c)) return false;
            // The neighbour must have more unmoved tokens than its own surplus. With 4 tokens and
            // a limit of 3, 2 unmoved pass and 1 does not.
            if (HeldAlone(c, n)) return UnmovedAt(c, n) > TokensOf(c, n) - PopulationLimit(c, n);
            return NationsAt(c) >= 2 && TokensOf(c, n) > 0 && UnmovedAt(c, n) > 0;
        });
        // The siblings are added as well as the path so far, so no branch runs back or passes
        // through a neighbour this loop tries itself.
        PositionList extended = visited;
        for (int i = 0; i < chain.count; ++i) extended.Add(chain.list[i]);
        for (int i = 0; i < chain.count && k > 0; ++i) {
            const int c = chain.list[i];
            const int give = std::min({k, static_cast<int>(UnmovedAt(c, n)), PopulationLimit(c, n)});
            int onward = PushSurplusOnward(give, c, n, level, extended, no_sea, allow_foreign);
            const int now = TokensOf(c, n);
            // Here now is the count after c has sent its tokens on. With a land limit of 3, 2
            // tokens left and onward 2, the total of 4 is too many and onward drops to 1. A
            // reservation takes the place of the limit; a result of 0 or less means no move.
            if (now + onward > PopLimit(TerrFlag[c])) {
                if (TerrAt(c).ai_reserved_tokens > 0)
                    onward = TerrAt(c).ai_reserved_tokens - now;
                else if (HeldAlone(c, n))
                    onward = PopLimit(TerrFlag[c]) - now;
            }
            onward = std::min({onward, k, static_cast<int>(UnmovedAt(b, n))});
            move(c, onward, reason);
        }
    }
    return placed;
}

// Below level 1 the k tokens have not reached b yet, so they are put there for the search and
// taken off afterwards. With 3 tokens at b, a limit of 3 and k 2, the ships see 5 and take 2, and
// the removal leaves 1; the caller's move of 2 then brings b back to 3.
int SeaSurplusMoves(int b, int n, int* k, int level) {
    if (b < 0 || b >= kPositions || n < 1 || n > 9 || k == nullptr || *k <= 0) return 0;
    const int added = level > 1 ? *k : 0;
    if (added > 0) AddTokens(b, n, added);
    int landed = 0;
    for (int slot = 0; slot < 4 && *k > 0; ++slot)
        if (Nations[n].ship[slot] != 0) landed += ShipSurplus(slot, b, n, k, level);
    if (added > 0) RemoveTokens(b, n, 0, std::min(added, TokensOf(b, n)));
    return landed;
}

void SpreadFromHeldAreas(int n) {
    if (n < 1 || n > 9 || PlanningStepsOff(n)) return;
    for (const int a : HeldList(n)) {
        if (!HeldAlone(a, n) || UnmovedAt(a, n) <= 0 || PlannedCityAt(a)) continue;
        // Keeps 2 tokens at home, or fewer where the limit is lower: 3 tokens with a limit of 4
        // leave 1 to spread.
        const int surplus = TokensOf(a, n) - std::min(PopulationLimit(a, n), 2);
        if (surplus <= 0) continue;
        PositionList marked;
        NeighbourFilter(marked, a, n, 19);
        SortCandidates(marked, n, a, 0x12);
        if (marked.count == 0) continue;
        const int b = marked.list[0];
        const int s = std::min({surplus, static_cast<int>(UnmovedAt(a, n)), PopulationLimit(b, n) - TokensOf(b, n)});
        if (s > 0) PlanLandMove(a, b, n, s, 24);
    }
}

void AttackWithSurplus(int n) {
    if (n < 1 || n > 9 || PlanningStepsOff(n)) return;
    for (const int a : HeldList(n)) {
        if (!HeldAlone(a, n) || CityAt(a) || PlannedCityAt(a) || UnmovedAt(a, n) <= 0) continue;
        PositionList around;
        NeighbourFilter(around, a, n, 24);
        for (int i = 0; i < around.count; ++i) {
            // Tested before each target, because an attack draws on every crowded neighbour of the
            // target and may already have used up a's surplus.
            if (TokensOf(a, n) <= PopulationLimit(a, n) || UnmovedAt(a, n) <= 0) break;
            AttackNeighbour(around.list[i], n);
        }
    }
}

// Relies on the kAnShared flags that AnalyseAreas stored for n, so that must have run on the
// current board.
void ReinforceContested(int n) {
    if (n < 1 || n > 9 || PlanningStepsOff(n)) return;
    for (int p = 0; p < kTerritories; ++p) {
        if (!(TerrAnalysis[n][p] & kAnShared)) continue;
        const int tokens = TokensOf(p, n);
        const int l0 = WhatIfConflict(p, n, 0), l1 = WhatIfConflict(p, n, 1);
        const bool target = (TerrPlanFlags[n][p] & kPlanTarget) != 0;
        // A token goes in only where some of n's tokens survive anyway and one more does not raise
        // the loss. With 3 tokens, losing 2 now and 2 with help passes; losing 3 now does not.
        if (!(l0 < tokens && l0 >= l1 && tokens + 1 >= l1 && (IsSite(p) || target))) continue;
        PositionList from;
        NeighbourFilter(from, p, n, 10);
        SortCandidates(from, n, p, 1);
        int source = -1;
        for (int i = 0; i < from.count && source < 0; ++i)
            if (TokensOf(from.list[i], n) > PopulationLimit(from.list[i], n)) source = from.list[i];
        // Without a neighbour above its limit, one with an unmoved token is used instead.
        if (source < 0) {
            NeighbourFilter(from, p, n, 18);
            for (int i = 0; i < from.count && source < 0; ++i)
                if (UnmovedAt(from.list[i], n) > 0) source = from.list[i];
        }
        if (source >= 0) PlanLandMove(source, p, n, 1, 26);
    }
}

void AttackFromContested(int n) {
    if (n < 1 || n > 9 || PlanningStepsOff(n)) return;
    // All doomed stacks are found before any of them moves, so one stack's move cannot change the
    // verdict on another.
    Territories doomed;
    // RetakeLostAreas sets ai_attack_mark where it has planned an attack, and those tokens are
    // left in place.
    for (const int p : HeldList(n))
        if (NationsAt(p) >= 2 && TokensOf(p, n) > 0 && UnmovedAt(p, n) > 0 && TerrAt(p).ai_attack_mark == 0 &&
            WhatIfConflict(p, n, 0) == TokensOf(p, n))
            doomed.Add(p);
    for (const int p : doomed) {
        if (UnmovedAt(p, n) <= 0) continue;
        PositionList sites;
        NeighbourFilter(sites, p, n, 23);
        if (sites.count > 0) {
            PlanLandMove(p, sites.list[0], n, UnmovedAt(p, n), 41);
            continue;
        }
        bool handled = false;
        PositionList held;
        NeighbourFilter(held, p, n, 12);
        for (int i = 0; i < held.count && UnmovedAt(p, n) > 0; ++i) {
            const int c = held.list[i];
            if (NationsAt(c) != 2) continue;
            // The count is -1 where n should stay away, which the test for k > 0 filters out.
            const int k = std::min<int>(NeighbourAttackCount(c, n, 0), UnmovedAt(p, n));
            if (k > 0 && PlanLandMove(p, c, n, k, 41)) handled = true;
        }
        if (handled) continue;
        PositionList foreign;
        NeighbourFilter(foreign, p, n, 24);
        if (foreign.count > 0) PlanLandMove(p, foreign.list[0], n, UnmovedAt(p, n), 41);
    }
}

void RetakeLostAreas(int n, int mark) {
    if (n < 1 || n > 9 || PlanningStepsOff(n) || Nations[n].tokens_inplay < 14) return;
    PositionList lost;
    for (int p = 0; p < kTerritories; ++p)
        if (TerrAt(p).loss_mark[n - 1] == mark) lost.Add(p);
    SortCandidates(lost, n, -1, 5);
    for (int i = 0; i < lost.count; ++i) {
        const int p = lost.list[i];
        // -1 stands for no attempt and is kept for shared territories where n already has tokens
        // and for cities that do not qualify.
        int need = -1;
        bool city_try = false;
        if (CityAt(p)) {
            if (NationsAt(p) == 0 && CityBuilt[p].owner != n && !CityRetakeTried) {
                CityRetakeTried = 1;
                city_try = true;
                int enough = 0;
                need = CityAttackNeed(p, n, &enough);
            }
        } else if (NationsAt(p) < 2 || TokensOf(p, n) == 0) {
            need = NeighbourAttackCount(p, n, 4);
        }
        if (need == -1) continue;
        // The plan is made as a trial: a result of 0 keeps it, anything else drops it and frees
        // CityRetakeTried so that another empty city can be tried.
        BeginTrialSave(true, n);
        if (PlanCityAt(need, p, n, kPlanRetake, need) == 0) {
            KeepTrialSave();
            TerrAt(p).ai_attack_mark = static_cast<uint8_t>(std::clamp(TokensOf(p, n), 0, 255));
        } else {
            EndTrialSave();
            if (city_try) CityRetakeTried = 0;
        }
    }
}
