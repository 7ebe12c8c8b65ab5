// The growth screens of a person on a four-nation board of the real data set, through the phase
// functions themselves: the placement of a short stock, the units-lost strip of a conflict, the
// candidate sites for cities with Architecture, and the reduction of a city for lack of support.
// The first nation in turn order is a person, the other three are computers.
#include <cstdio>
#include <cstring>

#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "phases/cities.h"
#include "phases/round_phases.h"
#include "phases/stock.h"
#include "tests/screen/demo_board.h"
#include "ui/mouse.h"

namespace {

// k tokens of nation n from its stock to p.
void Put(int p, int n, int k) {
    AddTokens(p, n, k);
    TakeTokensFromStock(n, k);
}

// A territory in play that nobody holds, a city site or not; -1 when there is none.
int FreeTerritory(bool site) {
    for (int p = 0; p < kTerritories; ++p)
        if (TerrInPlay[p] && IsCitySite(TerrFlag[p]) == site && TerrAt(p).NumOccupyingNations == 0 && !CityStands(p) &&
            PopLimit(TerrFlag[p]) > 0)
            return p;
    return -1;
}

// Position of nation n's k-th listed territory.
int Held(int n, int k) { return Nations[n].terr_occp[k] - 1; }

}  // namespace

int main() {
    // One, two and three tokens on three homes of each nation; the stock keeps the rest.
    if (const int status = demoboard::Open("growth_screens_demo", 4); status != 0) return status;
    Options.humans = 1;
    Options.computers = 3;
    for (int k = 1; k < 4; ++k) Nations[TurnOrder[k]].player_kind = kComputer;
    demoboard::CountTokensInPlay();
    const int a = TurnOrder[0], b = TurnOrder[1];
    // The person can pay two of its three tokens of growth.
    MoveStockToTreasury(a, Nations[a].stock - 2);
    RandomSeed = 42;
    Round = 3;
    MarkMouseVisible();
    ShowMouse();

    Phase = PhasePopulationExpansion;
    PopulationExpansionPhase();

    // The neighbour walks into the person's second home beyond what it holds.
    Phase = PhaseConflict;
    const int contested = Held(a, 1);
    std::memcpy(PreMoveTerr, Terr, sizeof PreMoveTerr);
    std::memcpy(PreMoveCityBuilt, CityBuilt, sizeof PreMoveCityBuilt);
    Put(contested, b, PopLimit(TerrFlag[contested]) + 1);
    ResolveConflicts(1);

    // Four tokens on a free city site (two more from the treasury with Architecture) and twelve
    // on a free territory elsewhere.
    Phase = PhaseCityConstruction;
    Nations[a].advance[kArchitecture] = 1;
    Nations[a].treasury = ClampedByte(Nations[a].treasury - 20);
    Nations[a].stock = ClampedByte(Nations[a].stock + 20);
    const int site = FreeTerritory(true), elsewhere = FreeTerritory(false);
    if (site < 0 || elsewhere < 0) return 4;
    Put(site, a, 4);
    Put(elsewhere, a, 12);
    DoCityConstruction();

    // Every token leaves the map: the cities cannot be supported.
    Phase = PhaseCitySupport;
    for (int p = 0; p < kPositions; ++p) {
        const int k = TokensAt(p, a);
        RemoveTokens(p, a, 0, k);
        ReturnTokensToStock(a, k);
    }
    CheckCitySupport();

    return demoboard::Close();
}
