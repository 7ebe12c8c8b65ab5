#include "phases/phase_state.h"

std::vector<MoveRecord> MoveLists[kMoveNations];
int16_t MoveCount[12];
int16_t MoveCountCurrent = 0;

void FreeMoveLists() {
    for (int n = 1; n <= 11; ++n) {
        MoveLists[n].clear();
        MoveLists[n].shrink_to_fit();
    }
}

int16_t BoughtCount[10];
int16_t BoughtList[10][5];
uint8_t GoodsUsed[10][19];
int16_t GrainUsed[10];
uint8_t Fought[9][9];
uint8_t SurplusRemoved[12];
int16_t ScoreHistory[10][45];
uint8_t CouldNotPopulate[10];
