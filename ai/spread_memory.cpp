#include "ai/spread_memory.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "ai/board_queries.h"
#include "ai/movement_planner.h"
#include "ai/neighbour_filters.h"
#include "ai/score_gap.h"
#include "ai/spreading.h"
#include "ai/world_state.h"
#include "core/state/exit.h"
#include "core/state/game_state.h"
#include "core/state/terrflag.h"
#include "phases/conflict.h"
#include "phases/movement.h"

bool CheckSpreadMemory = false;

namespace {

constexpr int kSlots = 6;

// The single values a spreading reads, each widened to 32 bits so the block has no padding.
struct Settings {
    int32_t nation;
    int32_t onward;
    int32_t full;
    int32_t in_spare;
    int32_t roads;
    int32_t token_moves;  // a full list refuses moves, and the moves are put back after these
    int32_t ship_moves;
    int32_t could_not_populate;
    int32_t turn_count;
    int32_t tokens_per_nation;
};

struct Piece {
    const void* data;
    size_t size;
};
constexpr int kPieces = 11;
using Pieces = std::array<Piece, kPieces>;

// Everything the spreading of n and the code under it reads that a decision can change but the
// draw count, which SameDraws compares: the small blocks first, so that most differences show
// before the board is compared. The map (its flags, adjacency and territories in play) stays as
// it is through a decision.
Pieces InputsOf(int n, const Settings& s) {
    return {{{&s, sizeof s},
             {TerrPlanFlags[n], sizeof TerrPlanFlags[n]},
             {TerrAnalysis[n], sizeof TerrAnalysis[n]},
             {TerrValue[n], sizeof TerrValue[n]},
             {TerrValueBase[n], sizeof TerrValueBase[n]},
             {AiTerritoryMarks[n - 1], sizeof AiTerritoryMarks[n - 1]},
             {ScoreGap[n], sizeof ScoreGap[n]},
             {PreRolled, sizeof PreRolled},
             {TurnOrder, sizeof TurnOrder},
             {&Options, sizeof Options},
             {&Game.board, sizeof Game.board}}};
}

constexpr size_t kKeyBytes = sizeof(Settings) + sizeof TerrPlanFlags[0] + sizeof TerrAnalysis[0] +
                             sizeof TerrValue[0] + sizeof TerrValueBase[0] + sizeof AiTerritoryMarks[0] +
                             sizeof ScoreGap[0] + sizeof PreRolled + sizeof TurnOrder + sizeof Options +
                             sizeof(Board);

Settings SettingsOf(int n) {
    Settings s{};
    s.nation = n;
    s.onward = SpreadOnward;
    s.full = SpreadFull;
    s.in_spare = InSpareTest;
    s.roads = RoadbuildingInPlay;
    s.token_moves = PlannedMoves.token_count;
    s.ship_moves = PlannedMoves.ship_count;
    s.could_not_populate = CouldNotPopulate[n];
    s.turn_count = TurnOrderCount;
    s.tokens_per_nation = TokensPerNation;
    return s;
}

// Everything a spreading of n writes that outlives it.
struct SpreadState {
    Board board;
    PlannedMoveLists moves;
    int8_t value[160];
    uint16_t analysis[157];
    uint8_t plan[160];
    SpreadMarks marks;
    int8_t units_lost[14];
    int8_t cities_lost[14];
    int32_t draws;
    int32_t spread;
    int32_t dropped;
    int32_t full;
    int32_t in_spare;
};

void Capture(int n, SpreadState& s) {
    s.board = Game.board;
    CopyPlannedMoves(PlannedMoves, s.moves);
    std::memcpy(s.value, TerrValue[n], sizeof s.value);
    std::memcpy(s.analysis, TerrAnalysis[n], sizeof s.analysis);
    std::memcpy(s.plan, TerrPlanFlags[n], sizeof s.plan);
    SaveSpreadMarks(s.marks);
    std::memcpy(s.units_lost, UnitsLost, sizeof s.units_lost);
    std::memcpy(s.cities_lost, CitiesLost, sizeof s.cities_lost);
    s.draws = OnwardDraws;
    s.spread = NationSpread[n];
    s.dropped = MarkedAreaDropped;
    s.full = SpreadFull;
    s.in_spare = InSpareTest;
}

// The board, n's rows and the spreading marks of s onto the live state.
void ApplyBoardAndRows(int n, const SpreadState& s) {
    Game.board = s.board;
    std::memcpy(TerrValue[n], s.value, sizeof s.value);
    std::memcpy(TerrAnalysis[n], s.analysis, sizeof s.analysis);
    std::memcpy(TerrPlanFlags[n], s.plan, sizeof s.plan);
    RestoreSpreadMarks(s.marks);
}

void Apply(int n, const SpreadState& s) {
    ApplyBoardAndRows(n, s);
    CopyPlannedMoves(s.moves, PlannedMoves);
    std::memcpy(UnitsLost, s.units_lost, sizeof s.units_lost);
    std::memcpy(CitiesLost, s.cities_lost, sizeof s.cities_lost);
    OnwardDraws = s.draws;
    NationSpread[n] = static_cast<uint8_t>(s.spread);
    MarkedAreaDropped = s.dropped;
    SpreadFull = s.full;
    InSpareTest = s.in_spare;
}

// The first part in which two states differ, nullptr when none does.
const char* FirstDifference(const SpreadState& a, const SpreadState& b) {
    const auto eq = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    const auto listed = [](const auto& x, const auto& y, int32_t count) {
        return std::memcmp(x, y, sizeof x[0] * static_cast<size_t>(std::max(0, count))) == 0;
    };
    if (!eq(a.board.Nations, b.board.Nations)) return "nations";
    if (!eq(a.board.Terr, b.board.Terr)) return "territories";
    if (!eq(a.board.CityBuilt, b.board.CityBuilt)) return "cities";
    if (a.moves.token_count != b.moves.token_count || a.moves.ship_count != b.moves.ship_count ||
        !listed(a.moves.token, b.moves.token, a.moves.token_count) ||
        !listed(a.moves.ship, b.moves.ship, a.moves.ship_count))
        return "planned moves";
    if (!eq(a.value, b.value) || !eq(a.analysis, b.analysis) || !eq(a.plan, b.plan)) return "planner rows";
    if (!eq(a.marks, b.marks)) return "spreading marks";
    if (!eq(a.units_lost, b.units_lost) || !eq(a.cities_lost, b.cities_lost)) return "losses";
    if (a.draws != b.draws) return "draws";
    if (a.spread != b.spread || a.dropped != b.dropped || a.full != b.full || a.in_spare != b.in_spare)
        return "flags";
    return nullptr;
}

// What a spreading left: the state after it, with the draws it made and the flags it set, which
// add to what stood before rather than replace it.
struct Outcome {
    SpreadState after;
    int32_t draws;
    bool spread;
    bool dropped;
    bool conflict;  // a silent conflict cleared and wrote the losses
};

struct Slot {
    std::vector<uint8_t> key;
    int32_t first_draw = 0;  // OnwardDraws when the spreading began
    Outcome outcome;
};

struct Memory {
    bool open = false;
    int used = 0;
    int order[kSlots] = {};  // slot indices, the most recent first
    std::unique_ptr<Slot[]> slots;
    SpreadMemoryCounts counts;
};
Memory g_memory;

bool Matches(const Slot& slot, const Pieces& pieces) {
    const uint8_t* k = slot.key.data();
    for (const Piece& p : pieces) {
        if (std::memcmp(k, p.data, p.size) != 0) return false;
        k += p.size;
    }
    return true;
}

// Whether the draws the remembered spreading made come out the same from the draw number now:
// the spreading reads no other part of the draw count.
bool SameDraws(const Slot& slot, int n) {
    const int draws = std::min(slot.outcome.draws, 10);  // the rows repeat after ten
    for (int i = 0; i < draws; ++i)
        if (OnwardDraw(slot.first_draw + i, n) != OnwardDraw(OnwardDraws + i, n)) return false;
    return true;
}

void Store(Slot& slot, const Pieces& pieces) {
    slot.first_draw = OnwardDraws;
    slot.key.resize(kKeyBytes);
    uint8_t* k = slot.key.data();
    for (const Piece& p : pieces) {
        std::memcpy(k, p.data, p.size);
        k += p.size;
    }
}

// Spreads anew and notes what the spreading left.
void SpreadNoting(int n, Outcome& out) {
    const int32_t draws = OnwardDraws;
    const uint8_t spread = NationSpread[n];
    const int32_t dropped = MarkedAreaDropped;
    const int8_t lost = UnitsLost[0];
    // No nation 0 loses tokens: a clearing by a silent conflict is what changes this entry.
    UnitsLost[0] = -1;
    NationSpread[n] = 0;
    MarkedAreaDropped = 0;
    SpreadSurplusTokens(n);
    out.conflict = UnitsLost[0] != -1;
    if (!out.conflict) UnitsLost[0] = lost;
    out.draws = OnwardDraws - draws;
    out.spread = NationSpread[n] != 0;
    out.dropped = MarkedAreaDropped != 0;
    if (!out.spread) NationSpread[n] = spread;
    if (!out.dropped) MarkedAreaDropped = dropped;
    Capture(n, out.after);
}

// The moves of from from the counts of to on, appended to to.
void AppendMoves(const PlannedMoveLists& from, PlannedMoveLists& to) {
    const auto append = [](const auto* source, int32_t count, auto* target, int32_t& target_count, int capacity) {
        const int32_t first = std::clamp(target_count, 0, capacity), last = std::clamp(count, first, capacity);
        std::copy(source + first, source + last, target + first);
        target_count = count;
    };
    append(from.token, from.token_count, to.token, to.token_count, kTokenMoveCapacity);
    append(from.ship, from.ship_count, to.ship, to.ship_count, kShipMoveCapacity);
}

void Replay(int n, const Outcome& o) {
    const SpreadState& a = o.after;
    ApplyBoardAndRows(n, a);
    // A spreading appends to the planned moves: those listed before it stay as they are.
    AppendMoves(a.moves, PlannedMoves);
    if (o.conflict) {
        std::memcpy(UnitsLost, a.units_lost, sizeof a.units_lost);
        std::memcpy(CitiesLost, a.cities_lost, sizeof a.cities_lost);
    }
    OnwardDraws += o.draws;
    if (o.spread) NationSpread[n] = 1;
    if (o.dropped) MarkedAreaDropped = 1;
    SpreadFull = a.full;
    InSpareTest = a.in_spare;
}

// Puts back the remembered outcome, spreads anew from the same state and compares the two.
void ReplayChecked(int n, const Outcome& o) {
    auto before = std::make_unique<SpreadState>();
    auto replayed = std::make_unique<SpreadState>();
    auto spread = std::make_unique<Outcome>();
    Capture(n, *before);
    Replay(n, o);
    Capture(n, *replayed);
    Apply(n, *before);
    SpreadNoting(n, *spread);
    if (const char* part = FirstDifference(*replayed, spread->after)) {
        char text[96];
        std::snprintf(text, sizeof text, "A remembered spreading differs from spreading anew in its %s.", part);
        FatalError(text);
    }
}

void MoveToFront(int i) {
    int* order = g_memory.order;
    const int slot = order[i];
    for (; i > 0; --i) order[i] = order[i - 1];
    order[0] = slot;
}

}  // namespace

void BeginSpreadMemory() {
    g_memory.open = true;
    g_memory.used = 0;
}

void EndSpreadMemory() {
    g_memory.open = false;
    g_memory.used = 0;
}

void RememberedSpread(int n) {
    if (!g_memory.open || n < 1 || n > 9 || TerritoriesHoldAll(n)) {
        SpreadSurplusTokens(n);
        return;
    }
    Memory& m = g_memory;
    ++m.counts.asked;
    const Settings settings = SettingsOf(n);
    const Pieces pieces = InputsOf(n, settings);
    for (int i = 0; i < m.used; ++i) {
        const Slot& slot = m.slots[m.order[i]];
        if (!Matches(slot, pieces) || !SameDraws(slot, n)) continue;
        ++m.counts.replayed;
        MoveToFront(i);
        if (CheckSpreadMemory)
            ReplayChecked(n, slot.outcome);
        else
            Replay(n, slot.outcome);
        return;
    }
    if (!m.slots) {
        m.slots = std::make_unique<Slot[]>(kSlots);
        for (int i = 0; i < kSlots; ++i) m.order[i] = i;
    }
    // The least recent slot, or the next free one, takes the new spreading.
    const int i = m.used < kSlots ? m.used++ : kSlots - 1;
    MoveToFront(i);
    Slot& slot = m.slots[m.order[0]];
    Store(slot, pieces);
    SpreadNoting(n, slot.outcome);
}

void ResetSpreadMemory() {
    g_memory.open = false;
    g_memory.used = 0;
    g_memory.slots.reset();
    g_memory.counts = {};
    CheckSpreadMemory = false;
}

SpreadMemoryCounts SpreadMemoryCount() { return g_memory.counts; }
