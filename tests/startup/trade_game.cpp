// Writes the saved hot-seat game of trade_game_setup.h into slot 1 of the working directory, on
// the data set of QUORVANE_DATA, then runs the program.
//   qv_trade_game PROGRAM [ARGS...]
#include <unistd.h>

#include <cstdio>

#include "core/state/datapaths.h"
#include "tests/startup/trade_game_setup.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qv_trade_game PROGRAM [ARGS...]\n");
        return 2;
    }
    SetDataPaths();
    if (!tradegame::SetUpGame() || !WriteGameFile("savgame1.dat", "Goods to trade")) {
        std::fprintf(stderr, "qv_trade_game: cannot write savgame1.dat\n");
        return 1;
    }
    execv(argv[1], argv + 1);
    std::perror(argv[1]);
    return 1;
}
