#include "ai/world_state.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/state/exit.h"
#include "core/state/primitives.h"
#include "core/state/territory.h"

PlannedMoveLists PlannedMoves;
int32_t WorldStateTop = -1;
int32_t MoveListTop = -1;

namespace {

constexpr int kWorldNations = 11;  // records 1..11

std::vector<Board> g_slots;  // the stack's storage, kWorldStateSlots boards once allocated
int32_t g_world_high_water = -1;

struct SavedLists {
    std::vector<TokenMove> token;
    int32_t token_count = 0;
    std::vector<ShipMove> ship;
    int32_t ship_count = 0;
};
SavedLists g_levels[kMoveListLevels];
int32_t g_list_high_water = -1;

Board g_slot_a, g_slot_b;
Nation g_nation_slot[kWorldNations];
PlannedMoveLists g_list_slot;
std::unique_ptr<Board> g_copy;

struct TrialSave {
    bool active = false;
    Nation nations[kWorldNations];
    CitySite cities[kPositions];
    TerrRecord records[kTerrRecords];
    uint8_t noted[kTerrRecords];
    int16_t order[kTerrRecords];
    int count = 0;
};
TrialSave g_trial;
std::unique_ptr<Board> g_trial_check;

[[noreturn]] void Overflow(const char* format, int capacity) {
    char text[80];
    std::snprintf(text, sizeof text, format, capacity);
    FatalError(text);
}

Board& TopSlot() {
    if (WorldStateTop < 0 || WorldStateTop >= static_cast<int>(g_slots.size()))
        FatalError("World State Stack has popped once to often.");
    return g_slots[static_cast<size_t>(WorldStateTop)];
}

const SavedLists& TopLevel() {
    if (MoveListTop < 0) FatalError("Move Stack has popped once to often.");
    return g_levels[MoveListTop];
}

void RestoreLists(const SavedLists& level) {
    PlannedMoves.token_count = level.token_count;
    std::copy(level.token.begin(), level.token.end(), PlannedMoves.token);
    PlannedMoves.ship_count = level.ship_count;
    std::copy(level.ship.begin(), level.ship.end(), PlannedMoves.ship);
}

}  // namespace

void CopyWorldStateOnto(const Board& saved, Board& board) {
    std::copy(saved.Terr + 1, saved.Terr + kTerrRecords, board.Terr + 1);
    std::copy(std::begin(saved.CityBuilt), std::end(saved.CityBuilt), board.CityBuilt);
    std::copy(saved.Nations + 1, saved.Nations + 1 + kWorldNations, board.Nations + 1);
}

int WorldStateHighWater() { return g_world_high_water; }
int MoveListHighWater() { return g_list_high_water; }
void ResetStackHighWater() { g_world_high_water = g_list_high_water = -1; }

void AllocWorldStateStack() {
    if (g_slots.empty()) g_slots.resize(kWorldStateSlots);
}

void FreeWorldStateStack() {
    g_slots.clear();
    g_slots.shrink_to_fit();
    WorldStateTop = -1;
}

void PushWorldState() {
    if (WorldStateTop >= kWorldStateSlots - 1) Overflow("World State Stack has blown its max size. > %d", kWorldStateSlots);
    AllocWorldStateStack();
    ++WorldStateTop;
    g_world_high_water = std::max(g_world_high_water, WorldStateTop);
    CopyWorldStateOnto(Game.board, g_slots[static_cast<size_t>(WorldStateTop)]);
}

void PopWorldState() {
    CopyWorldStateOnto(TopSlot(), Game.board);
    --WorldStateTop;
}

void DropWorldState() {
    TopSlot();
    --WorldStateTop;
}

void PeekWorldState() { CopyWorldStateOnto(TopSlot(), Game.board); }

Board& TopWorldState() { return TopSlot(); }

void PushMoveLists() {
    if (MoveListTop >= kMoveListLevels - 1) Overflow("Move List Stack has blown its max size. > %d", kMoveListLevels);
    ++MoveListTop;
    g_list_high_water = std::max(g_list_high_water, MoveListTop);
    SavedLists& level = g_levels[MoveListTop];
    level.token_count = PlannedMoves.token_count;
    level.token.assign(PlannedMoves.token, PlannedMoves.token + std::max(0, PlannedMoves.token_count));
    level.ship_count = PlannedMoves.ship_count;
    level.ship.assign(PlannedMoves.ship, PlannedMoves.ship + std::max(0, PlannedMoves.ship_count));
}

void PopMoveLists() {
    RestoreLists(TopLevel());
    DropMoveLists();
}

void DropMoveLists() {
    TopLevel();
    // The level keeps its storage for the next push.
    SavedLists& level = g_levels[MoveListTop];
    level.token.clear();
    level.token_count = 0;
    level.ship.clear();
    level.ship_count = 0;
    --MoveListTop;
}

void PeekMoveLists() { RestoreLists(TopLevel()); }

void SaveWorldStateA() { CopyWorldStateOnto(Game.board, g_slot_a); }
void RestoreWorldStateA() { CopyWorldStateOnto(g_slot_a, Game.board); }
void SaveWorldStateB() { CopyWorldStateOnto(Game.board, g_slot_b); }
void RestoreWorldStateB() { CopyWorldStateOnto(g_slot_b, Game.board); }
void SaveNationSlot() { std::copy(Nations + 1, Nations + 1 + kWorldNations, g_nation_slot); }
void RestoreNationSlot() { std::copy(g_nation_slot, g_nation_slot + kWorldNations, Nations + 1); }

void SaveMoveListSlot() {
    g_list_slot.token_count = PlannedMoves.token_count;
    std::copy(PlannedMoves.token, PlannedMoves.token + PlannedMoves.token_count, g_list_slot.token);
    g_list_slot.ship_count = PlannedMoves.ship_count;
    std::copy(PlannedMoves.ship, PlannedMoves.ship + PlannedMoves.ship_count, g_list_slot.ship);
}

void RestoreMoveListSlot() {
    PlannedMoves.token_count = g_list_slot.token_count;
    std::copy(g_list_slot.token, g_list_slot.token + g_list_slot.token_count, PlannedMoves.token);
    PlannedMoves.ship_count = g_list_slot.ship_count;
    std::copy(g_list_slot.ship, g_list_slot.ship + g_list_slot.ship_count, PlannedMoves.ship);
}

void SaveWorldStateCopy() {
    g_copy = std::make_unique<Board>();
    CopyWorldStateOnto(Game.board, *g_copy);
}

void RestoreWorldStateCopy() {
    if (!g_copy) return;
    CopyWorldStateOnto(*g_copy, Game.board);
    g_copy.reset();
}

bool CheckTrialSaves = false;

void BeginTrialSave() {
    if (g_trial.active) FatalError("A board trial began inside another.");
    g_trial.active = true;
    std::copy(Nations + 1, Nations + 1 + kWorldNations, g_trial.nations);
    std::copy(std::begin(CityBuilt), std::end(CityBuilt), g_trial.cities);
    g_trial.count = 0;
    if (CheckTrialSaves) {
        if (!g_trial_check) g_trial_check = std::make_unique<Board>();
        CopyWorldStateOnto(Game.board, *g_trial_check);
    }
}

void NoteTrialRecord(int position) {
    if (!g_trial.active || position < 0 || position >= kPositions) return;
    const TerrRecord& t = TerrAt(position);
    const auto r = static_cast<size_t>(&t - Terr);
    if (r < 1 || r >= kTerrRecords || g_trial.noted[r]) return;
    g_trial.noted[r] = 1;
    g_trial.records[r] = t;
    g_trial.order[g_trial.count++] = static_cast<int16_t>(r);
}

void EndTrialSave() {
    if (!g_trial.active) FatalError("A board trial ended that had not begun.");
    for (int i = 0; i < g_trial.count; ++i) {
        const int r = g_trial.order[i];
        Terr[r] = g_trial.records[r];
        g_trial.noted[r] = 0;
    }
    std::copy(g_trial.cities, g_trial.cities + kPositions, CityBuilt);
    std::copy(g_trial.nations, g_trial.nations + kWorldNations, Nations + 1);
    g_trial.active = false;
    if (!CheckTrialSaves || !g_trial_check) return;
    const Board& b = *g_trial_check;
    const bool same = std::memcmp(b.Terr + 1, Terr + 1, sizeof(TerrRecord) * (kTerrRecords - 1)) == 0 &&
                      std::memcmp(b.CityBuilt, CityBuilt, sizeof CityBuilt) == 0 &&
                      std::memcmp(b.Nations + 1, Nations + 1, sizeof(Nation) * kWorldNations) == 0;
    if (!same) FatalError("A board trial changed a record it had not noted.");
}

void ResetTrialSave() {
    std::fill(std::begin(g_trial.noted), std::end(g_trial.noted), 0);
    g_trial.count = 0;
    g_trial.active = false;
    CheckTrialSaves = false;
    g_trial_check.reset();
}

bool AddTokenMove(const TokenMove& m) {
    if (PlannedMoves.token_count < 0 || PlannedMoves.token_count >= kTokenMoveCapacity) return false;
    PlannedMoves.token[PlannedMoves.token_count++] = m;
    return true;
}

bool AddShipMove(const ShipMove& m) {
    if (PlannedMoves.ship_count < 0 || PlannedMoves.ship_count >= kShipMoveCapacity) return false;
    PlannedMoves.ship[PlannedMoves.ship_count++] = m;
    return true;
}

bool PlanLandMove(int from, int to, int n, int count, int reason, uint8_t kind) {
    if (count <= 0 || count > 127 || from < 0 || from >= kPositions || to < 0 || to >= kPositions || n < 1 || n > 9)
        return false;
    const TerrRecord& t = TerrAt(from);
    const bool second = kind == kSecondHop;
    if ((second ? t.NumTok[n - 1] : t.unmoved[n - 1]) < count || t.NumTok[n - 1] < count) return false;
    const TokenMove m{static_cast<uint8_t>(from), static_cast<uint8_t>(to), static_cast<int8_t>(count),
                      static_cast<int8_t>(reason), kind};
    if (!AddTokenMove(m)) return false;
    NoteTrialRecord(from);
    NoteTrialRecord(to);
    MoveTokens(from, to, n, second ? 0 : 1, count);
    return true;
}

void ClearPlannedMoves() {
    PlannedMoves.token_count = 0;
    PlannedMoves.ship_count = 0;
}
