// The turn phases' saved state: the recorded moves, the advances bought in a phase, the famine
// grain, the conflict table, the surplus tally, the score history and the growth shortfall.
#pragma once

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct MoveRecord {
    uint8_t panel_area;
    int8_t step;
    uint8_t source;
    uint8_t source_colour;
    int8_t source_left;
    uint8_t destination;
    uint8_t destination_colour;
    int8_t destination_left;
    uint8_t kind;          // 1..9
    int8_t count;          // tokens moved, or the ship slot of a ship step
};
#pragma pack(pop)
static_assert(sizeof(MoveRecord) == 10);

constexpr int kMoveRecordLimit = 1000;  // the recording buffer of one nation
constexpr int kMoveNations = 13;

// MSStore: entries 1..11 each nation's list (exactly MoveCount records), entry 12 the recording buffer.
extern std::vector<MoveRecord> MoveLists[kMoveNations];
extern int16_t MoveCount[12];
extern int16_t MoveCountCurrent;
void FreeMoveLists();  // lists of nations 1..11 emptied

extern int16_t BoughtCount[10];
extern int16_t BoughtList[10][5];
extern uint8_t GoodsUsed[10][19];
extern int16_t GrainUsed[10];
extern uint8_t Fought[9][9];
extern uint8_t SurplusRemoved[12];
extern int16_t ScoreHistory[10][45];
extern uint8_t CouldNotPopulate[10];
