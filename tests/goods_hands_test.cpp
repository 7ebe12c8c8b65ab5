// The hand rules every trade screen shares: the layout and its squeeze, the hit test, the value
// with Mining, the computer's discards, and the calamity driver's bookkeeping of the hands.
#include <gtest/gtest.h>

#include "core/state/cmdline.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "calamity/calamity_driver.h"
#include "core/shell/dispatch.h"
#include "core/shell/integrity.h"
#include "core/state/utils.h"
#include "phases/advance_tables.h"
#include "phases/goods_value.h"
#include "state_fixture.h"
#include "trade/cards.h"
#include "trade/discard_excess.h"
#include "trade/goods_screens.h"
#include "trade/hand_display.h"
#include "trade/hands.h"

namespace {

bool CardsWhole() {
    IntegrityReport r;
    return !CheckCards(&r);
}

void Give(int n, int card, int count = 1, int giver = kFromStack) {
    for (int i = 0; i < count; ++i) {
        TakeFromStock(card);
        Nation from{};
        from.id = static_cast<uint8_t>(giver);
        AddCardToHand(card, Nations[n], from);
    }
}

// The width a layout's cards would need at other pitches.
int NeededAt(const HandLayout& l, int card_pitch, int set_pitch) {
    int width = 0;
    for (size_t i = 0; i < l.cards.size(); ++i) {
        const bool set_follows = i + 1 < l.cards.size() && l.cards[i + 1].card == l.cards[i].card &&
                                 IsCommodity(l.cards[i].card);
        width += set_follows ? set_pitch : card_pitch;
    }
    return width;
}

class HandRules : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpSmallGame(4);
        MakeConsistent();
        MiningBought = MiningApplied = 0;
        CarryForward = TreasuryContribution = 0;
        std::memset(PurchaseGoods, 0, sizeof PurchaseGoods);
    }
};

}  // namespace

TEST_F(HandRules, TheLayoutSqueezesToItsRow) {
    // Hand sizes 1..40 of one commodity each (sets of up to three), in rows of several widths:
    // the cards stay inside the row while they can, the pitches never grow, the set pitch stops at 3.
    for (int cards = 1; cards <= 40; ++cards) {
        for (int width : {120, 370, 460, 500, 570}) {
            SetUp();
            for (int i = 0; i < cards; ++i) Give(1, 1 + (i / 3) % 18);
            const HandLayout l = LayOutHand(1, width);
            ASSERT_EQ(static_cast<int>(l.cards.size()), cards);
            EXPECT_LE(l.card_pitch, 40);
            EXPECT_GE(l.set_pitch, 3);
            EXPECT_LE(l.set_pitch, 10);
            int right = 0;
            int prev_card = 0, prev_x = -1;
            for (const PlacedCard& p : l.cards) {
                if (p.card == prev_card) {
                    EXPECT_EQ(p.x - prev_x, l.set_pitch);
                }
                prev_card = p.card;
                prev_x = p.x;
                right = p.x;
            }
            const int needed = right + l.card_pitch;
            if (l.card_pitch > 2) {
                EXPECT_LE(needed, width) << cards << " cards in " << width;
            }
            // Squeezed only as far as needed: the step before did not fit.
            const int steps = (40 - l.card_pitch) / 2;
            EXPECT_EQ(l.set_pitch, std::max(3, 10 - steps));
            if (steps > 0) {
                const HandLayout wider = LayOutHand(1, needed);
                EXPECT_EQ(wider.card_pitch, l.card_pitch) << cards << " cards in " << width;
                EXPECT_GT(NeededAt(l, l.card_pitch + 2, std::max(3, 10 - (steps - 1))), width);
            }
        }
    }
}

TEST_F(HandRules, TheLayoutOfSetsAndCalamities) {
    Give(1, 1);
    Give(1, 8, 3);
    Give(1, 21);
    Give(1, 26);
    const HandLayout l = LayOutHand(1, 500);
    EXPECT_EQ(l.card_pitch, 40);
    EXPECT_EQ(l.set_pitch, 10);
    const int xs[] = {0, 40, 50, 60, 100, 140};
    const int cards[] = {1, 8, 8, 8, 21, 26};
    ASSERT_EQ(l.cards.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(l.cards[static_cast<size_t>(i)].x, xs[i]);
        EXPECT_EQ(l.cards[static_cast<size_t>(i)].card, cards[i]);
    }
    // The width 180 is needed exactly: a row one pixel narrower squeezes both pitches once.
    const HandLayout tight = LayOutHand(1, 179);
    EXPECT_EQ(tight.card_pitch, 38);
    EXPECT_EQ(tight.set_pitch, 9);
}

TEST_F(HandRules, AClickFindsTheCommodityUnderThePointer) {
    Give(1, 1);
    Give(1, 8, 3);
    Give(1, 25);
    const HandLayout l = LayOutHand(1, 500);
    struct Case {
        int dx, card;
    } cases[] = {{0, 1}, {31, 1}, {32, 0}, {39, 0}, {40, 8}, {60, 8}, {91, 8}, {92, 0}, {100, 0}, {-1, 0}};
    for (const Case& c : cases) EXPECT_EQ(CommodityAt(l, c.dx), c.card) << "at " << c.dx;
}

TEST_F(HandRules, CardBacksShrinkByTwoUntilTheyFit) {
    struct Case {
        int count, width, pitch;
    } cases[] = {{0, 500, 40}, {12, 500, 40}, {13, 500, 38}, {20, 370, 18}, {40, 460, 10}};
    for (const Case& c : cases) EXPECT_EQ(CardBackPitch(c.count, c.width), c.pitch) << c.count;
}

TEST_F(HandRules, MiningAddsOneCardToTheBestSet) {
    Give(1, 4, 2);   // IRON 2 x 2 x 2 = 8
    Give(1, 18, 1);  // GOLD 9
    EXPECT_EQ(BestGoodsValue(1), 17);
    Nations[1].advance[kMining] = 1;
    BuildMiningList(1);
    EXPECT_EQ(MiningCount, 3);  // NONE, IRON, GOLD
    EXPECT_EQ(MiningList[1], 4);
    EXPECT_EQ(MiningList[2], 18);
    EXPECT_EQ(BestGoodsValue(1), 8 + 36);  // GOLD becomes a pair
    // Two IRON in the purchase row with Mining applied to IRON: 3 x 3 x 2.
    PurchaseGoods[4] = 2;
    MiningChoice = 1;
    EXPECT_EQ(PurchaseGoodsValue(), 18);
    // Mining used in this phase serves no second purchase.
    MiningApplied = 1;
    BuildMiningList(1);
    EXPECT_EQ(MiningActive, 0);
    EXPECT_EQ(BestGoodsValue(1), 17);
}

TEST_F(HandRules, WhatAnAdvanceStillNeeds) {
    ClickedAdvance = kPottery;  // cost 45
    CreditToward[kPottery] = 0;
    CarryForward = 5;
    PurchaseGoods[18] = 2;  // 36
    TreasuryContribution = 10;
    // Goods and carry forward leave 4 open: the treasury pays 4 and nothing beyond.
    EXPECT_EQ(ComputeStillNeeded(), 0);
    EXPECT_EQ(TreasuryContribution, 4);
    CreditToward[kPottery] = 90;  // credits count up to the cost only
    TreasuryContribution = 0;
    EXPECT_EQ(ComputeStillNeeded(), -41);
}

TEST_F(HandRules, TheLimitsOfAPhasesPurchases) {
    for (int a = 0; a < 5; ++a) EXPECT_TRUE(RecordBoughtAdvance(1, a));
    EXPECT_FALSE(RecordBoughtAdvance(1, 5));
    EXPECT_EQ(BoughtCount[1], 5);
    EXPECT_EQ(BoughtList[1][4], 4);
    Give(1, 8, 1);
    GrainUsed[1] = 3;
    EXPECT_EQ(GrainAvailable(1), 0);
    GrainUsed[1] = 0;
    EXPECT_EQ(GrainAvailable(1), 1);
    // Credits beyond an advance's cost do not make it cheaper than free.
    for (int a = 0; a < kAdvanceCount; ++a) Nations[2].advance[a] = a != kTheology;
    EXPECT_GE(NetAdvanceCost(2, kTheology), 0);
    EXPECT_LE(NetAdvanceCost(2, kTheology), AdvanceCost[kTheology]);
    EXPECT_EQ(NetAdvanceCost(2, kTheology) + CappedCredit(2, kTheology), AdvanceCost[kTheology]);
}

TEST_F(HandRules, AComputerDiscardsItsLowestSets) {
    // Two OCHRE, one SALT, one GRAIN and six cards rated higher: SALT is chosen first, then
    // OCHRE takes its place, then the second OCHRE.
    Give(1, 1, 2);
    Give(1, 6);
    Give(1, 8);
    Give(1, 18, 3);
    Give(1, 16, 3);
    ChooseComputerDiscards(1);
    EXPECT_EQ(CardsHeld(1), 8);
    EXPECT_EQ(Nations[0].goods[1], 2);
    EXPECT_EQ(Nations[0].goods[6], 0);
    EXPECT_EQ(Nations[1].goods[6], 1);
    EXPECT_EQ(Nations[1].goods[8], 1);
}

TEST_F(HandRules, AComputersDiscardsFitTheRow) {
    // discards, the pitch the last layout left, the pitch they are shown at
    const int cases[][3] = {{2, 40, 40},  {11, 40, 40}, {12, 40, 38}, {13, 40, 36},
                            {18, 40, 24}, {22, 40, 20}, {3, 24, 24}};
    for (const auto& [count, left, shown] : cases) {
        CardPitch = left;
        EXPECT_EQ(DiscardRowPitch(count), shown) << count << " discards";
        EXPECT_LE(80 + (count - 1) * DiscardRowPitch(count) + kCardWidth, 550) << count << " discards";
    }
}

TEST_F(HandRules, DiscardRatings) {
    struct Case {
        const char* what;
        int mining;
        int goods[6];  // up to three commodities and counts
        int chosen;
    } cases[] = {
        {"equal ratings: the lower id", 0, {7, 1, 8, 1, 18, 1}, 7},
        {"three IRON 18 under two SPICES 28", 0, {4, 3, 14, 2, 0, 0}, 4},
        {"with Mining three IRON rate 32", 1, {4, 3, 14, 2, 0, 0}, 14},
        {"nothing to give", 0, {0, 0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Nations[1].advance[kMining] = static_cast<uint8_t>(c.mining);
        for (int i = 0; i < 6; i += 2)
            if (c.goods[i]) Give(1, c.goods[i], c.goods[i + 1]);
        EXPECT_EQ(RankHoldingsForDiscard(1), c.chosen) << c.what;
    }
}

TEST_F(HandRules, AHandWithoutCommoditiesEndsTheDiscard) {
    for (int card : {19, 20, 21, 22, 23, 24, 25, 26, 27}) Give(1, card);
    ASSERT_EQ(CardsHeld(1), 8);  // the ninth calamity found no slot and went to its discard pile
    Give(1, 2);
    ChooseComputerDiscards(1);
    EXPECT_EQ(Nations[1].calamities_held, 8);
    EXPECT_EQ(Nations[0].goods[2], 1);
    // A record counting more calamities than its slots, with no commodity left: the choice ends.
    Nations[1].calamities_held = 9;
    ChooseComputerDiscards(1);
    EXPECT_EQ(CardsHeld(1), 9);
    EXPECT_FALSE(DiscardCommodity(1, 2));
    EXPECT_FALSE(DiscardCommodity(1, 20));
}

TEST_F(HandRules, ZeusTakesTheCalamitiesBeyondTwo) {
    Give(1, 20, 1, 3);
    Give(1, 22, 1, 2);
    Give(1, 26);
    Give(1, 30, 1, 4);
    RandomSeed = 7;
    const std::string text = ZeusDiscards(1);
    EXPECT_EQ(text.rfind("Zeus takes pity upon AFRICA and discards ", 0), 0u) << text;
    EXPECT_NE(text.find(" and "), text.rfind(" and ")) << text;  // "... discards X and Y."
    EXPECT_EQ(text.back(), '.');
    EXPECT_EQ(Nations[1].calamities_held, 2);
    // The kept cards keep their givers.
    auto giver = [](int card) { return card == 20 ? 3 : card == 22 ? 2 : card == 30 ? 4 : kFromStack; };
    for (int k = 0; k < 2; ++k) EXPECT_EQ(Nations[1].calamity_from[k], giver(Nations[1].calamity[k]));
    EXPECT_EQ(Nations[1].calamity[2], 0);
    EXPECT_EQ(Nations[1].calamity_from[2], kFromStack);
    EXPECT_TRUE(CardsWhole());
    EXPECT_EQ(ZeusDiscards(1), "");
}

TEST_F(HandRules, CalamitiesAreListedByCardIdAndEachHandlerDiscardsItsCard) {
    Give(2, 30, 1, 1);
    Give(2, 21);
    Give(3, 26);
    Give(1, 19);
    // A stale id beyond the slots in use is not a held calamity.
    Nations[4].calamity[0] = 25;
    ListHeldCalamities();
    ASSERT_EQ(CalamityCnt, 4);
    const HeldCalamity expected[] = {{19, kFromStack, 1}, {21, kFromStack, 2}, {26, kFromStack, 3}, {30, 1, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(CalamityList[i].card, expected[i].card);
        EXPECT_EQ(CalamityList[i].trader, expected[i].trader);
        EXPECT_EQ(CalamityList[i].victim, expected[i].victim);
    }
    HeldDiscardsPending = 0;
    DemoPlayers = 4;  // the computer victims' messages go on by themselves
    for (int i = 0; i < CalamityCnt; ++i) {
        HandlerOfCalamity(CalamityList[i].card)(i);
        EXPECT_TRUE(CardsWhole());
    }
    DemoPlayers = 0;
    EXPECT_EQ(HeldDiscardsPending, 1);
    EXPECT_EQ(HasCalamities(), 0);
    EXPECT_EQ(+DiscardStack[8].count, 1);
    EXPECT_EQ(DiscardStack[8].cards[0], 30);
    for (int card = kFirstCalamity; card <= kLastCardId; ++card) EXPECT_NE(HandlerOfCalamity(card), nullptr);
    EXPECT_EQ(HandlerOfCalamity(18), nullptr);
}

TEST_F(HandRules, PlayByEmailGamesCountTheDiscardsHeldForTheHost) {
    Options.flags |= kOptPbem;
    Give(1, 20);
    ListHeldCalamities();
    DiscardResolvedCalamity(0);
    HoldBackDiscardPiles();
    EXPECT_EQ(+DiscardStack[1].count, 0);
    EXPECT_EQ(+HeldDiscards[1].count, 1);
    EXPECT_TRUE(CardsWhole());
    --HeldDiscards[1].count;  // a card lost on its way to the host
    EXPECT_FALSE(CardsWhole());
    ++HeldDiscards[1].count;
    ReleaseHeldDiscards();
    EXPECT_EQ(+HeldDiscards[1].count, 0);
    EXPECT_EQ(+DiscardStack[1].count, 1);
    EXPECT_TRUE(CardsWhole());
}

TEST_F(HandRules, TheGoodsViewer) {
    Nations[1].player_kind = kComputer;
    Nations[3].player_kind = kHuman;
    Options.humans = 1;
    CurrentNation = 2;
    EXPECT_EQ(GoodsViewer(), 3);
    Options.humans = 2;
    EXPECT_EQ(GoodsViewer(), 2);
    Options.flags |= kOptPbem;
    Options.file_nation = 4;
    EXPECT_EQ(GoodsViewer(), 4);
    EXPECT_FALSE(NeedsRevealPrompt(4));
    Options.flags = 0;
    EXPECT_FALSE(NeedsRevealPrompt(4));  // holds nothing
    Give(4, 3);
    EXPECT_TRUE(NeedsRevealPrompt(4));
    Options.humans = 1;
    EXPECT_FALSE(NeedsRevealPrompt(4));
}
