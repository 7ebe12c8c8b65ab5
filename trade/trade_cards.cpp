#include <cstring>

#include "core/nation.h"
#include "trade/trade_phases.h"
#include "trade/trade_state.h"

namespace {

constexpr int16_t kFirstCount[kStacks] = {7, 7, 8, 7, 6, 5, 5, 4, 4};
constexpr int16_t kSecondCount[kStacks] = {7, 8, 9, 8, 7, 6, 6, 5, 5};
constexpr uint8_t kFixedCalamity[kStacks] = {0, 19, 21, 23, 25, 0, 0, 0, 0};
constexpr uint8_t kTradableCalamity[kStacks] = {0, 20, 22, 24, 26, 27, 28, 29, 30};

}  // namespace

// Every card of each stack in its pile: the fixed calamity at the bottom, then the two
// commodities, the tradable calamity on top. The shuffle of the deal is the card module's.
void InitTradingCards() {
    std::memset(TradingStock, 0, sizeof TradingStock);
    std::memset(DiscardStack, 0, sizeof DiscardStack);
    std::memset(HeldDiscards, 0, sizeof HeldDiscards);
    for (int s = 0; s < kStacks; ++s) {
        CardStack& pile = TradingStock[s];
        pile.first_cnt = kFirstCount[s];
        pile.second_cnt = kSecondCount[s];
        auto put = [&pile](uint8_t card) { pile.cards[pile.count++] = card; };
        if (kFixedCalamity[s]) put(kFixedCalamity[s]);
        for (int i = 0; i < kFirstCount[s]; ++i) put(static_cast<uint8_t>(2 * s + 1));
        for (int i = 0; i < kSecondCount[s]; ++i) put(static_cast<uint8_t>(2 * s + 2));
        if (kTradableCalamity[s]) put(kTradableCalamity[s]);
    }
}

int CardsHeld(int nation) {
    if (nation < 0 || nation >= kNationRecords) return 0;
    const Nation& n = Nations[nation];
    int total = n.calamities_held;
    for (int c = 1; c <= 18; ++c) total += static_cast<int8_t>(n.goods[c]);
    return total;
}
