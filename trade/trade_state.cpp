/*
 * Defines the trade globals declared in the header, with static storage and so zeroed at start:
 * the piles, offers and log are empty until the trading code fills them.
 */
#include "trade/trade_state.h"

CardStack TradingStock[kStacks];
CardStack DiscardStack[kStacks];
CardStack HeldDiscards[kStacks];
int16_t HeldDiscardsPending = 0;
int16_t ReturnPilesPending = 0;

CounterOffer CounterOfferTable[kCounterOfferRows];
int16_t CounterOfferCnt = 0;
RankedResponse RankedResponses[kRankedRows];
int16_t RankedCnt = 0;
int16_t AcceptancePending = 0;
TradeLogRecord TradeLog;
TradeDetail PbemTradeRecords[9];
uint8_t PbemTraded[9];
uint8_t SitOut = 0;
uint8_t WantsTrade[12];
int32_t TradingEverPossible = 0;

int32_t StackBought[10];
int32_t WantedCnt[10];
int16_t BuyDeclaration[10];
