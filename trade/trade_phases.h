// The trade phases and the hand services the round driver uses.
#pragma once

// Deals the deck of a new game into the nine draw piles.
void InitTradingCards();
// Commodity cards plus calamities held.
int CardsHeld(int nation);

void DrawTradingCards();
void AskBuyTradeCard();
void DeclareTradeOffers();
void MakeCounterOffers();
void AcceptTrades();
void CollectOffers();
// RankedResponses: the responses to the nation's offer by the gain if their shown cards are real.
void RankResponses(int nation);
void ReviewTradeDetails();
void CheckExcessGoods();
