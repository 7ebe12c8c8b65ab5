#include "trade/trade_phases.h"

void DeclareTradeOffers() {}
void MakeCounterOffers() {}
void AcceptTrades() {}
void CollectOffers() {}
void ReviewTradeDetails() {}
