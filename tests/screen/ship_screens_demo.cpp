// The computer nations' ship phases on a four-nation board of the real data set: the first nation
// considers the maintenance of its one ship, which it cannot pay, and the nations then consider
// building ships where their coming movement would use them (the countdown of the sets tried).
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "phases/round_phases.h"
#include "phases/ship_phases.h"
#include "phases/stock.h"
#include "tests/screen/demo_board.h"
#include "ui/mouse.h"

int main() {
    if (const int status = demoboard::Open("ship_screens_demo", 4); status != 0) return status;
    Options.humans = 0;
    Options.computers = 4;
    for (int k = 0; k < 4; ++k) {
        const int n = TurnOrder[k];
        Nation& nat = Nations[n];
        nat.player_kind = kComputer;
        // Four tokens on the first coastal home, the stock keeping the rest.
        for (int p = 0; p < kTerritories; ++p)
            if (TokensAt(p, n) > 0 && IsCoastal(TerrFlag[p])) {
                AddTokens(p, n, 4 - TokensAt(p, n));
                break;
            }
        nat.tokens_inplay = 0;
        for (int p = 0; p < kTerritories; ++p) nat.tokens_inplay = ClampedByte(nat.tokens_inplay + TokensAt(p, n));
        nat.stock = ClampedByte(nat.stock - nat.tokens_inplay);
    }
    // The first nation's ship lies at its first coastal home; it has no treasury to keep it.
    const int a = TurnOrder[0];
    for (int p = 0; p < kTerritories; ++p)
        if (TokensAt(p, a) > 0 && IsCoastal(TerrFlag[p])) {
            PlaceShip(p, a);
            break;
        }
    RandomSeed = 42;
    Round = 3;
    MarkMouseVisible();
    ShowMouse();
    Phase = PhaseShipMaintenance;
    OrderNationsMilitaryLast();
    ShipMaintenancePhase();
    Phase = PhaseShipConstruction;
    OrderNationsMilitaryLast();
    DoShipContruction();
    return demoboard::Close();
}
