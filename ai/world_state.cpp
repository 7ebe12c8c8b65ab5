/*
 * Lets the computer players change the live board and their planned moves, then take the changes
 * back. The stacks and slots copy whole blocks out and back, while a trial logs a territory record
 * only when it is first noted, which costs less when few change. Trials share one log: each level
 * owns the part from its log_start on, ending it replays that part onto the board, and keeping it
 * hands the part to the enclosing trial. Every territory record must therefore be noted before it
 * is changed, as PlanLandMove does for both ends of a move.
 */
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
// High-water marks are level indices, so 0 means one level was in use and -1 none.
int32_t g_world_high_water = -1;

// A level holds the moves of both lists up to their counts.
using SavedLists = PlannedMoveLists;
SavedLists g_levels[kMoveListLevels];
int32_t g_list_high_water = -1;

Board g_slot_a, g_slot_b;
Nation g_nation_slot[kWorldNations];
PlannedMoveLists g_list_slot;
std::unique_ptr<Board> g_copy;

// The open trials, innermost last. Each saves the nation records and the city sites whole and,
// when asked, the counts of the move lists; a territory record goes into the log when the
// innermost trial first notes it, with the serial of the trial that had noted it before.
constexpr int kTrialDepth = 8;
struct TrialLevel {
    int nation = 0;  // the one nation record saved, 0 all of 1..11
    Nation nations[kWorldNations];
    CitySite cities[kPositions];
    bool lists = false;
    int32_t token_count = 0, ship_count = 0;
    int log_start = 0;
    uint32_t serial = 0;
};
struct NotedRecord {
    int16_t record;
    uint32_t before;  // the serial of the record's note before this one
    TerrRecord value;
};
TrialLevel g_trials[kTrialDepth];
int g_trial_depth = 0;
uint32_t g_trial_serial = 0;
// Serials start at 1, so 0 means never noted. A closed trial's serial may remain here harmlessly,
// since a new trial takes a fresh one.
uint32_t g_noted_by[kTerrRecords];  // the serial of the trial that last noted the record
// Each open trial has at most one entry per record, which is why this size suffices and
// NoteTrialRecord appends without a bounds check.
NotedRecord g_trial_log[kTrialDepth * kTerrRecords];
int g_trial_log_count = 0;
// Under the check: per open trial the whole board and both lists as they were when it began.
struct TrialCheck {
    Board board;
    PlannedMoveLists lists;
};
std::unique_ptr<TrialCheck> g_trial_checks[kTrialDepth];

// The format must take exactly one int, the capacity.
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

void RestoreLists(const SavedLists& level) { CopyPlannedMoves(level, PlannedMoves); }

}  // namespace

// The counts are copied as they stand and only the copying is clamped. Entries of the target
// beyond its new count keep their old contents.
void CopyPlannedMoves(const PlannedMoveLists& from, PlannedMoveLists& to) {
    to.token_count = from.token_count;
    std::copy(from.token, from.token + std::clamp(from.token_count, 0, kTokenMoveCapacity), to.token);
    to.ship_count = from.ship_count;
    std::copy(from.ship, from.ship + std::clamp(from.ship_count, 0, kShipMoveCapacity), to.ship);
}

// Serves both for saving and for restoring. SameBoardRecords compares the same ranges, so a change
// to what is copied here must be made there and in the trial saves as well.
void CopyWorldStateOnto(const Board& saved, Board& board) {
    std::copy(saved.Terr + 1, saved.Terr + kTerrRecords, board.Terr + 1);
    std::copy(std::begin(saved.CityBuilt), std::end(saved.CityBuilt), board.CityBuilt);
    std::copy(saved.Nations + 1, saved.Nations + 1 + kWorldNations, board.Nations + 1);
}

int WorldStateHighWater() { return g_world_high_water; }
int MoveListHighWater() { return g_list_high_water; }
void ResetStackHighWater() { g_world_high_water = g_list_high_water = -1; }

void AllocWorldStateStack() {
    // The storage is sized once and not grown, so a reference from TopWorldState stays valid until
    // FreeWorldStateStack, though a later push to that level overwrites the board behind it.
    if (g_slots.empty()) g_slots.resize(kWorldStateSlots);
}

void FreeWorldStateStack() {
    g_slots.clear();
    g_slots.shrink_to_fit();
    // Any levels still on the stack are discarded without being restored.
    WorldStateTop = -1;
}

void PushWorldState() {
    // The top is an index, so with ten slots the push that finds it at 9 is refused.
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
    // Called only for its check that the stack is not empty.
    TopSlot();
    --WorldStateTop;
}

void PeekWorldState() { CopyWorldStateOnto(TopSlot(), Game.board); }

Board& TopWorldState() { return TopSlot(); }

void PushMoveLists() {
    if (MoveListTop >= kMoveListLevels - 1) Overflow("Move List Stack has blown its max size. > %d", kMoveListLevels);
    ++MoveListTop;
    g_list_high_water = std::max(g_list_high_water, MoveListTop);
    CopyPlannedMoves(PlannedMoves, g_levels[MoveListTop]);
}

void PopMoveLists() {
    // Must come before the drop, which sets the level's counts to 0 and would leave empty lists to
    // restore.
    RestoreLists(TopLevel());
    DropMoveLists();
}

void DropMoveLists() {
    TopLevel();
    SavedLists& level = g_levels[MoveListTop];
    level.token_count = 0;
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

void SaveMoveListSlot() { CopyPlannedMoves(PlannedMoves, g_list_slot); }
void RestoreMoveListSlot() { CopyPlannedMoves(g_list_slot, PlannedMoves); }

void SaveWorldStateCopy() {
    g_copy = std::make_unique<Board>();
    CopyWorldStateOnto(Game.board, *g_copy);
}

void RestoreWorldStateCopy() {
    // This copy can be restored once: it is freed afterwards, and a further call does nothing.
    // Slots A and B keep their contents and can be restored repeatedly.
    if (!g_copy) return;
    CopyWorldStateOnto(*g_copy, Game.board);
    g_copy.reset();
}

// A build can turn the check on from the start, for soaks of whole games.
#ifndef QUORVANE_CHECK_TRIALS
#define QUORVANE_CHECK_TRIALS false
#endif
// The snapshots are taken in BeginTrialSave, so switch this only while no trial is open.
bool CheckTrialSaves = QUORVANE_CHECK_TRIALS;

namespace {

bool SameBoardRecords(const Board& b) {
    return std::memcmp(b.Terr + 1, Terr + 1, sizeof(TerrRecord) * (kTerrRecords - 1)) == 0 &&
           std::memcmp(b.CityBuilt, CityBuilt, sizeof CityBuilt) == 0 &&
           std::memcmp(b.Nations + 1, Nations + 1, sizeof(Nation) * kWorldNations) == 0;
}

// The moves a trial began with are still there: the lists were only appended to.
bool ListsOnlyAppended(const TrialLevel& level, const PlannedMoveLists& at_start) {
    return PlannedMoves.token_count >= level.token_count && PlannedMoves.ship_count >= level.ship_count &&
           std::memcmp(at_start.token, PlannedMoves.token, sizeof(TokenMove) * static_cast<size_t>(level.token_count)) == 0 &&
           std::memcmp(at_start.ship, PlannedMoves.ship, sizeof(ShipMove) * static_cast<size_t>(level.ship_count)) == 0;
}

// Checks the innermost trial but leaves it open; the callers lower the depth themselves. It must
// run before EndTrialSave puts the counts back, as it compares the lists as the trial left them.
TrialLevel& CloseTrial(const char* what) {
    if (g_trial_depth <= 0) FatalError(what);
    TrialLevel& level = g_trials[g_trial_depth - 1];
    if (CheckTrialSaves && level.lists && g_trial_checks[g_trial_depth - 1] &&
        !ListsOnlyAppended(level, g_trial_checks[g_trial_depth - 1]->lists))
        FatalError("A board trial changed a planned move it began with.");
    return level;
}

}  // namespace

void BeginTrialSave(bool lists, int nation) {
    if (g_trial_depth >= kTrialDepth) FatalError("Board trials went too deep.");
    TrialLevel& level = g_trials[g_trial_depth++];
    // A number outside 1 to 11 falls back to saving all the nation records. A single record is
    // kept in nations[0], not under its own number.
    level.nation = nation >= 1 && nation <= kWorldNations ? nation : 0;
    if (level.nation != 0)
        level.nations[0] = Nations[level.nation];
    else
        std::copy(Nations + 1, Nations + 1 + kWorldNations, level.nations);
    std::copy(std::begin(CityBuilt), std::end(CityBuilt), level.cities);
    level.lists = lists;
    level.token_count = PlannedMoves.token_count;
    level.ship_count = PlannedMoves.ship_count;
    level.log_start = g_trial_log_count;
    level.serial = ++g_trial_serial;
    if (CheckTrialSaves) {
        auto& check = g_trial_checks[g_trial_depth - 1];
        if (!check) check = std::make_unique<TrialCheck>();
        CopyWorldStateOnto(Game.board, check->board);
        check->lists = PlannedMoves;
    }
}

// Copies the record as it is now, so it must be called before the change. With no trial open it
// does nothing, which lets PlanLandMove call it unconditionally.
void NoteTrialRecord(int position) {
    if (g_trial_depth == 0 || position < 0 || position >= kPositions) return;
    const TerrRecord& t = TerrAt(position);
    const auto r = static_cast<size_t>(&t - Terr);
    const uint32_t serial = g_trials[g_trial_depth - 1].serial;
    // A record the innermost trial has already noted is skipped, since its first value is the one
    // to restore.
    if (r < 1 || r >= kTerrRecords || g_noted_by[r] == serial) return;
    g_trial_log[g_trial_log_count++] = {static_cast<int16_t>(r), g_noted_by[r], t};
    g_noted_by[r] = serial;
}

void EndTrialSave() {
    const TrialLevel& level = CloseTrial("A board trial ended that had not begun.");
    for (int i = g_trial_log_count - 1; i >= level.log_start; --i) {
        const NotedRecord& e = g_trial_log[i];
        Terr[e.record] = e.value;
        // Hands the note back to the trial that held it before; otherwise the enclosing trial
        // would log the same record a second time.
        g_noted_by[e.record] = e.before;
    }
    g_trial_log_count = level.log_start;
    std::copy(level.cities, level.cities + kPositions, CityBuilt);
    if (level.nation != 0)
        Nations[level.nation] = level.nations[0];
    else
        std::copy(level.nations, level.nations + kWorldNations, Nations + 1);
    if (level.lists) {
        PlannedMoves.token_count = level.token_count;
        PlannedMoves.ship_count = level.ship_count;
    }
    --g_trial_depth;
    // The depth is already lowered, so this index is the trial just ended. All nation records are
    // compared even if only one was saved, which catches a change to any other nation.
    if (CheckTrialSaves && g_trial_checks[g_trial_depth] && !SameBoardRecords(g_trial_checks[g_trial_depth]->board))
        FatalError("A board trial changed a record it had not noted.");
}

// The nation records, city sites and list counts need no handing over, because the enclosing trial
// has its own earlier save. It can undo only what it saved: if it was begun for one nation, only
// that nation's record comes back.
void KeepTrialSave() {
    const TrialLevel& level = CloseTrial("A board trial was kept that had not begun.");
    --g_trial_depth;
    if (g_trial_depth == 0) {
        g_trial_log_count = 0;
        return;
    }
    // The enclosing trial takes over the records it had not noted itself.
    const uint32_t outer = g_trials[g_trial_depth - 1].serial;
    int kept = level.log_start;
    for (int i = level.log_start; i < g_trial_log_count; ++i) {
        const NotedRecord& e = g_trial_log[i];
        g_noted_by[e.record] = outer;
        // If the outer trial had noted the record, its own entry holds the older value and this
        // one is dropped. Otherwise the entry stays and becomes the outer trial's. Packing in
        // place works because kept never passes i.
        if (e.before != outer) g_trial_log[kept++] = e;
    }
    g_trial_log_count = kept;
}

int TrialDepth() { return g_trial_depth; }

// Open trials are abandoned without putting the board back.
void ResetTrialSave() {
    std::fill(std::begin(g_noted_by), std::end(g_noted_by), 0u);
    g_trial_log_count = 0;
    g_trial_depth = 0;
    CheckTrialSaves = false;
    for (auto& check : g_trial_checks) check.reset();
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
    // The limit of 127 is what the int8_t count of a TokenMove can hold, and positions are stored
    // in single bytes.
    if (count <= 0 || count > 127 || from < 0 || from >= kPositions || to < 0 || to >= kPositions || n < 1 || n > 9)
        return false;
    const TerrRecord& t = TerrAt(from);
    const bool second = kind == kSecondHop;
    // With 5 tokens of which 2 are unmoved, an ordinary move of 3 is refused, while a second hop
    // of 3 passes because it looks only at the total.
    if ((second ? t.NumTok[n - 1] : t.unmoved[n - 1]) < count || t.NumTok[n - 1] < count) return false;
    const TokenMove m{static_cast<uint8_t>(from), static_cast<uint8_t>(to), static_cast<int8_t>(count),
                      static_cast<int8_t>(reason), kind};
    // The last step that can fail comes before the board is touched, so a refused move leaves both
    // the list and the board unchanged.
    if (!AddTokenMove(m)) return false;
    NoteTrialRecord(from);
    NoteTrialRecord(to);
    MoveTokens(from, to, n, second ? 0 : 1, count);
    return true;
}

// Not for use inside a trial that saves the lists: ending it would raise the counts again over
// entries that later moves may have overwritten.
void ClearPlannedMoves() {
    PlannedMoves.token_count = 0;
    PlannedMoves.ship_count = 0;
}
