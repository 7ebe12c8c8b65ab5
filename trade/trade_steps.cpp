#include "trade/trade_phases.h"

void DrawTradingCards() {}
void AskBuyTradeCard() {}
void DeclareTradeOffers() {}
void MakeCounterOffers() {}
void AcceptTrades() {}
void CollectOffers() {}
void ReviewTradeDetails() {}
void CheckExcessGoods() {}
