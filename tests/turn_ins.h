// The turn-ins of a consolidation as values, as the host's check leaves them.
#pragma once

#include <memory>
#include <vector>

#include "core/state/game_state.h"
#include "pbem/host_files.h"

// The turn-ins of slots 0..count - 1 (slot k playing nation k + 1), each a copy of base.
inline std::vector<TurnIn> TurnInsOf(const GameState& base, int count = 4) {
    std::vector<TurnIn> turn_ins;
    for (int n = 1; n <= count; ++n) {
        TurnIn t;
        t.slot = n - 1;
        t.nation = n;
        t.file = std::make_unique<GameFileState>();
        t.file->state = base;
        turn_ins.push_back(std::move(t));
    }
    return turn_ins;
}
