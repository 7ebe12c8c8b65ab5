#include "ai/sea_transport.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ai/board_queries.h"
#include "ai/movement_planner.h"
#include "ai/neighbour_filters.h"
#include "ai/sea_lift.h"
#include "ai/sea_routes.h"
#include "ai/small_sort.h"
#include "ai/world_state.h"
#include "core/state/game_state.h"
#include "core/state/utils.h"
#include "core/state/mapdata.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "phases/round_phases.h"

namespace {

constexpr int kRoutePlaces = 6;
constexpr int kShipCarries = 5;

int Tokens(int t, int n) { return TerrAt(t).NumTok[n - 1]; }
bool Planned(int t) { return PlannedCityAt(t); }
bool PlannedByNation(int t, int n) { return Planned(t) && CityBuilt[t].owner == n; }
bool AiFlagged(int t) { return (TerrFlag[t].map_flags & kMapAiFlag) != 0; }
int16_t ClampScore(long v) { return static_cast<int16_t>(std::clamp<long>(v, -32768, 32767)); }

// Whether two positions are land neighbours; a second coast stands for its territory, and the
// two coasts of one territory count as neighbours of each other.
bool LandNeighbours(int a, int b) {
    const int ta = TerritoryOfPosition[a], tb = TerritoryOfPosition[b];
    if (ta == tb) return true;
    return ta < kTerritories && tb < kTerritories && LandAdjMatrix[ta][tb] != 0;
}

// The ship in slot moves from one place of its route to the next, on the trial board.
void SailOneStep(int n, int slot, int from, int to) {
    Nation& nat = Nations[n];
    if (TerrAt(from).ships[n - 1] > 0) --TerrAt(from).ships[n - 1];
    ++TerrAt(to).ships[n - 1];
    TerrAt(to).selected_ship[n - 1] = static_cast<uint8_t>(slot);
    if (nat.ship_moves[slot] > 0) --nat.ship_moves[slot];
    nat.ship[slot] = static_cast<int16_t>(to + 1);
}

int Places(const SeaRoute& r, int steps) {
    int j = 0;
    while (j <= steps && j < kRoutePlaces && r.route[j] != kNoPlace) ++j;
    return j;
}

// The territory records one route trial changed, put back afterwards.
struct RouteTrial {
    struct Saved {
        int t;
        TerrRecord record;
    };
    std::vector<Saved> saved;
    void Save(int t) {
        if (TerrSaveSlot[t] >= 0) return;
        TerrSaveSlot[t] = static_cast<int16_t>(saved.size());
        saved.push_back({t, TerrAt(t)});
    }
    void Restore() {
        for (const Saved& s : saved) {
            TerrAt(s.t) = s.record;
            TerrSaveSlot[s.t] = -1;
        }
        saved.clear();
    }
};

// Tries route r on the board and scores it; the board is as before afterwards. An assault route
// counts in taken[t] the reinforcements it took from each territory.
void ScoreRoute(SeaRoute& route, int n, int mode, int steps, RouteTrial& trial, int (&taken)[kPositions]) {
    int surplus[kRoutePlaces] = {};
    bool contested[kRoutePlaces] = {}, priority[kRoutePlaces] = {}, landing[kRoutePlaces] = {};
    bool used[kPositions] = {};
    int available = 0, capacity = 0;
    const int places = Places(route, steps);
    for (int j = 0; j < places; ++j) {
        const int t = TerritoryOfPosition[route.route[j]];
        if (used[t]) continue;
        int keep = CachedKeep(t, n, 0);
        if (keep == 0 && !((TerrAnalysis[n][t] & 0x80) != 0 && !IsIsland(TerrFlag[t]))) keep = 1;
        const bool own_site = PlannedByNation(t, n);
        if (mode == kShipRouteAssault && own_site) {
            keep = 0;
            priority[j] = true;
        }
        if (!Planned(t) && Tokens(t, n) > LimitFor(t, n) && NationsAt(t) > 1) priority[j] = true;
        const int unmoved = UnmovedAt(t, n);
        if ((mode == kShipRouteAssault || !Planned(t)) && unmoved > keep) {
            const int s = mode == kShipRouteAssault && own_site ? TerrAt(t).ai_reinforcements : unmoved - keep;
            available += s;
            surplus[j] = s;
            used[t] = true;
            if (NationsAt(t) > 1) contested[j] = true;
        } else if (!IsOpenSea(TerrFlag[t]) && !CityAt(t) && NationsAt(t) == 0 && !landing[j] && available > 0) {
            landing[j] = true;
            used[t] = true;
            capacity += LimitFor(t, n);
        }
    }
    available = std::min(available, kShipCarries);
    int to_move = std::min(available, capacity);
    int to_land = to_move;
    std::fill(std::begin(route.pickups), std::end(route.pickups), 0);
    route.score = -300;
    if (available < 1) return;
    const Nation saved_nation = Nations[n];
    auto take = [&](int j, int t) {
        trial.Save(t);
        --route.pickups[j];
        --to_move;
        --surplus[j];
        RemoveTokens(t, n, 1, 1);
    };
    for (int j = 0; j < places; ++j)
        while (contested[j] && to_move > 0 && surplus[j] > 0) take(j, TerritoryOfPosition[route.route[j]]);
    for (int j = 0; j < places; ++j) {
        const int t = TerritoryOfPosition[route.route[j]];
        while (priority[j] && to_move > 0 && surplus[j] > 0 &&
               ((mode == kShipRouteOrdinary && UnmovedAt(t, n) > 0) ||
                (mode == kShipRouteAssault && TerrAt(t).ai_reinforcements > 0))) {
            take(j, t);
            if (mode == kShipRouteAssault) ++taken[t];
        }
    }
    for (int j = 0; j < places; ++j)
        while (to_move > 0 && surplus[j] > 0) take(j, TerritoryOfPosition[route.route[j]]);
    // The ship lands at a place only tokens it carries there: one more landed at j leaves one fewer
    // aboard at j and at every place after it, and none of them may be left with fewer than none.
    auto carried_from = [&](int j) {
        int aboard = 0, least = kShipCarries;
        for (int k = 0; k < places; ++k) {
            aboard -= route.pickups[k];
            if (k >= j) least = std::min(least, aboard);
        }
        return least;
    };
    while (to_land > 0) {
        const int before = to_land;
        for (int j = places - 1; j >= 0 && to_land > 0; --j) {
            const int t = TerritoryOfPosition[route.route[j]];
            if (!landing[j] || Tokens(t, n) >= LimitFor(t, n) || carried_from(j) < 1) continue;
            trial.Save(t);
            --to_land;
            ++route.pickups[j];
            AddTokens(t, n, 1);
        }
        if (to_land == before) break;
    }
    // Tokens no later place can take stay ashore: the last places that took some keep them.
    for (int j = places - 1; j >= 0; --j) {
        const int t = TerritoryOfPosition[route.route[j]];
        while (route.pickups[j] < 0 && carried_from(places - 1) > 0) {
            ++route.pickups[j];
            AddTokens(t, n, 1);
            ++TerrAt(t).unmoved[n - 1];
        }
    }
    route.score = ClampScore(EvaluatePosition(n));
    Nations[n] = saved_nation;
}

// The neighbours that feed an assault site: held by n alone, inland, not planned for a city.
PositionList AssaultFeeders(int t, int n) {
    PositionList list;
    NeighbourFilter(list, t, n, 15);
    SortCandidates(list, n, t, 1);
    return list;
}

// Up to left tokens move from the feeders into t; the number moved.
int FeedAssaultSite(int t, int n, int left) {
    const PositionList list = AssaultFeeders(t, n);
    int moved = 0;
    for (int round = 0; round < 10 && left > 0 && list.count > 0; ++round)
        for (int i = 0; i < list.count && left > 0; ++i) {
            const int c = list.list[i];
            if (UnmovedAt(c, n) > 0 && Tokens(c, n) >= 2 && PlanLandMove(c, t, n, 1, kReasonSeaAssault)) {
                --left;
                ++moved;
            }
        }
    return moved;
}

// What a territory adds to a route in the destination count, counted once a route: an empty one
// adds a landing (one without the computer players' mark or the nation's own mark counts), a held
// one or a city the nation's tokens there (none on a planned site).
struct PlaceWorth {
    bool empty;
    bool counts;
    int tokens;
};

struct RouteWorth {
    int landings = 0;
    int tokens = 0;
};

// The worth of each territory, found when first asked for, and the territories one count has
// met so far.
class PlaceWorths {
public:
    explicit PlaceWorths(int n) : n_(n) {}
    const PlaceWorth& Of(int t) {
        if (!known_[t]) {
            known_[t] = true;
            worth_[t].empty = NationsAt(t) == 0 && !CityAt(t);
            worth_[t].counts = !AiFlagged(t) && AiTerritoryMarks[n_ - 1][t] == 0;
            worth_[t].tokens = Planned(t) ? 0 : Tokens(t, n_);
        }
        return worth_[t];
    }
    void StartCount() { ++count_; }
    // True the first time t is met in the current count.
    bool Meet(int t) {
        if (met_[t] == count_) return false;
        met_[t] = count_;
        return true;
    }

private:
    int n_;
    bool known_[kPositions] = {};
    PlaceWorth worth_[kPositions];
    uint32_t met_[kPositions] = {};
    uint32_t count_ = 0;
};

// The worth of the places given, territories counted once, with the landings capped at the tokens.
RouteWorth WorthOfPlaces(const uint8_t* place, int places, PlaceWorths& worths) {
    RouteWorth w;
    worths.StartCount();
    for (int j = 0; j < places; ++j) {
        const int t = TerritoryOfPosition[place[j]];
        if (!worths.Meet(t)) continue;
        const PlaceWorth& p = worths.Of(t);
        if (p.empty)
            w.landings += p.counts ? 1 : 0;
        else
            w.tokens += std::max(0, p.tokens);
    }
    w.landings = std::min(w.landings, w.tokens);
    return w;
}

// Remembered destination choices. A choice reads only the ship's place, its points, the nation,
// which route table it sails by, the eight draws it may use and, of every position around the
// ship's routes, whether a nation is there, whether it holds a city or a planned site, the
// computer players' mark and the nation's own, whether it is a land neighbour of the ship's place,
// the nation's tokens there (which also decide the routes) and the nation's value of it. The
// whole of that is the key, kept with the answer.
constexpr int kDestinationHeader = 8 + 2 * 8;
constexpr int kDestinationKeyBytes = kDestinationHeader + 3 * kPositions;
constexpr int kDestinationSlots = 256;

struct DestinationKey {
    uint16_t length = 0;
    uint8_t bytes[kDestinationKeyBytes];
    bool operator==(const DestinationKey& o) const {
        return length == o.length && std::memcmp(bytes, o.bytes, length) == 0;
    }
};

struct RememberedDestination {
    bool used = false;
    int16_t answer = -1;
    DestinationKey key;
};

struct DestinationMemory {
    uint32_t generation = 0;
    std::vector<RememberedDestination> slots;
};
DestinationMemory g_destinations;

DestinationKey DestinationKeyOf(int from, int steps, int n) {
    DestinationKey k;
    uint8_t* b = k.bytes;
    const int32_t s = steps;
    std::memcpy(b, &s, 4);
    b[4] = static_cast<uint8_t>(from);
    b[5] = static_cast<uint8_t>(n);
    b[6] = HasAdvance(n, kAstronomy) ? 1 : 0;
    b[7] = 0;
    for (int r = 0; r < 8; ++r) std::memcpy(b + 8 + 2 * r, &PreRolled[12 + r][n], 2);
    b += kDestinationHeader;
    const int home = TerritoryOfPosition[from];
    const uint8_t* marks = AiTerritoryMarks[n - 1];
    const int8_t* value = TerrValue[n];
    const std::vector<uint8_t>& around = PositionsAroundRoutesFrom(from, n);
    for (const uint8_t p : around) {
        const TerrRecord& r = TerrAt(p);
        const int t = TerritoryOfPosition[p];
        const bool neighbour = t == home || (t < kTerritories && home < kTerritories && LandAdjMatrix[home][t] != 0);
        const uint8_t city = CityBuilt[p].flags;
        b[0] = static_cast<uint8_t>((r.NumOccupyingNations == 0 ? 1 : 0) | ((city & kCityPresent) != 0 ? 2 : 0) |
                                    ((city & kCityPlanned) != 0 ? 4 : 0) | (AiFlagged(p) ? 8 : 0) |
                                    (marks[p] == 0 ? 16 : 0) | (neighbour ? 32 : 0));
        b[1] = static_cast<uint8_t>(r.NumTok[n - 1]);
        b[2] = static_cast<uint8_t>(value[p]);
        b += 3;
    }
    k.length = static_cast<uint16_t>(b - k.bytes);
    return k;
}

RememberedDestination& DestinationSlot(const DestinationKey& key) {
    if (g_destinations.slots.empty() || g_destinations.generation != RouteTablesGeneration) {
        g_destinations.slots.assign(kDestinationSlots, RememberedDestination{});
        g_destinations.generation = RouteTablesGeneration;
    }
    return g_destinations.slots[static_cast<size_t>(HashKeyBytes(key.bytes, key.length) % kDestinationSlots)];
}

// The choice itself: the best destination among those the ship reaches, or -1.
int ChooseDestinationAmong(int from, int steps, int n) {
    int candidates[kPositions];
    int count = 0;
    for (int p = 0; p < kPositions; ++p) {
        const int t = TerritoryOfPosition[p];
        if (SeaReachable[p] == 1 && !LandNeighbours(from, p) && NationsAt(t) == 0 && !CityAt(t)) candidates[count++] = p;
    }
    if (count == 0) return -1;
    PlaceWorths worths(n);
    int best = 0, best_sum = 0, answer = -1, draws = 0;
    for (int c = 0; c < count; ++c) {
        const int d = candidates[c];
        BuildSeaRoutes(from, d, n, steps);
        int route_k = 0, route_sum = 0;
        for (int r = 0; r < SeaRouteCount; ++r) {
            const SeaRoute& route = SeaRoutes[r];
            const RouteWorth w = WorthOfPlaces(route.route, Places(route, steps), worths);
            if (w.landings > route_k || (w.landings == route_k && w.tokens > route_sum)) {
                route_k = w.landings;
                route_sum = w.tokens;
            }
        }
        if (route_k > best && TerrValue[n][d] > 0) {
            answer = d;
            best = route_k;
            best_sum = route_sum;
        } else if (route_k == best) {
            if (route_sum > best_sum) {
                answer = d;
                best_sum = route_sum;
            } else if (route_sum == best_sum && answer >= 0 && TerrValue[n][d] >= TerrValue[n][answer]) {
                const int draw = PreRolled[12 + draws % 8][n];
                ++draws;
                if (draw / 300 < 50) answer = d;
            }
        }
    }
    return best == 0 ? -1 : answer;
}

struct AssaultSite {
    int t;
    int32_t value;
};

}  // namespace

int FullShipAllowance(int n) { return HasAdvance(n, kClothmaking) ? 5 : 4; }

int PlanShipRoute(int n, int mode) {
    const int steps = FullShipAllowance(n);
    ClearCargoCaches();
    // Every trial puts the board back and plans no move; only the reinforcements the assault
    // trials took are taken off afterwards, all of them.
    RouteTrial trial;
    int taken[kPositions] = {};
    const int count = std::clamp<int>(SeaRouteCount, 0, kSeaRouteCapacity);
    for (int r = 0; r < count; ++r) {
        ScoreRoute(SeaRoutes[r], n, mode, steps, trial, taken);
        trial.Restore();
    }
    for (int t = 0; t < kPositions; ++t)
        if (taken[t] != 0) TerrAt(t).ai_reinforcements = static_cast<int16_t>(TerrAt(t).ai_reinforcements - taken[t]);
    StableSortShort(SeaRoutes, SeaRoutes + count, [](const SeaRoute& a, const SeaRoute& b) { return a.score > b.score; });
    if (count == 0) return -1;
    int b = 1;
    while (b < count && SeaRoutes[b].slack == SeaRoutes[0].slack && SeaRoutes[b].score == SeaRoutes[0].score) ++b;
    const int q = 30000 / std::min(b, 30000);
    const int v = PreRolled[1][n - 1] / q;
    const int index = v < b ? v : b - 1;
    return SeaRoutes[index].score >= 0 ? index : -1;
}

int ChooseShipDestination(int slot, int steps, int n) {
    const int from = Nations[n].ship[slot] - 1;
    if (from < 0 || from >= kPositions) return -1;
    MarkSeaReachableAreas(from, n, steps);
    SeaReachable[from] = 0;
    const DestinationKey key = DestinationKeyOf(from, steps, n);
    RememberedDestination& slot_memory = DestinationSlot(key);
    if (slot_memory.used && slot_memory.key == key) return slot_memory.answer;
    const int answer = ChooseDestinationAmong(from, steps, n);
    slot_memory.used = true;
    slot_memory.answer = static_cast<int16_t>(answer);
    slot_memory.key = key;
    return answer;
}

void ForgetShipDestinations() { g_destinations.slots.clear(); }

void AIMoveShips(int n, int mode) {
    if (n < 1 || n > 9 || CouldNotPopulate[n]) return;
    Nation& nat = Nations[n];
    const int steps = FullShipAllowance(n);
    for (int i = 0; i < nat.ships_inplay && i < kMaxShips; ++i) {
        if (nat.ship_moves[i] != steps) continue;
        const int from = nat.ship[i] - 1;
        const int dest = ChooseShipDestination(i, steps, n);
        int r = -1;
        if (dest > 0) {
            BuildSeaRoutes(from, dest, n, steps);
            r = PlanShipRoute(n, mode);
        }
        if (r < 0) continue;
        const SeaRoute route = SeaRoutes[r];
        const int8_t ship = static_cast<int8_t>(i);
        for (int j = 0; j < kRoutePlaces; ++j) {
            const int l = route.route[j];
            if (l == kNoPlace) continue;
            const int m = route.pickups[j];
            if (m < 0) {
                RemoveTokens(TerritoryOfPosition[l], n, 1, -m);
                AddShipMove({static_cast<uint8_t>(l), 0, static_cast<int8_t>(-m), ship, kShipEmbark, kReasonShipTransport});
            } else if (m > 0) {
                AddTokens(TerritoryOfPosition[l], n, m);
                AddShipMove({0, static_cast<uint8_t>(l), static_cast<int8_t>(m), ship, kShipDisembark, kReasonShipTransport});
            }
            if (j < kRoutePlaces - 1 && route.route[j + 1] != kNoPlace) {
                const int l2 = route.route[j + 1];
                AddShipMove({static_cast<uint8_t>(l), static_cast<uint8_t>(l2), 0, ship, kShipSail, kReasonShipTransport});
                SailOneStep(n, i, l, l2);
            }
        }
    }
}

void AISeaAssault(int n) {
    if (n < 1 || n > 9 || CouldNotPopulate[n]) return;
    PushWorldState();
    PushMoveLists();
    std::vector<AssaultSite> sites;
    for (int t = 1; t < kTerritories; ++t) {
        if (!TerrInPlay[t] || !IsCoastal(TerrFlag[t]) || !PlannedByNation(t, n)) continue;
        const int u = UnmovedAt(t, n);
        if (u <= 0) continue;
        const int moved = FeedAssaultSite(t, n, u);
        if (moved > 0) {
            sites.push_back({t, 0});
            TerrAt(t).ai_reinforcements = static_cast<int16_t>(moved);
        }
    }
    if (sites.empty()) {
        PopWorldState();
        PopMoveLists();
        AIMoveShips(n, kShipRouteOrdinary);
        return;
    }
    PushWorldState();
    PushMoveLists();
    AIMoveShips(n, kShipRouteAssault);
    bool left_over = false;
    for (AssaultSite& s : sites) {
        const int now = TerrAt(s.t).ai_reinforcements;
        if (now == 0) continue;
        s.value = TopWorldState().Terr[s.t + 1].ai_reinforcements - now;
        left_over = true;
    }
    if (!left_over) {
        for (int level = 0; level < 2; ++level) {
            DropWorldState();
            DropMoveLists();
        }
        return;
    }
    PopWorldState();
    PopMoveLists();
    PeekWorldState();
    PeekMoveLists();
    for (const AssaultSite& s : sites) {
        TerrAt(s.t).ai_reinforcements = static_cast<int16_t>(s.value);
        FeedAssaultSite(s.t, n, s.value);
    }
    AIMoveShips(n, kShipRouteAssault);
    DropWorldState();
    DropMoveLists();
}

void AIShipsPickUpTokens(int n) {
    if (n < 1 || n > 9) return;
    PushWorldState();
    ResolveConflicts(0);
    RemoveSurplusPopulation(0);
    Nation& nat = Nations[n];
    bool taken[kPositions] = {};
    for (int s = 0; s < nat.ships_inplay && s < kMaxShips; ++s)
        if (nat.ship[s] >= 1 && nat.ship[s] <= kPositions) taken[nat.ship[s] - 1] = true;
    for (int i = 0; i < nat.ships_inplay && i < kMaxShips; ++i) {
        if (nat.ship_moves[i] == 0) continue;
        const int from = nat.ship[i] - 1;
        if (from < 0 || from >= kPositions) continue;
        const int steps = nat.ship_moves[i];
        MarkSeaReachableAreas(from, n, steps);
        std::vector<int> candidates;
        for (int p = 0; p < kPositions; ++p) {
            const int t = TerritoryOfPosition[p];
            if (!taken[p] && SeaReachable[p] == 1 && TerrAt(t).OccpNat[n - 1] != 0 && !Planned(t)) candidates.push_back(p);
        }
        if (candidates.empty()) continue;
        std::stable_sort(candidates.begin(), candidates.end(), [n](int a, int b) {
            return Tokens(TerritoryOfPosition[a], n) > Tokens(TerritoryOfPosition[b], n);
        });
        const int target = candidates.front();
        taken[target] = true;
        BuildSeaRoutes(from, target, n, steps);
        if (SeaRouteCount <= 0) continue;
        const SeaRoute route = SeaRoutes[0];
        for (int j = 0; j < kRoutePlaces - 1; ++j) {
            const int l = route.route[j], l2 = route.route[j + 1];
            if (l == kNoPlace || l2 == kNoPlace) continue;
            AddShipMove({static_cast<uint8_t>(l), static_cast<uint8_t>(l2), 0, static_cast<int8_t>(i), kShipSail,
                         kReasonShipPickUp});
            SailOneStep(n, i, l, l2);
        }
    }
    PopWorldState();
}
