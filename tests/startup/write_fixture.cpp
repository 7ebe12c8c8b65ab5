// Writes the small data set of the game tests into a directory, for the screen references, or
// finds where a script clicks a nation's home on a data set's board.
//   qv_startup_fixture DIR PLAYERS     writes the small data set, prints the home clicks
//   qv_startup_fixture --homes PLAYERS prints the home clicks on the data set of QUORVANE_DATA
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../game_data_fixture.h"
#include "core/state/mapdata.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "ui/mapview.h"

namespace {

// A screen point of the map window where nation n's first home lies once the map is centred on it.
bool FindHome(int n, int* x, int* y) {
    CentreMapOnNation(n);
    for (int sy = 20; sy < 320; sy += 2)
        for (int sx = 20; sx < 620; sx += 2) {
            const int p = TerritoryAtPoint(sx, sy);
            if (p >= 0 && p < kPositions && StartNation(TerrFlag[p]) == n) {
                *x = sx;
                *y = sy;
                return true;
            }
        }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qv_startup_fixture DIR PLAYERS | --homes PLAYERS\n");
        return 2;
    }
    const int players = std::atoi(argv[2]);
    if (players < 3 || players > 8) return 2;
    const bool more = players != 3;
    const int variant = ComputeBoardVariant(players, more);
    if (std::strcmp(argv[1], "--homes") == 0) {
        PlayerCount = players;
        Options.flags = more ? kOptMoreThanThree : 0;
        BoardVariant = static_cast<int16_t>(variant);
        MapScrollMinX = ScrollMinXByVariant[variant];
        MapScrollMaxX = ScrollMaxXByVariant[variant];
        ReadTerrFlagFile();
        LoadMapShapes();
        SelectTerritoriesInPlay();
        ApplyNationVariant();
        for (int n = 1; n <= 9; ++n) {
            int x, y;
            if (FindHome(n, &x, &y)) std::printf("home %d: click %d %d\n", n, x, y);
        }
        return 0;
    }
    gamedata::WriteDataSet(argv[1], variant, more);
    for (int n = 1; n <= 9; ++n) {
        int x, y;
        gamedata::HomeClickPoint(n, variant, more, &x, &y);
        std::printf("home %d: click %d %d\n", n, x, y);
    }
    return 0;
}
