/*
 * Brings tokens to a territory t, over land from its neighbours first and by ship for what is
 * still missing. GatherTokens plans the land moves and calls SeaLiftTokens, which tries each
 * ship's lift on a saved board, restores the board and then carries out the resulting plans.
 * Routes are compared by RouteCargoCount, which takes tokens off the board, counts them and puts
 * them back. Its caches hold for one costing, so ClearCargoCaches has to run before each new set
 * of routes. BestCargoToward uses the same costing only to tell how much could arrive.
 */
#include "ai/sea_lift.h"

#include <algorithm>

#include "ai/board_queries.h"
#include "ai/movement_planner.h"
#include "ai/neighbour_filters.h"
#include "ai/sea_routes.h"
#include "ai/territory_analysis.h"
#include "ai/world_state.h"
#include "core/state/cmdline.h"
#include "core/state/game_state.h"
#include "core/state/mapdata.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"

// The tokens to leave in each territory, as worked out by CachedKeep; -1 when not yet known.
int16_t KeepCache[kPositions];
// Where RouteCargoCount keeps its saved copy of a territory's record, -1 when there is none. It
// has to be -1 throughout between two calls.
int16_t TerrSaveSlot[kPositions];

namespace {

// Per territory, -1 when unset: the tokens an earlier route of the same costing collected there.
int16_t PickupCache[kPositions];

constexpr int kCargoLimit = 5;
constexpr int kRoutePlaces = 6;

uint16_t Flags(int p, int n) { return p >= 0 && p < kTerritories && n >= 1 && n <= 9 ? TerrAnalysis[n][p] : 0; }

bool LandNeighbours(int a, int b) {
    return a >= 0 && a < kTerritories && b >= 0 && b < kTerritories && LandAdjMatrix[a][b] != 0;
}

int Places(const SeaRoute& r) {
    int k = 0;
    while (k < kRoutePlaces && r.route[k] != kNoPlace) ++k;
    return k;
}

// One round over the sources, a token from each that gives; the tokens moved.
template <typename Gives>
int OneRound(const PositionList& sources, int t, int n, int reason, int* missing, Gives gives) {
    // Taking one token from each source per round spreads the loss: with 3 missing and two
    // sources, the first gives 2 and the second 1. A refused move costs nothing.
    int moved = 0;
    for (int i = 0; i < sources.count && *missing > 0; ++i) {
        const int s = sources.list[i];
        if (!gives(s) || !PlanLandMove(s, t, n, 1, reason)) continue;
        --*missing;
        ++moved;
    }
    return moved;
}

struct LiftPlan {
    int ship = 0;
    // A copy, because SeaRoutes is built anew for the next ship.
    SeaRoute route{};
    int total = 0;
    int places = 0;
};

int LiftReason(LiftPurpose purpose) {
    switch (purpose) {
        case kLiftCity: return 4;
        case kLiftRetake: return 35;
        case kLiftCityAttack: return 40;
        case kLiftAttack: return 15;
        case kLiftDefence: return 39;
    }
    return 4;
}

void Sail(int n, int slot, int to) {
    Nation& nat = Nations[n];
    const int from = nat.ship[slot] - 1;
    // An empty slot gives a start of -1, and then nothing moves.
    if (from == to || from < 0) return;
    NoteTrialRecord(from);
    NoteTrialRecord(to);
    // MoveShip is told no slot, so the ship has to be selected first.
    TerrAt(from).selected_ship[n - 1] = static_cast<uint8_t>(slot);
    MoveShip(from, to, n);
    if (nat.ship_moves[slot] > 0) --nat.ship_moves[slot];
}

// Unmoved tokens of n carried from a territory to t, both records noted for the open trial.
void Carry(int from, int t, int n, int count) {
    NoteTrialRecord(from);
    NoteTrialRecord(t);
    MoveTokens(from, t, n, 1, count);
}

void Record(int area, int area2, int count, int slot, uint8_t kind, int reason) {
    AddShipMove({static_cast<uint8_t>(area), static_cast<uint8_t>(area2), static_cast<int8_t>(count),
                 static_cast<int8_t>(slot), kind, static_cast<int8_t>(reason)});
}

// The ship in slot lifts its need straight from its own territory.
bool LiftsFromHome(int n, int slot, int t, int need) {
    const int q = Nations[n].ship[slot] - 1;
    const int home = TerritoryOfPosition[q];
    // One token more than needed must be unmoved, so that one stays behind: a need of 3 asks for
    // 4. A neighbour by land is ruled out because its tokens can walk.
    return UnmovedAt(home, n) >= need + 1 && !LandNeighbours(home, t) && !PlannedCityAt(home) && q != t;
}

// The plan of one ship, applied to the board at once; false when the ship brings nothing.
bool PlanShipLift(int n, int slot, int t, int* need, LiftPlan* plan) {
    const Nation& nat = Nations[n];
    const int q = nat.ship[slot] - 1;
    const int moves = nat.ship_moves[slot];
    plan->ship = slot;
    BuildSeaRoutes(q, t, n, moves);
    if (SeaRouteCount <= 0) return false;
    if (LiftsFromHome(n, slot, t, *need)) {
        // A direct lift from the ship's own territory; the board stays as it is.
        plan->route = SeaRoutes[0];
        // The pick-ups are cleared and the whole cargo is loaded at the first place. need is not
        // lowered here, so later ships still make plans, and SeaLiftTokens stops once nothing is
        // missing.
        std::fill(std::begin(plan->route.pickups), std::end(plan->route.pickups), 0);
        plan->route.pickups[0] = static_cast<int8_t>(std::min(*need, kCargoLimit));
        plan->total = plan->route.pickups[0];
        plan->places = Places(plan->route);
        return true;
    }
    ClearCargoCaches();
    for (int i = 0; i < SeaRouteCount; ++i)
        SeaRoutes[i].key = static_cast<uint8_t>(std::min(RouteCargoCount(i, t, n, *need, 0), *need));
    // Equal keys keep their route order, however many routes there are.
    std::stable_sort(SeaRoutes, SeaRoutes + SeaRouteCount,
                     [](const SeaRoute& a, const SeaRoute& b) { return a.key > b.key; });
    int h = 1;
    while (h < SeaRouteCount && SeaRoutes[h].slack == SeaRoutes[0].slack) ++h;
    // Picks by a stored roll among the leading routes whose slack equals that of the first. With
    // three such routes the divisor is 10000, so a roll of 25000 takes the third; the cap keeps
    // the highest rolls inside the list.
    const int index = std::min(PreRolled[6][n - 1] / (30000 / h), h - 1);
    const SeaRoute& chosen = SeaRoutes[index];
    // A route without cargo is not worth sailing.
    if (chosen.key == 0) return false;
    plan->route = chosen;
    plan->places = Places(chosen);
    for (int k = 0; k < plan->places; ++k) plan->total += std::max<int>(0, chosen.pickups[k]);
    *need -= plan->total;
    int left = plan->total;
    for (int k = 0; k < plan->places && left > 0; ++k) {
        const int x = std::min<int>(left, chosen.pickups[k]);
        if (x <= 0) continue;
        // The tokens are put down at t at once, so the next ship's plan no longer finds them at
        // their source.
        Carry(TerritoryOfPosition[chosen.route[k]], t, n, x);
        left -= x;
    }
    for (int k = 1; k < plan->places; ++k) Sail(n, slot, chosen.route[k]);
    return plan->total > 0;
}

void CarryOut(int n, int t, const LiftPlan& plan, int* missing, int reason) {
    const SeaRoute& r = plan.route;
    int left = plan.total;
    // Loading ends when the route comes to t itself, since the cargo is landed there.
    for (int k = 0; k < plan.places && r.route[k] != t; ++k) {
        const int place = r.route[k];
        const int x = std::min<int>(left, std::max<int>(0, r.pickups[k]));
        if (x > 0) {
            // The board gets the tokens at t immediately, while the list records the boarding,
            // sailing and landing that will bring them there.
            Carry(TerritoryOfPosition[place], t, n, x);
            *missing -= x;
            left -= x;
            Record(place, 0, x, plan.ship, kShipEmbark, reason);
        }
        if (k + 1 < plan.places) {
            // The sailing is recorded after the boarding at the same place, because
            // ExecuteShipMoves skips an entry whose ship has already left.
            Record(place, r.route[k + 1], 0, plan.ship, kShipSail, reason);
            Sail(n, plan.ship, r.route[k + 1]);
        }
    }
    Record(0, t, plan.total, plan.ship, kShipDisembarkAll, reason);
}

}  // namespace

void ClearCargoCaches() {
    std::fill(std::begin(KeepCache), std::end(KeepCache), -1);
    std::fill(std::begin(PickupCache), std::end(PickupCache), -1);
    std::fill(std::begin(TerrSaveSlot), std::end(TerrSaveSlot), -1);
}

int CachedKeep(int t, int n, int mode) {
    // The cache is kept by territory alone, so n and mode must stay the same until
    // ClearCargoCaches runs.
    if (KeepCache[t] == -1) {
        int enemy = 0;
        const int e = StrongestEnemyNear(t, n, mode, &enemy);
        KeepCache[t] = static_cast<int16_t>(TokensToHold(e, t, n, enemy));
    }
    return KeepCache[t];
}

// Returns how many of the k tokens could not be found. Sources give in order of how little it
// costs them: first those above their limit, then those that keep at least one token, then their
// last tokens, and finally the ships.
int GatherTokens(int k, int t, int n, GatherReasons reasons, LiftPurpose purpose) {
    int missing = k;
    if (missing <= 0) return 0;
    PositionList sources;
    NeighbourFilter(sources, t, n, 9);
    SortCandidates(sources, n, t, 1);
    for (int i = 0; i < sources.count && missing > 0; ++i) {
        const int s = sources.list[i];
        // With 3 missing, a source of 5 tokens, a limit of 3 and 4 of them unmoved gives 2, the
        // smallest of the three numbers.
        const int x = std::min({missing, TokensOf(s, n) - PopulationLimit(s, n), static_cast<int>(UnmovedAt(s, n))});
        if (x > 0 && PlanLandMove(s, t, n, x, reasons.above_limit)) missing -= x;
    }
    // A source needs two tokens to give one, so it is never emptied here. The rounds end early
    // when no source gives.
    for (int round = 0; round < 10 && missing > 0; ++round)
        if (OneRound(sources, t, n, reasons.rounds, &missing,
                     [n](int s) { return UnmovedAt(s, n) > 0 && TokensOf(s, n) >= 2; }) == 0)
            break;
    // In this case the sources give their last tokens even when the spare test says no.
    const bool open = !IsSite(t) && !Holds(OtherNationIn(t, n), kArchitecture);
    for (int round = 0; round < 10 && missing > 0; ++round) {
        const int moved = OneRound(sources, t, n, reasons.spare_rounds, &missing, [&](int s) {
            if (UnmovedAt(s, n) <= 0) return false;
            const int32_t real = RealMoveFlag;
            // The spare test only tries out spreading, so it must not run as part of a real plan.
            // The flag is put back before PlanLandMove is called.
            RealMoveFlag = 0;
            const bool spare = CanSpareToken(s, n, 1, t) != 0;
            RealMoveFlag = real;
            return spare || open;
        });
        if (moved == 0) break;
    }
    // Only a coastal territory can be reached by ship, and only the tokens that land moves did not
    // find are asked for.
    if (missing > 0 && IsCoastal(TerrFlag[t]) && ShipsEnabled) SeaLiftTokens(n, t, &missing, purpose);
    return missing;
}

void SeaLiftTokens(int n, int t, int* missing, LiftPurpose purpose) {
    if (n < 1 || n > 9 || missing == nullptr || *missing <= 0 || t < 0 || t >= kTerritories) return;
    const int reason = LiftReason(purpose);
    // need falls while the lifts are tried out, whereas missing falls only when a plan is carried
    // out.
    int need = *missing;
    LiftPlan plans[4];
    int planned = 0;
    // The board is saved before the first lift is tried: until then nothing has changed it, and
    // with no ship in reach there is nothing to put back. The plans add no moves to the lists.
    bool opened = false;
    for (int slot = 0; slot < 4 && need > 0; ++slot) {
        const Nation& nat = Nations[n];
        if (nat.ship[slot] == 0) continue;
        // Without spare tokens a route collects none: only a lift from the ship's own territory
        // can bring any.
        if (nat.ai_spare_tokens == 0 && !LiftsFromHome(n, slot, t, need)) continue;
        if (!SeaRouteWithin(nat.ship[slot] - 1, t, n, nat.ship_moves[slot])) continue;
        if (!opened) BeginTrialSave(true, n);
        opened = true;
        LiftPlan plan;
        if (PlanShipLift(n, slot, t, &need, &plan)) plans[planned++] = plan;
    }
    // The plans were applied to the board while they were made. It is restored here, so that
    // CarryOut can make the same changes for real.
    if (opened) EndTrialSave();
    // The shortest routes go first; equal ones keep the order of the ship slots.
    std::stable_sort(plans, plans + planned, [](const LiftPlan& a, const LiftPlan& b) { return a.places < b.places; });
    for (int i = 0; i < planned; ++i) {
        const LiftPlan& plan = plans[i];
        if (*missing <= 0) break;
        // The plan only holds while its ship still lies at the start of the route.
        if (Nations[n].ship[plan.ship] != plan.route.route[0] + 1) continue;
        CarryOut(n, t, plan, missing, reason);
    }
    // The plans can bring too much together: with 3 missing, a lift of 2 followed by a direct lift
    // of 3 leaves -2.
    if (*missing < 0) *missing = 0;
}

int RouteCargoCount(int route, int t, int n, int limit, int mode) {
    if (route < 0 || route >= SeaRouteCount || n < 1 || n > 9 || t < 0 || t >= kPositions) return 0;
    SeaRoute& r = SeaRoutes[route];
    // Taking tokens lowers the nation's spare count, so the nation is saved along with the
    // territories.
    const Nation saved_nation = Nations[n];
    // Each territory's record is saved once, before the first token is taken from it.
    TerrRecord saved[kPositions];
    int saved_at[kPositions];
    int saved_count = 0;
    const int target = TerritoryOfPosition[t];
    const auto take = [&](int g, int k, int* c) {
        // Only the first token taken from a territory saves its record; a later save would keep a
        // count that is already reduced.
        if (TerrSaveSlot[g] < 0) {
            TerrSaveSlot[g] = static_cast<int16_t>(saved_count);
            saved[saved_count] = TerrAt(g);
            saved_at[saved_count++] = g;
        }
        ++*c;
        ++r.pickups[k];
        --Nations[n].ai_spare_tokens;
        RemoveTokens(g, n, 1, 1);
    };
    const auto may_take = [&](int c) { return Nations[n].ai_spare_tokens > 0 && c < kCargoLimit && c < limit; };
    const auto usable = [&](int g) {
        // Tokens in the target itself or beside it by land need no ship, and a planned city keeps
        // its own.
        return UnmovedAt(g, n) > 0 && g != target && !PlannedCityAt(g) && !LandNeighbours(g, target);
    };
    std::fill(std::begin(r.pickups), std::end(r.pickups), 0);
    int c = 0;
    // The territories whose earlier pick-ups were counted, at most one a place.
    int counted[kRoutePlaces];
    int counted_count = 0;
    const int places = Places(r);
    for (int k = 0; k < places && c < kCargoLimit && c < limit; ++k) {
        const int g = TerritoryOfPosition[r.route[k]];
        if (PickupCache[g] == -1) {
            if (!usable(g) || Nations[n].ai_spare_tokens == 0) continue;
            int keep = CachedKeep(g, n, mode);
            // Where some tokens have already moved, those stay behind anyway, so only the unmoved
            // ones are held to keep. With 4 tokens, 2 of them unmoved and a keep of 0, both
            // unmoved ones may go.
            if (UnmovedAt(g, n) < TokensOf(g, n)) {
                while (UnmovedAt(g, n) > keep && may_take(c)) take(g, k, &c);
            } else {
                // With all tokens unmoved the territory would be emptied, so one stays unless the
                // analysis marks it kAnSafe: 4 tokens and a keep of 0 then give at most 3.
                if (keep == 0 && !(Flags(g, n) & kAnSafe)) keep = 1;
                while (TokensOf(g, n) > keep && may_take(c)) take(g, k, &c);
            }
        } else if (std::find(counted, counted + counted_count, g) == counted + counted_count) {
            // An earlier route has already costed this territory, so its result is used again
            // without touching the board. A territory met at two places of the route counts once.
            for (int x = 0; x < PickupCache[g] && c < kCargoLimit; ++x) {
                ++c;
                ++r.pickups[k];
            }
            counted[counted_count++] = g;
        }
    }
    // A second pass for lone tokens, made only when the cargo has room and the first place was not
    // costed by an earlier route.
    if (c < limit && c < kCargoLimit && places > 0 && PickupCache[TerritoryOfPosition[r.route[0]]] == -1) {
        for (int k = 0; k < places && c < kCargoLimit && c < limit; ++k) {
            const int g = TerritoryOfPosition[r.route[k]];
            if (!usable(g) || TokensOf(g, n) != 1 || !may_take(c)) continue;
            // Giving up the last token needs the spare test or the kAnSafe mark; the target of -1
            // leaves all neighbours free to refill it.
            if (CanSpareToken(g, n, 1, -1) || (Flags(g, n) & kAnSafe)) take(g, k, &c);
        }
    }
    // The results are stored after both passes, because -1 is what tells them that a territory is
    // still new to this costing.
    for (int k = 0; k < places; ++k) {
        const int g = TerritoryOfPosition[r.route[k]];
        if (PickupCache[g] == -1) PickupCache[g] = r.pickups[k];
    }
    for (int i = 0; i < saved_count; ++i) {
        TerrAt(saved_at[i]) = saved[i];
        // Cleared so that the next route saves the record afresh and does not rely on a copy that
        // is gone.
        TerrSaveSlot[saved_at[i]] = -1;
    }
    Nations[n] = saved_nation;
    return c;
}

int BestCargoToward(int ship_pos, int moves, int p, int n) {
    if (ship_pos < 0 || ship_pos >= kPositions || !SeaRouteWithin(ship_pos, p, n, moves)) return 0;
    BuildSeaRoutes(ship_pos, p, n, moves);
    ClearCargoCaches();
    const int32_t real = RealMoveFlag;
    // The costing may run the spare test, which is only a trial, so the flag is down until all
    // routes are counted.
    RealMoveFlag = 0;
    int best = 0;
    // A limit of 999 is never reached, so the cargo limit and the spare tokens decide. Mode 1
    // weighs only the enemies who move after n.
    for (int i = 0; i < SeaRouteCount; ++i) best = std::max(best, RouteCargoCount(i, p, n, 999, 1));
    RealMoveFlag = real;
    return best;
}
