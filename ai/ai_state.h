// The computer players' part of the game state (the pre-rolled random table, the territory
// preference tables, the territory analysis and the trading memory live in GameState) and the
// operations on it.
#pragma once

#include <cstdint>

#include "core/state/game_state.h"

// Fills all 300 entries of PreRolled row by row with (Random() x 30000) >> 15.
void FillPreRolledTable();

// TerrPlanFlags bits.
constexpr uint8_t kPlanHold = 0x01;
constexpr uint8_t kPlanTarget = 0x02;
constexpr uint8_t kPlanPriority = 0x04;
