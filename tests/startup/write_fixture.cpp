// Writes the small data set of the game tests into a directory, for the screen references.
//   qv_startup_fixture DIR PLAYERS
#include <cstdio>
#include <cstdlib>

#include "../game_data_fixture.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qv_startup_fixture DIR PLAYERS\n");
        return 2;
    }
    const int players = std::atoi(argv[2]);
    if (players < 3 || players > 8) return 2;
    const bool more = players != 3;
    const int variant = ComputeBoardVariant(players, more);
    gamedata::WriteDataSet(argv[1], variant, more);
    for (int n = 1; n <= 9; ++n) {
        int x, y;
        gamedata::HomeClickPoint(n, variant, more, &x, &y);
        std::printf("home %d: click %d %d\n", n, x, y);
    }
    return 0;
}
