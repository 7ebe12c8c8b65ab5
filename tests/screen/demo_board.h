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

inline int Close() {
    FreeSprites();
    FreeMapData();
    plat::Shutdown();
    return 0;
}

}  // namespace demoboard
