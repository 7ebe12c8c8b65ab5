#include "ai/ai_state.h"

#include "core/state/utils.h"

int16_t PreRolled[kPreRolledRows][kPreRolledCols];
int8_t TerrValue[10][160];
int8_t TerrValueBase[10][160];
uint8_t TerrPlanFlags[10][160];
int8_t CitySiteValue[10][160];
uint16_t TerrAnalysis[10][157];
int32_t TargetStack[10];
int32_t LastSessionPicky[10];

void FillPreRolledTable() {
    for (auto& row : PreRolled)
        for (int16_t& v : row) v = static_cast<int16_t>((static_cast<uint32_t>(Random()) * 30000u) >> 15);
}
