/*
 * Defines the recording counter and empties the move lists, requesting their memory back.
 */
#include "phases/phase_state.h"

int16_t MoveCountCurrent = 0;

void FreeMoveLists() {
    for (int n = 1; n <= 11; ++n) {
        MoveLists[n].clear();
        MoveLists[n].shrink_to_fit();
    }
}

