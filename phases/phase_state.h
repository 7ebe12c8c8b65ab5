// The turn phases' part of the game state (the recorded moves, the advances bought in a phase,
// the famine grain, the conflict table, the surplus tally, the score history and the growth
// shortfall live in GameState) and the recording counter of the nation that moves.
#pragma once

#include <cstdint>

#include "core/state/game_state.h"

extern int16_t MoveCountCurrent;
void FreeMoveLists();  // lists of nations 1..11 emptied
