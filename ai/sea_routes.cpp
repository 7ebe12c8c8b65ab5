#include "ai/sea_routes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ai/small_sort.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/terrflag.h"

SeaRoute SeaRoutes[kSeaRouteCapacity];
int32_t SeaRouteCount = 0;
int32_t SeaReachable[kPositions];

namespace {
struct OpenSeaTable {
    uint8_t v[kPositions];
};
constexpr OpenSeaTable MakeOpenSeaTable() {
    constexpr uint8_t seas[8] = {17, 35, 51, 60, 77, 89, 125, 134};
    OpenSeaTable t{};
    for (uint8_t& v : t.v) v = 8;
    for (uint8_t i = 0; i < 8; ++i) t.v[seas[i]] = i;
    return t;
}
constexpr OpenSeaTable kOpenSeaTable = MakeOpenSeaTable();
}  // namespace

namespace {

constexpr int kPathPlaces = 4;

const uint8_t* PathRow(int32_t row) { return RoutePaths.data() + static_cast<size_t>(row) * kPathPlaces; }
bool PathRowValid(int32_t row) {
    return row >= 0 && (static_cast<size_t>(row) + 1) * kPathPlaces <= RoutePaths.size();
}

int Intermediates(int32_t row) {
    if (!PathRowValid(row)) return 0;
    const uint8_t* path = PathRow(row);
    int j = 0;
    while (j < kPathPlaces && path[j] != kNoPlace) ++j;
    return j;
}

// One entry naming a position: the entry, the position at its other end, whether the position is
// its lower end, and the intermediate places of its first path (kNoRoute without paths).
constexpr int8_t kNoRoute = 127;
struct Naming {
    uint16_t entry;
    uint8_t other;
    bool lower;
    int8_t first_length;
};

// The state of the route tables a derived table was made from: reloaded tables and a changed
// entry count make it stale.
struct TableStamp {
    uint32_t generation = 0;
    int32_t count = -1;
    // True, with the stamp renewed, when the table has changed since the last renewal.
    template <int Slots>
    bool Renew(const RouteTable<Slots>& table) {
        if (count == table.count && generation == RouteTablesGeneration) return false;
        count = table.count;
        generation = RouteTablesGeneration;
        return true;
    }
};

// The entries naming each position, in table order, and for each pair of positions lo-hi the
// place in the list of lo of the first entry naming lo as its lower end and hi as its other (-1
// without one).
template <int Slots>
struct EntriesByPosition {
    TableStamp stamp;
    std::vector<Naming> at[kPositions];
    int16_t first_lower[kPositions][kPositions];
    int8_t first_length[kPositions][kPositions];  // first_length of that entry, kNoRoute without one
};

template <int Slots>
const EntriesByPosition<Slots>& Namings(const RouteTable<Slots>& table) {
    static EntriesByPosition<Slots> cache;
    if (cache.stamp.Renew(table)) {
        for (auto& v : cache.at) v.clear();
        for (auto& row : cache.first_lower) std::fill(std::begin(row), std::end(row), int16_t{-1});
        for (auto& row : cache.first_length) std::fill(std::begin(row), std::end(row), kNoRoute);
        for (int i = 0; i < table.count && i < Slots; ++i) {
            const RouteTableEntry& e = table.entries[i];
            const int8_t length = e.path_count > 0 ? static_cast<int8_t>(Intermediates(e.first_path)) : kNoRoute;
            const uint16_t entry = static_cast<uint16_t>(i);
            if (e.from < kPositions) {
                std::vector<Naming>& list = cache.at[e.from];
                if (e.to < kPositions && cache.first_lower[e.from][e.to] < 0) {
                    cache.first_lower[e.from][e.to] = static_cast<int16_t>(list.size());
                    cache.first_length[e.from][e.to] = length;
                }
                list.push_back({entry, e.to, true, length});
            }
            if (e.to < kPositions && e.to != e.from) cache.at[e.to].push_back({entry, e.from, false, length});
        }
    }
    return cache;
}

template <int Slots>
const std::vector<Naming>& EntriesNaming(const RouteTable<Slots>& table, int from) {
    return Namings(table).at[from];
}

// The first entry lo-hi at or after start, in table order.
template <int Slots>
const Naming* FindNaming(const RouteTable<Slots>& table, int start, int lo, int hi) {
    if (start < 0 || lo < 0 || lo >= kPositions) return nullptr;
    const EntriesByPosition<Slots>& namings = Namings(table);
    const std::vector<Naming>& at = namings.at[lo];
    size_t from = 0;
    if (hi >= 0 && hi < kPositions) {
        const int first = namings.first_lower[lo][hi];
        if (first < 0) return nullptr;
        from = static_cast<size_t>(first);
    }
    for (size_t i = from; i < at.size(); ++i) {
        const Naming& m = at[i];
        if (m.lower && m.other == hi && m.entry >= start) return &m;
    }
    return nullptr;
}

template <int Slots>
const RouteTableEntry* FindEntry(const RouteTable<Slots>& table, int start, int lo, int hi) {
    const Naming* m = FindNaming(table, start, lo, hi);
    return m == nullptr ? nullptr : &table.entries[m->entry];
}

template <int Slots>
int TableWithin(const RouteTable<Slots>& table, int lo, int hi, int steps) {
    if (lo >= 0 && lo < kPositions && hi >= 0 && hi < kPositions) {
        const int length = Namings(table).first_length[lo][hi];
        return length != kNoRoute && length < steps ? 1 : 0;
    }
    const Naming* m = FindNaming(table, 0, lo, hi);
    return m != nullptr && m->first_length != kNoRoute && m->first_length < steps ? 1 : 0;
}

template <int Slots>
void MarkReachable(const RouteTable<Slots>& table, int from, int steps) {
    if (from < 0 || from >= kPositions) return;
    for (const Naming& m : EntriesNaming(table, from))
        if (m.other < kPositions && m.first_length != kNoRoute && m.first_length < steps) SeaReachable[m.other] = 1;
}

// Every position the route questions from one position read: the position, the other ends of the
// entries naming it, the places on their paths, and the territories of all these; in position
// order, listed when first asked for.
template <int Slots>
struct PositionsAround {
    TableStamp stamp;
    bool listed[kPositions] = {};
    std::vector<uint8_t> at[kPositions];
};

template <int Slots>
const std::vector<uint8_t>& PositionsAroundOf(const RouteTable<Slots>& table, int from) {
    static PositionsAround<Slots> cache;
    if (cache.stamp.Renew(table)) {
        for (auto& v : cache.at) v.clear();
        std::fill(std::begin(cache.listed), std::end(cache.listed), false);
    }
    if (!cache.listed[from]) {
        bool in[kPositions] = {};
        in[from] = true;
        for (const Naming& m : EntriesNaming(table, from)) {
            if (m.other < kPositions) in[m.other] = true;
            const RouteTableEntry& e = table.entries[m.entry];
            const int paths = std::min<int>(e.path_count, kSeaRouteCapacity);
            for (int k = 0; k < paths && PathRowValid(e.first_path + k); ++k) {
                const uint8_t* path = PathRow(e.first_path + k);
                for (int j = 0; j < kPathPlaces && path[j] != kNoPlace; ++j) in[path[j]] = true;
            }
        }
        for (int p = 0; p < kPositions; ++p)
            if (in[p] && TerritoryOfPosition[p] < kPositions) in[TerritoryOfPosition[p]] = true;
        for (int p = 0; p < kPositions; ++p)
            if (in[p]) cache.at[from].push_back(static_cast<uint8_t>(p));
        cache.listed[from] = true;
    }
    return cache.at[from];
}

// A place a route passes without asking: one holding the nation's tokens, or an open sea.
bool Passable(int d, int nation) { return kOpenSeaTable.v[d] != 8 || TerrAt(d).NumTok[nation - 1] > 0; }

// The leading entries of SeaRoutes that may differ from the blank pattern (every byte 0xFF); the
// ones behind them are blank. Callers write only below SeaRouteCount.
int g_routes_written = kSeaRouteCapacity;

void NoteRoutesWritten(int entries) { g_routes_written = std::clamp(std::max(g_routes_written, entries), 0, kSeaRouteCapacity); }

void FillRoutes() {
    NoteRoutesWritten(SeaRouteCount);
    std::memset(SeaRoutes, 0xFF, sizeof(SeaRoute) * static_cast<size_t>(g_routes_written));
    g_routes_written = 0;
}

// One scan over the entry's paths; blocked(d) decides a place without the nation's tokens.
template <typename Blocked>
void ScanPaths(const RouteTableEntry& e, int lo, int hi, int nation, int steps, Blocked blocked) {
    SeaRouteCount = 0;
    const int paths = std::min<int>(e.path_count, kSeaRouteCapacity);
    for (int k = 0; k < paths && SeaRouteCount < kSeaRouteCapacity; ++k) {
        const int32_t row = e.first_path + k;
        if (!PathRowValid(row)) break;
        const uint8_t* path = PathRow(row);
        SeaRoute& r = SeaRoutes[SeaRouteCount];
        r.route[0] = static_cast<uint8_t>(lo);
        bool clear = true;
        int j = 0;
        for (; j < kPathPlaces && path[j] != kNoPlace; ++j) {
            const int d = path[j];
            const bool stone = Passable(d, nation);
            if (stone || !blocked(d))
                r.route[1 + j] = static_cast<uint8_t>(d);
            else
                clear = false;
        }
        r.route[1 + j] = static_cast<uint8_t>(hi);
        if (j >= steps) return;
        if (clear) ++SeaRouteCount;
    }
}

// The number of releases after which the first path of the entry is clear, each blocking place
// released at its rank; past the paths a scan reads (the first longer than steps ends it) there is
// none, and a large number is returned.
int FirstClearingRelease(const RouteTableEntry& e, int nation, int steps, const int (&rank)[kPositions]) {
    int best = kPositions + 1;
    const int paths = std::min<int>(e.path_count, kSeaRouteCapacity);
    for (int k = 0; k < paths; ++k) {
        const int32_t row = e.first_path + k;
        if (!PathRowValid(row)) break;
        const uint8_t* path = PathRow(row);
        int needed = 0, j = 0;
        for (; j < kPathPlaces && path[j] != kNoPlace; ++j) {
            const int d = path[j];
            const bool stone = Passable(d, nation);
            if (!stone) needed = std::max(needed, rank[d]);
        }
        if (j >= steps) break;
        best = std::min(best, needed);
    }
    return best;
}

// The routes of one entry from the blank SeaRoutes: the scans, and when no path is clear the
// releases of the blocking places.
void ScanEntry(const RouteTableEntry* e, int lo, int hi, int nation, int steps) {
    int16_t blocking[kPositions] = {};
    ScanPaths(*e, lo, hi, nation, steps, [&](int d) {
        ++blocking[d];
        return true;
    });
    if (SeaRouteCount != 0) return;
    // No path is clear: the blocking places are released one at a time, the least blocking first
    // (the lower position on a tie), until some path is clear. The release that first clears a
    // path is found from the ranks of the places directly, and the paths scanned once after it.
    int order[kPositions];
    int releases = 0;
    for (int p = 0; p < kPositions; ++p)
        if (blocking[p] != 0) order[releases++] = p;
    if (releases == 0) return;
    StableSortShort(order, order + releases, [&](int a, int b) { return blocking[a] < blocking[b]; });
    int rank[kPositions] = {};
    for (int i = 0; i < releases; ++i) rank[order[i]] = i + 1;
    const int release_count = std::min(releases, FirstClearingRelease(*e, nation, steps, rank));
    for (int i = 0; i < release_count; ++i) blocking[order[i]] = 0;
    NoteRoutesWritten(1);
    FillRoutes();
    ScanPaths(*e, lo, hi, nation, steps, [&](int d) { return blocking[d] != 0; });
}

// Remembered answers of ScanEntry. An entry's routes depend only on the entry, the steps (a path
// has at most four intermediate places, so five steps and more read alike) and which places on
// its paths other than the open seas hold the nation's tokens; that last is a bit mask over the
// entry's places, listed once per entry. Entries with more than 32 such places, and answers of
// more than kRememberedRoutes routes, are not remembered.
constexpr int kRememberedRoutes = 10;
constexpr int kRememberSlots = 4096;
constexpr int kMaskPlaces = 32;

struct RememberedAnswer {
    uint64_t key = 0;  // 0: empty
    uint8_t count = 0;
    uint8_t route[kRememberedRoutes + 1][6];  // the routes and the entry behind them
};

// The places on an entry's paths other than the open seas, each once.
struct EntryPlaces {
    int32_t start = -1;  // into the pool; -1 not listed yet
    uint8_t count = 0;
};

template <int Slots>
struct RouteMemory {
    TableStamp stamp;
    std::vector<EntryPlaces> entries;
    std::vector<uint8_t> pool;
    std::vector<RememberedAnswer> answers;

    void Forget() {
        entries.clear();
        pool.clear();
        answers.clear();
        stamp = TableStamp{};
    }
    void Refresh(const RouteTable<Slots>& table) {
        if (!stamp.Renew(table)) return;
        entries.assign(Slots, EntryPlaces{});
        pool.clear();
        answers.assign(kRememberSlots, RememberedAnswer{});
    }
    const EntryPlaces& PlacesOf(const RouteTableEntry& e, int i) {
        EntryPlaces& ep = entries[static_cast<size_t>(i)];
        if (ep.start != -1) return ep;
        bool seen[kPositions] = {};
        ep.start = static_cast<int32_t>(pool.size());
        const int paths = std::min<int>(e.path_count, kSeaRouteCapacity);
        for (int k = 0; k < paths; ++k) {
            const int32_t row = e.first_path + k;
            if (!PathRowValid(row)) break;
            const uint8_t* path = PathRow(row);
            for (int j = 0; j < kPathPlaces && path[j] != kNoPlace; ++j) {
                const int d = path[j];
                if (seen[d] || kOpenSeaTable.v[d] != 8) continue;
                seen[d] = true;
                pool.push_back(static_cast<uint8_t>(d));
            }
        }
        ep.count = static_cast<uint8_t>(std::min<size_t>(pool.size() - static_cast<size_t>(ep.start), 255));
        return ep;
    }
};

RouteMemory<kCoastRouteSlots> g_coast_memory;
RouteMemory<kSeaRouteSlots> g_sea_memory;

template <int Slots>
RouteMemory<Slots>& MemoryOf() {
    if constexpr (Slots == kCoastRouteSlots)
        return g_coast_memory;
    else
        return g_sea_memory;
}

size_t SlotOf(uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return static_cast<size_t>(key & (kRememberSlots - 1));
}

template <int Slots>
void Collect(const RouteTable<Slots>& table, const int16_t* index, int lo, int hi, int nation, int steps,
             bool remember) {
    SeaRouteCount = 0;
    if (lo < 0 || lo >= kPositions || nation < 1 || nation > kEgypt) return;
    const RouteTableEntry* e = FindEntry(table, index[lo], lo, hi);
    if (e == nullptr) return;
    if (!remember) {
        ScanEntry(e, lo, hi, nation, steps);
        NoteRoutesWritten(SeaRouteCount + 1);
        return;
    }
    RouteMemory<Slots>& memory = MemoryOf<Slots>();
    memory.Refresh(table);
    const int entry = static_cast<int>(e - table.entries);
    const EntryPlaces& places = memory.PlacesOf(*e, entry);
    if (places.count > kMaskPlaces) {
        ScanEntry(e, lo, hi, nation, steps);
        NoteRoutesWritten(SeaRouteCount + 1);
        return;
    }
    uint32_t mask = 0;
    const uint8_t* place = memory.pool.data() + places.start;
    for (int i = 0; i < places.count; ++i)
        if (TerrAt(place[i]).NumTok[nation - 1] > 0) mask |= 1u << i;
    const uint64_t key = (uint64_t{1} << 63) | (static_cast<uint64_t>(entry) << 36) |
                         (static_cast<uint64_t>(std::clamp(steps, 0, kPathPlaces + 1)) << 32) | mask;
    RememberedAnswer& answer = memory.answers[SlotOf(key)];
    if (answer.key == key) {
        SeaRouteCount = answer.count;
        for (int i = 0; i <= answer.count; ++i) std::memcpy(SeaRoutes[i].route, answer.route[i], 6);
        NoteRoutesWritten(answer.count + 1);
        return;
    }
    ScanEntry(e, lo, hi, nation, steps);
    NoteRoutesWritten(SeaRouteCount + 1);
    if (SeaRouteCount > kRememberedRoutes) return;
    answer.key = key;
    answer.count = static_cast<uint8_t>(SeaRouteCount);
    for (int i = 0; i <= SeaRouteCount; ++i) std::memcpy(answer.route[i], SeaRoutes[i].route, 6);
}

bool UsesSeaTable(int nation) { return nation >= 1 && nation <= kEgypt && HasAdvance(nation, kAstronomy); }

}  // namespace


const uint8_t (&OpenSeaIndex)[kPositions] = kOpenSeaTable.v;

int CoastTableWithin(int lo, int hi, int steps) { return TableWithin(CoastRouteTable, lo, hi, steps); }
int SeaTableWithin(int lo, int hi, int steps) { return TableWithin(SeaRouteTable, lo, hi, steps); }

int SeaRouteWithin(int a, int b, int nation, int steps) {
    if (steps <= 0) return 0;
    const int lo = std::min(a, b), hi = std::max(a, b);
    return UsesSeaTable(nation) ? SeaTableWithin(lo, hi, steps) : CoastTableWithin(lo, hi, steps);
}

void MarkSeaReachableAreas(int from, int nation, int steps) {
    std::fill(std::begin(SeaReachable), std::end(SeaReachable), 0);
    if (UsesSeaTable(nation))
        MarkReachable(SeaRouteTable, from, steps);
    else
        MarkReachable(CoastRouteTable, from, steps);
}

void CollectCoastRoutes(int lo, int hi, int nation, int steps) {
    Collect(CoastRouteTable, CoastRouteIndex, lo, hi, nation, steps, false);
}
void CollectSeaRoutes(int lo, int hi, int nation, int steps) {
    Collect(SeaRouteTable, SeaRouteIndex, lo, hi, nation, steps, false);
}

const std::vector<uint8_t>& PositionsAroundRoutesFrom(int from, int nation) {
    static const std::vector<uint8_t> none;
    if (from < 0 || from >= kPositions) return none;
    return UsesSeaTable(nation) ? PositionsAroundOf(SeaRouteTable, from) : PositionsAroundOf(CoastRouteTable, from);
}

void ForgetSeaRoutes() {
    g_coast_memory.Forget();
    g_sea_memory.Forget();
    g_routes_written = kSeaRouteCapacity;
}

void BuildSeaRoutes(int a, int b, int nation, int steps) {
    if (steps <= 0) {
        SeaRouteCount = 0;
        return;
    }
    FillRoutes();
    const int lo = std::min(a, b), hi = std::max(a, b);
    if (UsesSeaTable(nation))
        Collect(SeaRouteTable, SeaRouteIndex, lo, hi, nation, steps, true);
    else
        Collect(CoastRouteTable, CoastRouteIndex, lo, hi, nation, steps, true);
    for (int i = 0; i < SeaRouteCount; ++i) {
        uint8_t* r = SeaRoutes[i].route;
        if (b < a) {
            std::reverse(r, r + 6);
            while (r[0] == kNoPlace && std::any_of(r + 1, r + 6, [](uint8_t v) { return v != kNoPlace; })) {
                std::copy(r + 1, r + 6, r);
                r[5] = kNoPlace;
            }
        }
        int e = 6;
        for (int k = 2; k < 6; ++k)
            if (r[k] == kNoPlace) {
                e = k;
                break;
            }
        SeaRoutes[i].slack = static_cast<int8_t>(steps - e + 1);
    }
}
