// The play-by-email "Accept Trades" screen on a four-nation board of the real data set: the
// file's own nation faces three responses to its offer and ranks them for the host.
#include <cstdio>

#include "core/shell/dispatch.h"
#include "core/shell/integrity.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "platform/input.h"
#include "platform/system.h"
#include "tests/real_board.h"
#include "trade/cards.h"
#include "trade/hands.h"
#include "trade/offers.h"
#include "trade/trade_phases.h"
#include "ui/mouse.h"

namespace {

bool missing = false;
void Give(int nation, int card, int count = 1) {
    for (int i = 0; i < count; ++i) missing = !realboard::GiveFromPile(nation, card) || missing;
}

// A response of responder to the offerer: two cards truly stated and a declared card given.
void Respond(int offerer, int responder, int a, int b, int declared, int given) {
    Give(responder, a);
    Give(responder, b);
    Give(responder, given);
    CounterOffer& c = CounterOfferTable[CounterOfferCnt++];
    c.offerer = static_cast<uint8_t>(offerer);
    c.responder = static_cast<uint8_t>(responder);
    c.truly_stated[0] = static_cast<uint8_t>(a);
    c.truly_stated[1] = static_cast<uint8_t>(b);
    c.bluff[0] = static_cast<uint8_t>(declared);
    c.bluff_replacement[0] = static_cast<uint8_t>(given);
}

}  // namespace

int main() {
    if (const int status = realboard::StartScreenProgram("accept_trades_demo", 4)) return status;
    realboard::PlaceHomeUnits(1);
    Options.flags |= kOptPbem;
    RandomSeed = 42;
    InitTradingCards();
    MarkMouseVisible();
    ShowMouse();
    const int own = TurnOrder[0];
    Options.file_nation = static_cast<int8_t>(own);
    Round = 3;
    Phase = PhaseAcceptTrades;
    TradeSession = 1;
    // The offer: two PAPYRUS truly stated, a SALT declared and an OCHRE given for it.
    Give(own, 3, 3);
    Give(own, 1, 2);
    Give(own, 9);
    TradeOffer& offer = Nations[own].offer;
    offer.truly_stated[0] = offer.truly_stated[1] = 3;
    offer.bluff[0] = 6;
    offer.bluff_replacement[0] = 1;
    offer.wanted[0] = 8;
    Respond(own, TurnOrder[1], 8, 8, 10, 10);
    Respond(own, TurnOrder[2], 5, 7, 9, 2);
    Respond(own, TurnOrder[3], 1, 4, 4, 4);
    CollectOffers();
    AcceptTrades();
    if (missing) std::fprintf(stderr, "accept_trades_demo: a card of the scene was not in its stack\n");
    FreeSprites();
    FreeMapData();
    plat::Shutdown();
    return missing ? 4 : 0;
}
