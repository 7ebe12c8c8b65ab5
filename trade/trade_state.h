// The trade subsystem's saved state: the card stacks, the session's counter offers and ranked
// responses, the trade log, the play-by-email trade records and the purchase bookkeeping.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kStacks = 9;
constexpr int kStackCards = 19;
constexpr int kLastCardId = 30;
constexpr int kCounterOfferRows = 56;
constexpr int kRankedRows = 7;
constexpr int kTradeLogRows = 32;

#pragma pack(push, 1)
struct CardStack {
    int16_t count;        // cards in the pile, 0..19
    int16_t first_cnt;    // set-up count of the stack's first commodity
    int16_t second_cnt;   // and of its second
    uint8_t cards[19];    // index 0 the bottom, count - 1 the top
};

struct CounterOffer {
    uint8_t truly_stated[2];
    uint8_t bluff[3];
    uint8_t bluff_replacement[3];
    uint8_t shown[5];
    uint8_t offerer;      // 0 for an empty response
    uint8_t responder;
    uint8_t reserved;
};

struct RankedResponse {
    CounterOffer response;
    int16_t gain;
    uint8_t index;        // row in CounterOfferTable
    uint8_t preference;   // play-by-email acceptance rank 1..7, 0 none
};

struct TradeSide {
    uint8_t truly_stated[2];
    uint8_t bluff_replacement[3];
    uint8_t bluff[3];
    int8_t honest;        // 1 or -1
};

struct TradeDetail {
    TradeSide offerer_side;
    TradeSide responder_side;
};

struct TradeLogRecord {
    uint8_t count;
    uint8_t offer_cards[kTradeLogRows][5];
    uint8_t response_cards[kTradeLogRows][5];
    uint8_t offerer[kTradeLogRows];
    uint8_t responder[kTradeLogRows];
    uint8_t session[kTradeLogRows];
};
#pragma pack(pop)
static_assert(sizeof(CardStack) == 25);
static_assert(sizeof(CounterOffer) == 16);
static_assert(sizeof(RankedResponse) == 20);
static_assert(sizeof(TradeSide) == 9);
static_assert(sizeof(TradeDetail) == 18);
static_assert(sizeof(TradeLogRecord) == 417);

extern CardStack TradingStock[kStacks];
extern CardStack DiscardStack[kStacks];
extern CardStack HeldDiscards[kStacks];
extern int16_t HeldDiscardsPending;
extern int16_t ReturnPilesPending;

extern CounterOffer CounterOfferTable[kCounterOfferRows];
extern int16_t CounterOfferCnt;
extern RankedResponse RankedResponses[kRankedRows];
extern int16_t RankedCnt;
extern int16_t AcceptancePending;
extern TradeLogRecord TradeLog;
extern TradeDetail PbemTradeRecords[9];
extern uint8_t PbemTraded[9];          // 255 no trade, 0 as offerer, 1 as responder
extern uint8_t SitOut;
extern uint8_t WantsTrade[12];
extern int32_t TradingEverPossible;

extern int32_t StackBought[10];        // 0-based stack of the last card bought, -1 none
extern int32_t WantedCnt[10];
extern int16_t BuyDeclaration[10];     // -97 buy, -98 do not buy, 0 undecided
