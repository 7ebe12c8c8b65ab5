// The computer players' copies of the board: the world-state stack, the planned-move lists with
// their stack, and the fixed single-copy slots. Every operation copies whole blocks.
#pragma once

#include <cstdint>

#include "core/state/game_state.h"

constexpr int kWorldStateSlots = 10;
constexpr int kMoveListLevels = 7;
constexpr int kTokenMoveCapacity = 200;
constexpr int kShipMoveCapacity = 150;

// Markers in TokenMove.from.
constexpr uint8_t kPlannedCity = 200;
constexpr uint8_t kHostilityNote = 201;
constexpr uint8_t kMergedAway = 255;

// Kinds of TokenMove: an ordinary move, and the two hops of a move through a shared territory.
constexpr uint8_t kTokenStep = 0;
constexpr uint8_t kFirstHop = 1;
constexpr uint8_t kSecondHop = 2;

// Kinds of ShipMove.
constexpr uint8_t kShipEmbark = 3;
constexpr uint8_t kShipDisembark = 4;
constexpr uint8_t kShipDisembarkAll = 5;
constexpr uint8_t kShipSail = 10;

#pragma pack(push, 1)
struct TokenMove {
    uint8_t from;
    uint8_t to;
    int8_t count;
    int8_t reason;
    uint8_t kind = kTokenStep;  // kTokenStep, kFirstHop or kSecondHop
};
struct ShipMove {
    uint8_t area;
    uint8_t area2;
    int8_t count;
    int8_t ship;
    uint8_t kind;
    int8_t reason;
};
#pragma pack(pop)
static_assert(sizeof(TokenMove) == 5);
static_assert(sizeof(ShipMove) == 6);

// Both planned-move lists with their counts.
struct PlannedMoveLists {
    TokenMove token[kTokenMoveCapacity]{};
    int32_t token_count = 0;
    ShipMove ship[kShipMoveCapacity]{};
    int32_t ship_count = 0;
};

extern PlannedMoveLists PlannedMoves;
// Both lists of from onto to with their counts; what lies beyond a count is neither copied nor read.
void CopyPlannedMoves(const PlannedMoveLists& from, PlannedMoveLists& to);  // the live lists (TokenMoves, ShipMoves)
extern int32_t WorldStateTop;   // -1 empty
extern int32_t MoveListTop;     // -1 empty

// A world state is a Board; of it the territory records 1..160, the city sites and the nation
// records 1..11 are copied back (never record 0 of either table, nor the civil-war factions).
void CopyWorldStateOnto(const Board& saved, Board& board);

// The deepest levels both stacks reached since the last reset (-1 none).
int WorldStateHighWater();
int MoveListHighWater();
void ResetStackHighWater();

void AllocWorldStateStack();
void FreeWorldStateStack();
// Overflow beyond ten slots and popping an empty stack end the program.
void PushWorldState();
void PopWorldState();
void DropWorldState();
void PeekWorldState();
// The board copy at the top of the stack; an empty stack ends the program.
Board& TopWorldState();

// Overflow beyond seven levels and popping an empty stack end the program.
void PushMoveLists();
void PopMoveLists();
void DropMoveLists();
void PeekMoveLists();

void SaveWorldStateA();
void RestoreWorldStateA();
void SaveWorldStateB();
void RestoreWorldStateB();
void SaveNationSlot();
void RestoreNationSlot();
void SaveMoveListSlot();
void RestoreMoveListSlot();
void SaveWorldStateCopy();
void RestoreWorldStateCopy();

// A trial on the live board that changes few territory records: the nation records 1..11 and the
// city sites are saved whole, a territory record only when the trial first changes it, and
// EndTrialSave puts back exactly what PopWorldState would. A trial changes records through
// PlanLandMove, which notes both of its records, and notes any other record itself before it
// changes it. Trials nest; KeepTrialSave closes the innermost one keeping its changes (as
// DropWorldState would), which the enclosing trial can still undo. With lists set the trial also
// takes back the planned moves added in it (as PopMoveLists would), which holds while moves are
// only appended inside it. With nation given only that nation's record is saved: for trials
// that change no other.
void BeginTrialSave(bool lists = false, int nation = 0);
void NoteTrialRecord(int position);
void EndTrialSave();
void KeepTrialSave();
// The trials open now.
int TrialDepth();
// No trial open, nothing noted, the check off.
void ResetTrialSave();
// With this set every trial also saves the whole board and the lists, and a restored board that
// differs from it, or a planned move it began with that has changed, ends the program: the check
// that the trials note every record they change.
extern bool CheckTrialSaves;

// Appends a planned move; false, changing nothing, when the list is full.
bool AddTokenMove(const TokenMove& m);
bool AddShipMove(const ShipMove& m);
// A planned land move of count unmoved tokens of nation n (a second hop moves tokens that have
// moved), recorded and made on the board; a move the full list refuses, or that would take more
// tokens than the source has, is not made either.
bool PlanLandMove(int from, int to, int n, int count, int reason, uint8_t kind = kTokenStep);
void ClearPlannedMoves();
