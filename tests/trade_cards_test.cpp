// The deck and the hands: the deal of a new game, the shuffles, the discard piles' return and
// the card moves between stacks and hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "ai/ai_state.h"
#include "core/shell/integrity.h"
#include "core/state/utils.h"
#include "state_fixture.h"
#include "trade/cards.h"
#include "trade/hands.h"
#include "trade/trade_phases.h"

namespace {

// Copies of each card id in the pile.
std::array<int, kLastCardId + 1> Census(const CardStack& pile) {
    std::array<int, kLastCardId + 1> n{};
    for (int i = 0; i < pile.count; ++i) ++n[pile.cards[i]];
    return n;
}

// The top of a pile is the end of its array: in a pile of 14 cards index 13 gives 1 and index 0
// gives 14. A card that is absent gives 0, which no real position can be.
int PositionFromTop(const CardStack& pile, int card) {
    for (int i = pile.count - 1; i >= 0; --i)
        if (pile.cards[i] == card) return pile.count - i;
    return 0;
}

// CheckCards answers true when it finds a fault, so the result is turned round. Tests that add or
// take away cards by hand must balance the piles before asking.
bool CardsConsistent() {
    IntegrityReport r;
    return !CheckCards(&r);
}

}  // namespace

TEST(CardTables, EveryCardAgreesWithItsStack) {
    int deck[kStacks] = {};
    for (int c = 1; c <= kLastCardId; ++c) {
        const int s = StackOfCard(c);
        ASSERT_GE(s, 0) << c;
        EXPECT_EQ(CardStackNumber[c], s + 1) << c;
        EXPECT_STRNE(CardName[c], "");
        if (IsCommodity(c)) {
            EXPECT_EQ(CardFaceValue[c], s + 1) << c;
            EXPECT_EQ(IsTradableCalamity(c), 0);
            // Commodities lie two to a stack with ids 2s + 1 and 2s + 2, so an odd id takes the
            // first count and an even one the second; for SALT, id 6, that is stack index 2 and
            // its second count.
            deck[s] += (c % 2 ? StackFirstCount[s] : StackSecondCount[s]);
        } else {
            ++deck[s];
            EXPECT_EQ(IsTradableCalamity(c), StackTradableCalamity[s] == c ? 1 : 0) << c;
        }
    }
    for (int s = 0; s < kStacks; ++s) EXPECT_EQ(deck[s], StackTrueCount[s]) << s;
    EXPECT_STREQ(CardName[0], "");
    EXPECT_STREQ(CardName[29], "ICONOCLASM & HERESY");
    EXPECT_EQ(StackOfCard(0), -1);
    EXPECT_EQ(StackOfCard(31), -1);
}

class Deck : public testing::TestWithParam<int> {};

// The top cards of each pile, one per player, must be commodities, so the first round of draws
// from a stack cannot bring a calamity. Several seeds are tried because a single shuffle could
// satisfy this by chance.
TEST_P(Deck, DealKeepsCalamitiesBelowTheFirstDrawsAndFixedOnesAtTheBottom) {
    const int players = GetParam();
    for (uint32_t seed : {1u, 77u, 123456u, 99999999u}) {
        SetUpSmallGame(players);
        RandomSeed = seed;
        // A card left over from an earlier game, to show that the deal empties the hands as well.
        Nations[3].goods[5] = 4;
        InitTradingCards();
        EXPECT_EQ(Nations[3].goods[5], 0);
        for (int s = 0; s < kStacks; ++s) {
            const CardStack& pile = TradingStock[s];
            ASSERT_EQ(pile.count + 0, StackTrueCount[s]);
            EXPECT_EQ(DiscardStack[s].count + 0, 0);
            const auto n = Census(pile);
            EXPECT_EQ(n[2 * s + 1], StackFirstCount[s]);
            EXPECT_EQ(n[2 * s + 2], StackSecondCount[s]);
            for (int i = pile.count - players; i < pile.count; ++i)
                EXPECT_TRUE(IsCommodity(pile.cards[i])) << "stack " << s << " index " << i;
            if (s >= 1) {
                // A missing calamity fails here too, since its position of 0 is not greater than
                // the number of players.
                EXPECT_GT(PositionFromTop(pile, StackTradableCalamity[s]), players);
            }
            if (s >= 1 && s <= 4) {
                EXPECT_EQ(pile.cards[0], StackFixedCalamity[s]);
            }
        }
        EXPECT_TRUE(CardsConsistent());
    }
}
INSTANTIATE_TEST_SUITE_P(Players, Deck, testing::Values(3, 5, 8));

TEST(Deck, DealIsShuffledAndFollowsTheSeed) {
    SetUpSmallGame(4);
    RandomSeed = 5;
    InitTradingCards();
    CardStack first[kStacks];
    std::memcpy(first, TradingStock, sizeof first);
    RandomSeed = 5;
    InitTradingCards();
    EXPECT_EQ(std::memcmp(first, TradingStock, sizeof first), 0);
    // Stack 3 dealt unshuffled would be eight TIMBER under nine SALT.
    const CardStack& p = TradingStock[2];
    // Index 0 is left out: it holds the fixed calamity, id 21, which is above the ids 5 and 6 and
    // would make even an unshuffled pile look unsorted.
    EXPECT_FALSE(std::is_sorted(p.cards + 1, p.cards + p.count));
}

// Equal seeds at the end show that the shuffle made twelve draws, one per card; a change in that
// count would shift all later draws of a seeded game.
TEST(Shuffle, UsesOneRandomPerCardAndKeepsTheCards) {
    uint8_t cards[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    RandomSeed = 42;
    ShuffleCards(12, cards);
    const uint32_t after = RandomSeed;
    RandomSeed = 42;
    for (int i = 0; i < 12; ++i) Random();
    EXPECT_EQ(RandomSeed, after);
    std::sort(cards, cards + 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(cards[i], i + 1);
}

TEST(Shuffle, PreRolledClampsHighValuesAndStartsAtRowZero) {
    // For seven cards 30000 / 7 is 4285 and 29999 / 4285 is 7, one past the last index 6, so the
    // pick has to be held to 6.
    for (auto& row : PreRolled)
        for (int16_t& v : row) v = 29999;
    uint8_t cards[7] = {1, 2, 3, 4, 5, 6, 7};
    ShuffleCardsPreRolled(7, cards, 3);  // each pick takes the last card left
    const uint8_t reversed[7] = {7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(std::memcmp(cards, reversed, 7), 0);

    for (auto& row : PreRolled)
        for (int16_t& v : row) v = 0;
    // The remaining zeros each pick the first card left, so 10, 11 and 13 keep their order behind
    // 12.
    PreRolled[0][0] = 15000;  // 15000 / (30000 / 4) = 2: the third of four
    uint8_t four[4] = {10, 11, 12, 13};
    ShuffleCardsPreRolled(4, four, 1);
    const uint8_t expect[4] = {12, 10, 11, 13};
    EXPECT_EQ(std::memcmp(four, expect, 4), 0);
}

class Hands : public testing::Test {
protected:
    void SetUp() override {
        SetUpSmallGame(4);
        RandomSeed = 9;
        InitTradingCards();
    }
};

TEST_F(Hands, DrawTakesTheTopAndAnEmptyPileGivesNothing) {
    const int top = TradingStock[0].cards[TradingStock[0].count - 1];
    EXPECT_EQ(DrawFromStack(0, 2), top);
    EXPECT_EQ(Nations[2].goods[top], 1);
    EXPECT_EQ(TradingStock[0].count + 0, 13);
    EXPECT_TRUE(CardsConsistent());

    TradingStock[5].count = 0;
    const Nation before = Nations[2];
    EXPECT_EQ(DrawFromStack(5, 2), 0);
    EXPECT_EQ(std::memcmp(&before, &Nations[2], sizeof before), 0);
    EXPECT_EQ(TradingStock[5].count + 0, 0);
}

TEST_F(Hands, DrawnCalamityTakesTheNextSlotFromTheStack) {
    CardStack& p = TradingStock[8];
    p.cards[p.count - 1] = 30;
    EXPECT_EQ(DrawFromStack(8, 1), 30);
    EXPECT_EQ(Nations[1].calamities_held, 1);
    EXPECT_EQ(Nations[1].calamity[0], 30);
    EXPECT_EQ(Nations[1].calamity_from[0], kFromStack);
}

TEST_F(Hands, ValueAndCount) {
    Nations[1].goods[6] = 3;   // SALT
    Nations[1].goods[18] = 1;  // GOLD
    Nations[1].calamities_held = 2;
    // A set is worth the square of its size times the face value: 3 x 3 x 3 for SALT plus 1 x 1 x
    // 9 for GOLD makes 36. Calamities add nothing to the value but count as cards, so 3 + 1 + 2
    // makes 6.
    EXPECT_EQ(HandValue(1), 36);
    EXPECT_EQ(CardsHeld(1), 6);
    EXPECT_EQ(HandValue(2), 0);
}

TEST_F(Hands, RemovingACalamityMovesTheSlotsAboveDown) {
    Nation& h = Nations[1];
    const uint8_t ids[3] = {26, 20, 29};
    for (int i = 0; i < 3; ++i) AddCardToHand(ids[i], h, Nations[i + 2]);
    EXPECT_EQ(h.calamity_from[1], Nations[3].id);

    RemoveCardFromHand(26, h);
    EXPECT_EQ(h.calamities_held, 2);
    EXPECT_EQ(h.calamity[0], 20);
    EXPECT_EQ(h.calamity_from[0], Nations[3].id);
    EXPECT_EQ(h.calamity[1], 29);
    EXPECT_EQ(h.calamity_from[1], Nations[4].id);
    EXPECT_EQ(h.calamity[2], 0);
    EXPECT_EQ(h.calamity_from[2], kFromStack);

    const Nation before = h;
    RemoveCardFromHand(30, h);  // not held
    RemoveCardFromHand(0, h);
    EXPECT_EQ(std::memcmp(&before, &h, sizeof before), 0);

    RemoveCalamityFromHand(20, h);  // the scratch form leaves the freed slot
    EXPECT_EQ(h.calamities_held, 1);
    EXPECT_EQ(h.calamity[0], 29);
    // Slot 1 still has its old content; calamities_held of 1 tells readers to stop before it.
    EXPECT_EQ(h.calamity[1], 29);
}

// Ids and givers are parallel arrays, so sorting has to move both: 29 goes from slot 0 to slot 3
// and its giver, 3, goes with it.
TEST_F(Hands, SortCarriesTheGivers) {
    Nation& h = Nations[1];
    const uint8_t ids[4] = {29, 20, 26, 22};
    const uint8_t from[4] = {3, 255, 2, 4};
    for (int i = 0; i < 4; ++i) {
        h.calamity[i] = ids[i];
        h.calamity_from[i] = from[i];
    }
    h.calamities_held = 4;
    SortCalamities(1);
    const uint8_t sorted[4] = {20, 22, 26, 29};
    const uint8_t givers[4] = {255, 4, 2, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(h.calamity[i], sorted[i]);
        EXPECT_EQ(h.calamity_from[i], givers[i]);
    }
}

TEST_F(Hands, ANinthCalamityGoesToItsDiscardPile) {
    Nation& h = Nations[1];
    for (int c = 19; c <= 26; ++c) {
        h.calamity[h.calamities_held] = static_cast<uint8_t>(c);
        h.calamity_from[h.calamities_held++] = kFromStack;
        --TradingStock[CalamityStack[c]].count;  // as if drawn: keep the totals whole
    }
    // Card 28 belongs to stack index 6, so one card is taken off there before it turns up on that
    // stack's discard pile.
    --TradingStock[6].count;
    EXPECT_FALSE(AddCardToHand(28, h, Nations[2]));
    EXPECT_EQ(h.calamities_held, 8);
    EXPECT_EQ(DiscardStack[6].count + 0, 1);
    EXPECT_EQ(DiscardStack[6].cards[0], 28);
    EXPECT_TRUE(CardsConsistent());
}

TEST_F(Hands, ReturnedCardsGoToTheirOwnDiscardPile) {
    // A commodity's stack index is (id - 1) / 2, so 9 gives 4 and 18 gives 8; the calamities from
    // 19 up do not follow that formula.
    const struct { int card, stack; } cases[] = {{1, 0}, {2, 0}, {9, 4}, {18, 8}, {19, 1}, {27, 5}, {30, 8}};
    for (const auto& c : cases) {
        const int before = DiscardStack[c.stack].count;
        ReturnCardToStack(c.card);
        ASSERT_EQ(DiscardStack[c.stack].count + 0, before + 1) << c.card;
        EXPECT_EQ(DiscardStack[c.stack].cards[before], c.card);
    }
}

TEST_F(Hands, RestoreKeepsTheFixedCalamityAtTheBottom) {
    // Draw stack 3 empty, its FAMINE last, and discard every card again.
    for (int i = 0; i < StackTrueCount[2]; ++i) {
        // The draw takes from the top, so the fixed calamity at index 0 comes out last and ends on
        // top of the discard pile.
        const int card = DrawFromStack(2, 1);
        RemoveCardFromHand(card, Nations[1]);
        ReturnCardToStack(card);
    }
    ASSERT_EQ(DiscardStack[2].cards[DiscardStack[2].count + 0 - 1], 21);
    // Stack 2: only its VOLCANO/EARTHQUAKE on the discard pile.
    CardStack& s2 = TradingStock[1];
    // Closes the gap over index 0, where the fixed calamity lay. The move uses the old count, so
    // the count is lowered after it.
    std::memmove(s2.cards, s2.cards + 1, static_cast<size_t>(s2.count - 1));
    --s2.count;
    ReturnCardToStack(19);
    RestoreDiscardPiles();
    EXPECT_EQ(TradingStock[2].count + 0, StackTrueCount[2]);
    EXPECT_EQ(TradingStock[2].cards[0], 21);
    EXPECT_EQ(Census(TradingStock[2])[21], 1);
    EXPECT_EQ(TradingStock[1].count + 0, StackTrueCount[1]);
    EXPECT_EQ(TradingStock[1].cards[0], 19);
    for (int s = 0; s < kStacks; ++s) EXPECT_EQ(DiscardStack[s].count + 0, 0);
    EXPECT_TRUE(CardsConsistent());
}

TEST_F(Hands, RestorePutsDiscardsUnderTheDrawPile) {
    const int top = TradingStock[7].cards[TradingStock[7].count - 1];
    for (int i = 0; i < 3; ++i) {
        const int card = DrawFromStack(7, 2);
        // The first card drawn stays in the hand and the next two go to the discard pile, so the
        // restored pile is one card short of full.
        if (i > 0) {
            RemoveCardFromHand(card, Nations[2]);
            ReturnCardToStack(card);
        }
    }
    // The next card due before the restore must still be next after it; the two returned cards go
    // below.
    const uint8_t left = TradingStock[7].cards[TradingStock[7].count - 1];
    RestoreDiscardPiles();
    EXPECT_EQ(TradingStock[7].count + 0, StackTrueCount[7] - 1);
    EXPECT_EQ(TradingStock[7].cards[TradingStock[7].count + 0 - 1], left);
    EXPECT_EQ(Nations[2].goods[top], 1);
    EXPECT_TRUE(CardsConsistent());
}

TEST(InsertAtBottom, ShiftsThePileUpAndRefusesOverflow) {
    uint8_t pile[kStackCards] = {5, 6, 7};
    const uint8_t src[2] = {1, 2};
    InsertCardsAtBottom(2, src, 3, pile);
    const uint8_t want[5] = {1, 2, 5, 6, 7};
    EXPECT_EQ(std::memcmp(pile, want, 5), 0);
    InsertCardsAtBottom(2, src, 18, pile);  // 20 cards would not fit
    EXPECT_EQ(std::memcmp(pile, want, 5), 0);
}
