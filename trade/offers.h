// The offers of a trading session: the session's table of declared offers, the checks of an
// offer or a response before it stands, and the small services every trading step shares.
#pragma once

#include <cstdint>
#include <string>

#include "core/state/game_state.h"

// The session's copy of one declared offer.
struct OfferRow {
    TradeOffer offer;        // the shown cards (first five bytes) mixed unless the real goods are known
    uint8_t shown[5];        // the shown cards mixed again, for the trade log
    uint8_t nation;          // the offering nation
    uint8_t reserved;        // always 0, copied into each response
    uint8_t last_responder;  // 255, then the last nation that completed a response
};

constexpr int kOfferRows = 8;
constexpr uint8_t kNoResponder = 255;
extern OfferRow OfferTable[kOfferRows];  // OfferCnt rows in use (core/shell/round_driver.h)

// 0 while a nation composes its own offer, 1 while it composes a response.
extern int32_t ComposeMode;

bool GoodsKnown();
bool TradePbem();
bool InPlay(int nation);
// The number of cards a nation must hold to trade; a computer nation needs at least 6.
int TradeMinimum(int nation);
// A response's shown cards: its two truly stated cards and its declared card, the rest empty.
void SetResponseShownCards(CounterOffer& c);
// Fills OfferTable from the nations' offers.
void CollectOffers();
// The row of the nation's offer, -1 when it has none.
int OfferRowOf(int nation);
// Mixes the first count entries of TurnOrder with the draws ShuffleCards makes for count cards.
void ShuffleTurnOrder(int count);
// The first count entries of TurnOrder become the nations in play in number order.
void SetTurnOrderInNationOrder();

// Why the nation's own offer or its response cannot stand ("" when it can). An offer with
// nothing set is no offer and stands.
std::string OfferProblem(int nation, const TradeOffer& offer);
std::string ResponseProblem(int nation, const CounterOffer& response);
// True when the hand holds every card of the list (0 entries are skipped).
bool HandHolds(const Nation& hand, const uint8_t* cards, int count);

// The response being composed (ComposeMode 1) and the offer row it answers.
extern CounterOffer* ComposedResponse;
extern int32_t AnsweredOffer;
// Checks the offer (ComposeMode 0) or the response being composed: -1 accepted, -15 refused
// with the reason shown. An accepted own offer sets WantedCnt; an accepted response is addressed.
int ValidateOffer(int nation);
