// The advances screens on a four-nation board of the real data set, two persons and two
// computers: the first person buys Metalworking with cards, Mining and treasury; the second looks
// at Pottery beside the GRAIN it used against Famine and buys nothing; the first computer buys
// what its rules choose; then the wrap-up, and the TOOLS button of the game screen opens the
// overview, where a click describes one advance.
#include <cstdio>
#include <cstring>

#include "core/shell/dispatch.h"
#include "core/shell/integrity.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "phases/advance_tables.h"
#include "phases/round_phases.h"
#include "platform/input.h"
#include "platform/system.h"
#include "tests/real_board.h"
#include "trade/cards.h"
#include "trade/hands.h"
#include "trade/trade_phases.h"
#include "ui/messages.h"
#include "ui/mouse.h"

namespace {

bool missing = false;
void Give(int nation, int card, int count = 1) {
    for (int i = 0; i < count; ++i) missing = !realboard::GiveFromPile(nation, card) || missing;
}

void Pay(int nation, int treasury) {
    Nations[nation].treasury = static_cast<uint8_t>(treasury);
    Nations[nation].stock = static_cast<uint8_t>(Nations[nation].stock - treasury);
}

}  // namespace

int main() {
    if (const int status = realboard::StartScreenProgram("advance_screens_demo", 4)) return status;
    realboard::PlaceHomeUnits(1);
    const realboard::PersonsAndComputers kinds = realboard::TwoPersonsTwoComputers();
    const int* humans = kinds.humans;
    const int* computers = kinds.computers;
    RandomSeed = 42;
    InitTradingCards();
    const int person = humans[0], buyer = computers[0];
    for (int a : {kPottery, kEngineering, kMining}) Nations[person].advance[a] = 1;
    Give(person, 4);      // IRON
    Give(person, 6);      // SALT
    Give(person, 9);      // WINE
    Give(person, 18, 2);  // GOLD
    Pay(person, 7);
    // The second person can pay Pottery from its treasury; one of its three GRAIN went against
    // Famine this round and stands apart.
    Give(humans[1], 8, 3);
    GrainUsed[humans[1]] = 1;
    Pay(humans[1], 45);
    Give(buyer, 18, 3);  // nine cards: a computer then always buys its pick
    Give(buyer, 5, 3);
    Give(buyer, 1, 3);
    Pay(buyer, 10);
    Nations[buyer].advance[kPottery] = 1;
    Round = 4;
    Phase = PhaseAcquireAdvances;
    MarkMouseVisible();
    ShowMouse();
    AcquireAdvances();
    ShowAcquisitionWrapup();
    // The game screen of the next phase waits for CONTINUE; TOOLS opens the overview over it.
    Phase = PhaseDiscardExcess;
    CurrentNation = person;
    realboard::ShowGameScreen(true);
    ShowEventMessage(WaitContinue, person, FocusNation, "", MediaNone);
    if (missing) std::fprintf(stderr, "advance_screens_demo: a card of the scene was not in its stack\n");
    IntegrityReport cards;
    const bool cards_whole = !CheckCards(&cards);
    if (!cards_whole) std::fprintf(stderr, "advance_screens_demo: the cards of stack %d do not add up\n", cards.failing_stack + 1);
    const bool bought = Nations[person].advance[kMetalworking] == 1 && Nations[person].treasury == 4;
    if (!bought) std::fprintf(stderr, "advance_screens_demo: the person did not buy Metalworking as clicked\n");
    FreeSprites();
    FreeMapData();
    plat::Shutdown();
    return missing ? 4 : !cards_whole ? 5 : !bought ? 6 : 0;
}
