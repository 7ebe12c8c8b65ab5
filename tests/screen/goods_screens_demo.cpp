// The goods screens on a four-nation board of the real data set: the privacy prompt and the
// acquisition screen of two humans and two computers.
#include <cstdio>

#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "tests/screen/demo_board.h"
#include "trade/hands.h"
#include "trade/trade_phases.h"
#include "ui/mouse.h"

int main() {
    if (const int status = demoboard::Open("goods_screens_demo", 4); status != 0) return status;
    Options.humans = 2;
    Options.computers = 2;
    Nations[TurnOrder[2]].player_kind = kComputer;
    Nations[TurnOrder[3]].player_kind = kComputer;
    RandomSeed = 42;
    InitTradingCards();
    for (int k = 0; k < 4; ++k) {
        Nation& nat = Nations[TurnOrder[k]];
        nat.treasury = static_cast<uint8_t>(4 + 6 * k);
        nat.stock = static_cast<uint8_t>(nat.stock - nat.treasury);
        for (int s = 0; s < k + 1; ++s) DrawFromStack(s, TurnOrder[k]);
        nat.cities_built = static_cast<uint8_t>(k + 1);  // only the deal reads the count here
    }
    Round = 2;
    Phase = PhaseAcquireGoods;
    MarkMouseVisible();
    ShowMouse();
    DrawTradingCards();
    return demoboard::Close();
}
