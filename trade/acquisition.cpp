/*
 * Runs the buying and drawing side of the trade cards. OrderNationsForAcquisition sets the turn
 * order, DrawCityCards fills a hand from the stacks its cities reach, and purchases by computer
 * nations go through BuyCardFromStack, which alone moves the money. The two computer rules differ:
 * AnyStackChoice looks for pairs in the hand, while BuysNinth weighs stock, cities and hand size
 * for the ninth stack.
 */
#include "trade/acquisition.h"

#include <algorithm>

#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "phases/goods_value.h"
#include "trade/cards.h"
#include "trade/hands.h"

int32_t DrawsPerStack = 1;
int32_t CardsDrawn, CardsBought;
int32_t HandAtStart[8];

namespace {

// The range test comes first so that an index outside the playable nations never reaches the
// Nations array.
bool InPlay(int n) { return n >= 1 && n <= kLastPlayableNation && Nations[n].player_kind != kNotInPlay; }

int Cities(int n) { return std::clamp<int>(Nations[n].cities_built, 0, kStacks); }

// Read as signed, so a count byte of 255 is -1 and not a large holding.
int Held(int n, int card) { return static_cast<int8_t>(Nations[n].goods[card]); }
// One card of each kind is not enough: one of the two kinds must be held twice.
bool Pair(int n, int a, int b) { return Held(n, a) >= 2 || Held(n, b) >= 2; }

// The stack number 1..9 a computer buys from under "Allow purchase from any stack", 0 none.
int AnyStackChoice(int n) {
    const Nation& nat = Nations[n];
    const int cities = nat.cities_built, treasury = nat.treasury;
    // The tiers exclude each other. With 3 cities, treasury 20 and two cards of id 12, this branch
    // finds no pair and returns 0 without looking at stack 6.
    if (cities <= 3 && treasury >= 6) {
        if (Pair(n, 6, 5)) return 3;
        if (Pair(n, 4, 3)) return 2;
        if (Pair(n, 2, 1)) return 1;
        return 0;
    }
    if (cities <= 5 && treasury >= 10) {
        if (Pair(n, 10, 9)) return 5;
        if (Pair(n, 8, 7)) return 4;
        return 0;
    }
    // This tier takes the first pair found from stack 6 upwards, not the dearest stack the
    // treasury could pay for.
    if (treasury < 18 || nat.stock >= 18) return 0;
    if (Pair(n, 12, 11)) return 6;
    if (Pair(n, 14, 13)) return 7;
    if (Pair(n, 16, 15)) return 8;
    if (Pair(n, 18, 17)) return 9;
    return 0;
}

// Whether a computer buys from the ninth stack without the variant.
bool BuysNinth(int n) {
    const Nation& nat = Nations[n];
    if (nat.treasury < StackPrice(kNinthStack)) return false;
    BuildMiningList(n);
    // With 6 cities, a stock below 12 is enough reason to buy.
    if (nat.stock < 2 * nat.cities_built) return true;
    if (CouldNotPopulate[n] && (UpdateAdvanceStates(n, -1, 0) == 0 || CardsHeld(n) <= 8)) return true;
    if (Held(n, 18) >= 1 && Held(n, 17) >= 1) return true;
    return nat.cities_built == 9 && nat.stock < 25;
}

}  // namespace

void OrderNationsForAcquisition() {
    int order[kLastPlayableNation];
    int count = 0;
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (InPlay(n)) order[count++] = n;
    // The list is built in nation order and the sort is stable, which settles ties: nations 2, 5
    // and 7 with 4, 3 and 4 cities come out as 5, 2, 7.
    std::stable_sort(order, order + count, [](int a, int b) { return Nations[a].cities_built < Nations[b].cities_built; });
    for (int i = 0; i < 8; ++i) TurnOrder[i] = static_cast<int16_t>(i < count ? order[i] : 0);
    TurnOrderCount = static_cast<int16_t>(NationsInGame);
}

std::vector<CityDraw> DrawCityCards(int nation) {
    std::vector<CityDraw> draws;
    if (!InPlay(nation)) return draws;
    // With 3 cities and two draws per stack this records stacks 0, 0, 1, 1, 2, 2; a draw from an
    // empty stack is still recorded, with card 0.
    for (int s = 0; s < Cities(nation); ++s)
        for (int j = 0; j < DrawsPerStack; ++j) draws.push_back({s, j, DrawFromStack(s, nation)});
    SortCalamities(nation);
    return draws;
}

int MayBuyTradeCard(int nation) {
    if (!InPlay(nation)) return 0;
    const int treasury = Nations[nation].treasury;
    if ((Options.flags & kOptBuyAnyStack) == 0)
        return treasury >= StackPrice(kNinthStack) && TradingStock[kNinthStack].count > 0 ? 1 : 0;
    for (int s = 0; s < kStacks; ++s)
        if (TradingStock[s].count > 0 && StackPrice(s) <= treasury) return 1;
    return 0;
}

int BuyCardFromStack(int nation, int stack) {
    if (!InPlay(nation) || stack < 0 || stack >= kStacks) return 0;
    Nation& nat = Nations[nation];
    const int price = StackPrice(stack);
    // The price is checked before the draw, because the draw already takes the card; payment waits
    // until a card has come, so an empty stack costs nothing.
    if (nat.treasury < price) return 0;
    const int card = DrawFromStack(stack, nation);
    if (card == 0) return 0;
    nat.treasury = static_cast<uint8_t>(nat.treasury - price);
    // The price moves from treasury to stock, keeping their sum: buying from stack index 2 turns
    // treasury 20 and stock 5 into 14 and 11.
    nat.stock = static_cast<uint8_t>(nat.stock + price);
    ++nat.cards_bought;
    StackBought[nation] = stack;
    SortCalamities(nation);
    return card;
}

int ComputerBuysTradeCard(int nation) {
    if (!InPlay(nation)) return 0;
    int k = 0;
    if ((Options.flags & kOptBuyAnyStack) != 0) {
        k = AnyStackChoice(nation);
        // An empty stack ends the attempt; no second choice is made.
        if (k >= 1 && TradingStock[k - 1].count <= 0) k = 0;
    } else if (BuysNinth(nation)) {
        k = kNinthStack + 1;
    }
    if (k < 1 || BuyCardFromStack(nation, k - 1) == 0) return 0;
    // A ninth-stack purchase gives 9 * 256 + 1 = 2305.
    return k * 256 + 1;
}

int ComputerBuysTradeCards(int nation) {
    int bought = 0;
    // Each purchase changes the hand, treasury and stock, so the choice is made afresh every time.
    while (ComputerBuysTradeCard(nation) != 0) {
        ++bought;
        if (Nations[nation].treasury < 6) break;
    }
    return bought;
}
