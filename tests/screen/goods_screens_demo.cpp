// The goods screens on a four-nation board of the real data set, two humans and two computers.
// Without an argument: the privacy prompt and the acquisition screen. "discard": the discard of
// excess goods, a human's screen and then a computer's. "held": the Goods Held screen over the
// game screen.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/shell/dispatch.h"
#include "core/shell/integrity.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "platform/input.h"
#include "platform/system.h"
#include "tests/real_board.h"
#include "trade/cards.h"
#include "trade/discard_excess.h"
#include "trade/goods_screens.h"
#include "trade/hands.h"
#include "trade/trade_phases.h"
#include "ui/mouse.h"

namespace {

bool missing = false;
void Give(int nation, int card, int count = 1) {
    for (int i = 0; i < count; ++i) missing = !realboard::GiveFromPile(nation, card) || missing;
}

// Each nation draws from as many stacks as its place in the order, with a treasury of its own.
void AcquisitionScene() {
    for (int k = 0; k < 4; ++k) {
        Nation& nat = Nations[TurnOrder[k]];
        nat.treasury = static_cast<uint8_t>(4 + 6 * k);
        nat.stock = static_cast<uint8_t>(nat.stock - nat.treasury);
        for (int s = 0; s < k + 1; ++s) DrawFromStack(s, TurnOrder[k]);
        nat.cities_built = static_cast<uint8_t>(k + 1);  // only the deal reads the count here
    }
    Round = 2;
    Phase = PhaseAcquireGoods;
    DrawTradingCards();
}

// A human with eleven cards, a human within the limit, a computer with ten cards (it gives up
// its two OCHRE) and a computer within the limit.
void DiscardScene(int human, int other_human, int computer, int other_computer) {
    Give(human, 1, 2);  // OCHRE
    Give(human, 3, 3);  // PAPYRUS
    Give(human, 9);     // WINE
    Give(human, 12, 2); // BRONZE
    Give(human, 16, 3); // GEMS
    Give(other_human, 5, 4);
    Give(computer, 1, 2);
    Give(computer, 6);  // SALT, chosen first and given back for the second OCHRE
    Give(computer, 8);  // GRAIN
    Give(computer, 11, 2);
    Give(computer, 14, 2);
    Give(computer, 17, 2);
    Give(other_computer, 7, 3);
    Nations[human].treasury = 7;
    Nations[human].stock = static_cast<uint8_t>(Nations[human].stock - 7);
    Round = 3;
    Phase = PhaseDiscardExcess;
    CheckExcessGoods();
}

// Every nation holds cards; the viewer's are face up, a calamity among them.
void HeldScene(int human, int other_human, int computer, int other_computer) {
    Give(human, 2, 2);
    Give(human, 6);
    Give(human, 10, 3);
    Give(human, 13);
    Give(human, 23);  // CIVIL WAR
    Give(other_human, 4, 5);
    Give(computer, 8, 2);
    Give(other_computer, 15);
    Nations[human].treasury = 9;
    Nations[human].stock = static_cast<uint8_t>(Nations[human].stock - 9);
    Round = 3;
    Phase = PhaseTaxation;
    realboard::ShowGameScreen(true);
    CurrentNation = human;
    ShowGoodsHeld();
}

}  // namespace

int main(int argc, char** argv) {
    if (const int status = realboard::StartScreenProgram("goods_screens_demo", 4)) return status;
    realboard::PlaceHomeUnits(1);
    const std::string scene = argc > 1 ? argv[1] : "";
    // The humans and the computers each in nation order, as the discard takes them.
    const realboard::PersonsAndComputers kinds = realboard::TwoPersonsTwoComputers();
    const int* humans = kinds.humans;
    const int* computers = kinds.computers;
    RandomSeed = 42;
    InitTradingCards();
    MarkMouseVisible();
    ShowMouse();
    if (scene == "discard")
        DiscardScene(humans[0], humans[1], computers[0], computers[1]);
    else if (scene == "held")
        HeldScene(humans[0], humans[1], computers[0], computers[1]);
    else
        AcquisitionScene();
    if (missing) std::fprintf(stderr, "goods_screens_demo: a card of the scene was not in its stack\n");
    IntegrityReport cards;
    const bool cards_whole = !CheckCards(&cards);
    if (!cards_whole)
        std::fprintf(stderr, "goods_screens_demo: the cards of stack %d do not add up\n", cards.failing_stack + 1);
    FreeSprites();
    FreeMapData();
    plat::Shutdown();
    return missing ? 4 : cards_whole ? 0 : 5;
}
