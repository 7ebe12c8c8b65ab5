// The start and end of a screen program on a board of the real data set: the dispatcher, the
// platform, the screen layer and players nations with their homes (see tests/real_board.h).
#pragma once

#include <cstdio>

#include "core/shell/dispatch.h"
#include "platform/input.h"
#include "platform/system.h"
#include "tests/real_board.h"

namespace demoboard {

// 0 when the board is ready, else the exit status of program: 2 without a platform, 3 without
// the data set.
inline int Open(const char* program, int players) {
    InstallDispatcher();
    if (!plat::Startup() || plat::MouseInit() != 0) return 2;
    plat::SetVideoMode();
    if (!realboard::SetUpBoard(players)) {
        std::fprintf(stderr, "%s: the data set is missing\n", program);
        return 3;
    }
    realboard::PlaceHomeUnits(1);
    return 0;
}

// Every nation of TurnOrder counts the tokens it has on the map in play, taken from its stock.
inline void CountTokensInPlay() {
    for (int k = 0; k < TurnOrderCount; ++k) {
        Nation& nat = Nations[TurnOrder[k]];
        int on_map = 0;
        for (int p = 0; p < kTerritories; ++p) on_map += TerrAt(p).NumTok[TurnOrder[k] - 1];
        nat.tokens_inplay = static_cast<uint8_t>(nat.tokens_inplay + on_map);
        nat.stock = static_cast<uint8_t>(nat.stock - on_map);
    }
}

inline int Close() {
    FreeSprites();
    FreeMapData();
    plat::Shutdown();
    return 0;
}

}  // namespace demoboard
