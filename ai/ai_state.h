// The computer players' saved state: the pre-rolled random table, the territory preference
// tables, the territory analysis and the trading memory.
#pragma once

#include <cstdint>

constexpr int kPreRolledRows = 30;
constexpr int kPreRolledCols = 10;

extern int16_t PreRolled[kPreRolledRows][kPreRolledCols];  // each 0..29999
// Fills all 300 entries row by row with (Random() x 30000) >> 15.
void FillPreRolledTable();

// Rows by NationId 1..9 (row 0 holds nothing), columns by position 0..159.
extern int8_t TerrValue[10][160];
extern int8_t TerrValueBase[10][160];
extern uint8_t TerrPlanFlags[10][160];
extern int8_t CitySiteValue[10][160];
constexpr uint8_t kPlanHold = 0x01;
constexpr uint8_t kPlanTarget = 0x02;
constexpr uint8_t kPlanPriority = 0x04;

// Rows by NationId; the game file holds rows 1..9.
extern uint16_t TerrAnalysis[10][157];

extern int32_t TargetStack[10];
extern int32_t LastSessionPicky[10];
