/*
 * Fills the pre-rolled table with random values that fit int16_t.
 */
#include "ai/ai_state.h"

#include "core/state/utils.h"


void FillPreRolledTable() {
    for (auto& row : PreRolled)
        for (int16_t& v : row) v = static_cast<int16_t>((static_cast<uint32_t>(Random()) * 30000u) >> 15);
}
