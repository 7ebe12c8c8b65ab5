// The deck: dealing a new game's draw piles, the shuffles, and the return of the discard piles.
#include <algorithm>
#include <cstring>

#include "ai/ai_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "core/state/utils.h"
#include "trade/cards.h"
#include "trade/trade_phases.h"
#include "ui/text.h"

namespace {

// Draws the cards without replacement; pick(i, n) gives the position 0..n-1 of the i-th pick
// among the n cards left.
template <typename Pick>
void DrawWithoutReplacement(int count, uint8_t* cards, Pick pick) {
    // A count above kMaxShuffle leaves the cards in their order and makes no draw, since work
    // could not hold them.
    if (count <= 1 || count > kMaxShuffle) {
        if (count == 1) pick(0, 1);  // the one draw is still made
        return;
    }
    uint8_t work[kMaxShuffle];
    std::memcpy(work, cards, static_cast<size_t>(count));
    int left = count;
    // For cards 5, 7, 9 and picks 1, 1, 0, work goes from 5 7 9 to 5 9 to 5, and the result is 7,
    // 9, 5. The clamp keeps p inside the cards left whatever pick returns.
    for (int i = 0; i < count; ++i, --left) {
        const int p = std::clamp(pick(i, left), 0, left - 1);
        cards[i] = work[p];
        std::memmove(work + p, work + p + 1, static_cast<size_t>(left - p - 1));
    }
}

// Index 0 is the bottom of a pile and cards[count - 1] its top. InsertCardsAtBottom leaves the
// count alone, so it is raised here.
void PutAtBottom(CardStack& pile, uint8_t card) {
    if (pile.count < 0 || pile.count >= kStackCards) return;
    InsertCardsAtBottom(1, &card, pile.count, pile.cards);
    ++pile.count;
}

}  // namespace

void ShuffleCards(int count, uint8_t* cards) {
    DrawWithoutReplacement(count, cards, [](int, int n) { return ScaleRandom(Random(), n); });
}

// The column counts from 1. No call to Random is made, so the same table and column give the same
// order again.
void ShuffleCardsPreRolled(int count, uint8_t* cards, int column) {
    if (column < 1 || column > kPreRolledCols) return;
    DrawWithoutReplacement(count, cards, [column](int i, int n) {
        const int v = PreRolled[i % kPreRolledRows][column - 1];
        // The share 30000 / n is rounded down, so a high roll can land one past the end: for n = 7
        // it is 4285, and 29999 / 4285 gives 7, which is cut to 6.
        return std::min(v / (30000 / n), n - 1);
    });
}

// dst needs room for kStackCards cards. Old and new places can overlap, hence memmove, and the
// caller must add len to its own count.
void InsertCardsAtBottom(int len, const uint8_t* src, int count, uint8_t* dst) {
    if (len <= 0 || count < 0 || len + count > kStackCards) return;
    std::memmove(dst + len, dst, static_cast<size_t>(count));
    std::memcpy(dst, src, static_cast<size_t>(len));
}

void InitTradingCards() {
    for (int n = 0; n <= 9; ++n) {
        Nation& nat = Nations[n];
        std::memset(nat.goods, 0, sizeof nat.goods);
        nat.calamities_held = 0;
        std::memset(nat.calamity, 0, sizeof nat.calamity);
        std::memset(nat.calamity_from, kFromStack, sizeof nat.calamity_from);
    }
    std::memset(TradingStock, 0, sizeof TradingStock);
    std::memset(DiscardStack, 0, sizeof DiscardStack);
    std::memset(HeldDiscards, 0, sizeof HeldDiscards);
    for (int s = 0; s < kStacks; ++s) {
        TradingStock[s].first_cnt = StackFirstCount[s];
        TradingStock[s].second_cnt = StackSecondCount[s];
    }
    // Stack s holds commodities 2s + 1 and 2s + 2, so stack 3 gets cards 7 and 8.
    for (int s = 0; s < kStacks; ++s) {
        CardStack& pile = TradingStock[s];
        for (int i = 0; i < pile.first_cnt; ++i) pile.cards[pile.count++] = static_cast<uint8_t>(2 * s + 1);
        for (int i = 0; i < pile.second_cnt; ++i) pile.cards[pile.count++] = static_cast<uint8_t>(2 * s + 2);
        ShuffleCards(pile.count, pile.cards);
    }
    // The tradable calamity is shuffled in with all but the bottom N cards, which then go on
    // top: the first N draws of a stack are commodities.
    const int keep = std::clamp(static_cast<int>(PlayerCount), 0, 9);
    for (int s = 1; s < kStacks; ++s) {
        CardStack& pile = TradingStock[s];
        // With 5 players and 12 cards, the bottom 5 are set apart, the other 7 and the calamity
        // are mixed, and these 8 go in below the 5, giving 13.
        const int n = std::min(keep, static_cast<int>(pile.count));
        uint8_t mixed[kStackCards];
        const int mixed_cnt = pile.count - n + 1;
        std::memcpy(mixed, pile.cards + n, static_cast<size_t>(pile.count - n));
        mixed[mixed_cnt - 1] = StackTradableCalamity[s];
        ShuffleCards(mixed_cnt, mixed);
        InsertCardsAtBottom(mixed_cnt, mixed, n, pile.cards);
        pile.count = static_cast<int16_t>(pile.count + 1);
    }
    // This must follow the shuffles, so that the fixed calamity lies below every other card of its
    // stack.
    for (int s = 1; s <= 4; ++s) PutAtBottom(TradingStock[s], StackFixedCalamity[s]);
}

void ReturnCardToStack(int card) {
    const int s = StackOfCard(card);
    if (s < 0) return;
    CardStack& pile = DiscardStack[s];
    if (pile.count >= 0 && pile.count < kStackCards) {
        pile.cards[pile.count++] = static_cast<uint8_t>(card);
        return;
    }
    // A full discard pile cannot happen while the card totals hold; the card still stays in the
    // game, under its draw pile.
    ReportError("A discard pile is full: the card goes under its stack.");
    PutAtBottom(TradingStock[s], static_cast<uint8_t>(card));
}

// Takes out at most one card and closes the gap. The result is a flag, not the card, so the caller
// looks the card up in StackFixedCalamity.
int TakeFixedCalamity(int stack) {
    if (stack < 0 || stack >= kStacks) return 0;
    CardStack& pile = DiscardStack[stack];
    for (int i = 0; i < pile.count && i < kStackCards; ++i) {
        const int card = pile.cards[i];
        if (card == 19 || card == 21 || card == 23 || card == 25) {
            std::memmove(pile.cards + i, pile.cards + i + 1, static_cast<size_t>(pile.count - i - 1));
            --pile.count;
            return 1;
        }
    }
    return 0;
}

void RestoreDiscardPiles() {
    for (int i = 0; i < kStacks; ++i) {
        CardStack& discards = DiscardStack[i];
        CardStack& draw = TradingStock[i];
        if (discards.count > 0 && discards.count <= kStackCards) {
            // The fixed calamity comes out before the shuffle and goes back last. A draw pile of 4
            // and 5 discards including it end as the old 4 on top, 4 shuffled cards below them and
            // the calamity at the bottom.
            const int fixed = (i >= 1 && i <= 4) ? TakeFixedCalamity(i) : 0;
            ShuffleCards(discards.count, discards.cards);
            if (draw.count >= 0 && draw.count + discards.count <= kStackCards) {
                InsertCardsAtBottom(discards.count, discards.cards, draw.count, draw.cards);
                draw.count = static_cast<int16_t>(draw.count + discards.count);
            }
            if (fixed) PutAtBottom(draw, StackFixedCalamity[i]);
        }
        discards.count = 0;
    }
}

namespace {

// Moves the cards of from onto the top of to, as many as fit.
void AppendPile(CardStack& from, CardStack& to) {
    if (from.count <= 0 || from.count > kStackCards || to.count < 0) return;
    // The lowest cards of from go first. With 5 cards and room for 3, the bottom 3 move and the
    // other 2 slide down to index 0.
    const int moved = std::min<int>(from.count, kStackCards - to.count);
    std::memcpy(to.cards + to.count, from.cards, static_cast<size_t>(moved));
    to.count = static_cast<int16_t>(to.count + moved);
    std::memmove(from.cards, from.cards + moved, static_cast<size_t>(from.count - moved));
    from.count = static_cast<int16_t>(from.count - moved);
}

}  // namespace

// Cards held here are out of reach of RestoreDiscardPiles, which reads only DiscardStack, until
// ReleaseHeldDiscards puts them back.
void HoldBackDiscardPiles() {
    for (int s = 0; s < kStacks; ++s) AppendPile(DiscardStack[s], HeldDiscards[s]);
}

void ReleaseHeldDiscards() {
    for (int s = 0; s < kStacks; ++s) AppendPile(HeldDiscards[s], DiscardStack[s]);
}
