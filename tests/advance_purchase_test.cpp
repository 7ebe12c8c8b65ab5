// Buying advances: the human purchase with its refusals, carry forward, Mining and RESTART; the
// computers' payment search and automatic purchases.
#include <gtest/gtest.h>

#include <cstring>

#include "ai/advance_choice.h"
#include "core/shell/dispatch.h"
#include "core/shell/integrity.h"
#include "phases/advance_purchase.h"
#include "phases/advance_tables.h"
#include "phases/goods_value.h"
#include "state_fixture.h"
#include "trade/cards.h"
#include "trade/hands.h"

namespace {

// Drives purchase turns through the game functions, without a screen. A human turn begins, selects
// an advance, moves cards to the purchase and acquires, then may be ended or restarted; the
// computer chooses its own payment. These steps share global hands, treasury contribution, carry
// forward and Mining flags, so the fixture lays out a fresh four-nation game before each test. The
// expected amounts rest on a set being worth its count squared times the card's face value: three
// gold cards make 3 x 3 x 9 = 81.
constexpr int kIron = 4, kGold = 18;

class AdvancePurchase : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpSmallGame(4);
        NationsInGame = 4;
        MakeConsistent();
        MiningActive = MiningBought = MiningApplied = 0;
    }
    // Each card is drawn from the stock as it enters the hand, so the card check in CardsWhole
    // still adds up after dealing.
    static void Give(int n, int c, int k) {
        for (int i = 0; i < k; ++i) {
            TakeFromStock(c);
            ++Nations[n].goods[c];
        }
    }
    static bool CardsWhole() {
        IntegrityReport r;
        return !CheckCards(&r);
    }
};

struct PaymentCase {
    const char* name;
    std::vector<std::pair<int, int>> hand;  // commodity, count
    int treasury, cost;
    int paid_cards_value, treasury_paid;    // -1: any that covers the cost
};

}  // namespace

// Some cases pin the exact payment, such as one gold card for 9 plus 3 from the treasury against a
// cost of 12. Those with -1 just have to cover the cost within the hand and treasury.
TEST_F(AdvancePurchase, ComputerPaymentCoversTheCostWithTheLeastExcess) {
    const PaymentCase cases[] = {
        {"exact from one set, the rest kept", {{1, 1}, {kGold, 3}}, 0, 81, 81, 0},
        {"a smaller set makes it exact", {{1, 2}, {17, 1}}, 0, 10, 10, 0},
        {"the treasury pays the rest", {{kGold, 1}}, 5, 12, 9, 3},
        {"goods alone overpay less than another mix", {{2, 3}, {9, 2}, {15, 1}}, 0, 27, -1, 0},
        {"big hand, odd cost", {{1, 4}, {3, 3}, {6, 2}, {10, 3}, {13, 2}, {18, 1}}, 4, 121, -1, -1},
    };
    for (const PaymentCase& c : cases) {
        // The fixture runs once for the whole test, so each case resets the game itself; otherwise
        // the last case's cards would stay in the hand.
        SetUp();
        Nation& r = Nations[1];
        for (auto [commodity, k] : c.hand) Give(1, commodity, k);
        r.treasury = static_cast<uint8_t>(c.treasury);
        ASSERT_EQ(AIChoosePayment(1, c.cost), 1) << c.name;
        const int goods = HeldGoodsValue();
        EXPECT_GE(goods + TreasuryPaid, c.cost) << c.name;
        EXPECT_LE(TreasuryPaid, c.treasury) << c.name;
        // The chosen cards are laid out in Nations[0].goods while the payer still holds its own,
        // so this choice is a proposal that must fit inside the hand.
        for (int k = 1; k <= kLastCommodity; ++k) EXPECT_LE(Nations[0].goods[k], r.goods[k]) << c.name;
        if (c.paid_cards_value >= 0) {
            EXPECT_EQ(goods, c.paid_cards_value) << c.name;
        }
        if (c.treasury_paid >= 0) {
            EXPECT_EQ(TreasuryPaid, c.treasury_paid) << c.name;
        }
        // Least excess: no single card less of any set used still pays.
        if (c.treasury == 0)
            for (int k = 1; k <= kLastCommodity; ++k) {
                if (Nations[0].goods[k] == 0) continue;
                --Nations[0].goods[k];
                EXPECT_LT(HeldGoodsValue(), c.cost) << c.name << " commodity " << k;
                // Putting the card back lets the next commodity be tried against the full payment.
                ++Nations[0].goods[k];
            }
    }
}

TEST_F(AdvancePurchase, ComputerPaymentLeavesTheShortfallToTheTreasury) {
    Nation& r = Nations[1];
    Give(1, kGold, 1);
    r.cities_built = 3;
    r.tax_rate = 1;
    r.treasury = 5;
    r.stock = 0;
    // Three cities at a rate of 1 need 3 and the stock is empty. The gold card pays 9 of the 12,
    // so the treasury's 3 matches this shortfall.
    ASSERT_EQ(StockShortfall(1), 3);
    ASSERT_EQ(AIChoosePayment(1, 12), 1);
    EXPECT_EQ(TreasuryPaid, 3);
}

TEST_F(AdvancePurchase, NothingIsPaidWhenHandAndTreasuryFallShort) {
    // Two gold cards are worth 36, and with the treasury's 3 that makes 39, one short of the cost.
    Give(1, kGold, 2);
    Nations[1].treasury = 3;
    EXPECT_EQ(AIChoosePayment(1, 40), 0);
}

TEST_F(AdvancePurchase, HumanScreenRefusesWhileSomethingIsStillNeeded) {
    Give(1, kGold, 3);  // 81
    Give(1, 1, 2);      // 4
    BeginAdvanceTurn(1);
    BuildMiningList(1);
    ASSERT_EQ(UpdateAdvanceStates(1, -1, 0), 1);
    SelectAdvance(1, kPottery);
    // An advance is selected but no card has been moved yet, so the purchase must be refused.
    EXPECT_FALSE(AcquireSelectedAdvance(1));
    ASSERT_TRUE(MoveCardToPurchase(kGold));
    ASSERT_TRUE(MoveCardToPurchase(kGold));
    EXPECT_EQ(ComputeStillNeeded(), 45 - 36);
    EXPECT_FALSE(AcquireSelectedAdvance(1));
    EXPECT_FALSE(Nations[1].advance[kPottery]);
    ASSERT_TRUE(MoveCardToPurchase(kGold));
    // The third gold card lifts the set from 36 to 81. A negative result is the excess, here 36,
    // which becomes the carry forward.
    EXPECT_EQ(ComputeStillNeeded(), 45 - 81);
    ASSERT_TRUE(AcquireSelectedAdvance(1));
    EXPECT_TRUE(Nations[1].advance[kPottery]);
    EXPECT_EQ(CarryForward, 36);
    EXPECT_EQ(Nations[1].goods[kGold], 0);
    EXPECT_EQ(GoodsUsed[1][kGold], 3);
    EXPECT_EQ(BoughtCount[1], 1);
    EXPECT_TRUE(CardsWhole());
    // The carry forward counts toward the next purchase: Clothmaking gets 10 credit only next phase.
    SelectAdvance(1, kClothmaking);
    EXPECT_EQ(ComputeStillNeeded(), 45 - 36);
    ASSERT_TRUE(MoveCardToPurchase(1));
    ASSERT_TRUE(MoveCardToPurchase(1));
    // Two cards of commodity 1 are worth 4, so 5 are still needed and the purchase is refused.
    EXPECT_EQ(ComputeStillNeeded(), 45 - 36 - 4);
    EXPECT_FALSE(AcquireSelectedAdvance(1));
}

TEST_F(AdvancePurchase, TreasuryContributionIsTrimmedAndPaidIntoStock) {
    Nation& r = Nations[1];
    Give(1, kGold, 2);  // 36
    r.treasury = 20;
    // Treasury tokens come out of the stock, which keeps the nation's total unchanged.
    r.stock = static_cast<uint8_t>(r.stock - 20);
    const int stock = r.stock;
    BeginAdvanceTurn(1);
    UpdateAdvanceStates(1, -1, 0);
    SelectAdvance(1, kPottery);
    MoveCardToPurchase(kGold);
    MoveCardToPurchase(kGold);
    TreasuryContribution = 20;
    // This call also trims the contribution: the cards pay 36 of 45, so the 20 offered drops to 9.
    // It has to run before the contribution is read.
    EXPECT_EQ(ComputeStillNeeded(), 0);
    EXPECT_EQ(TreasuryContribution, 9);
    ASSERT_TRUE(AcquireSelectedAdvance(1));
    EXPECT_EQ(r.treasury, 11);
    EXPECT_EQ(r.stock, stock + 9);
    // The trimmed treasury share meets the cost exactly, leaving no excess to carry.
    EXPECT_EQ(CarryForward, 0);
}

TEST_F(AdvancePurchase, RestartGivesEverythingBack) {
    Give(1, kGold, 3);
    Nations[1].treasury = 4;
    Nations[1].stock = static_cast<uint8_t>(Nations[1].stock - 4);
    // The copies of the nation and of the discard piles must be taken before the turn begins,
    // since they are what the restart is compared with byte for byte.
    const Nation before = Nations[1];
    CardStack discards[kStacks];
    std::copy(std::begin(DiscardStack), std::end(DiscardStack), discards);
    BeginAdvanceTurn(1);
    UpdateAdvanceStates(1, -1, 0);
    SelectAdvance(1, kPottery);
    for (int i = 0; i < 3; ++i) MoveCardToPurchase(kGold);
    ASSERT_TRUE(AcquireSelectedAdvance(1));
    RestartAdvanceTurn(1);
    EXPECT_EQ(std::memcmp(&Nations[1], &before, sizeof before), 0);
    EXPECT_EQ(std::memcmp(DiscardStack, discards, sizeof discards), 0);
    EXPECT_EQ(BoughtCount[1], 0);
    EXPECT_EQ(CarryForward, 0);
    EXPECT_EQ(GoodsUsed[1][kGold], 0);
    EXPECT_TRUE(CardsWhole());
}

TEST_F(AdvancePurchase, MiningAppliesToOnePurchaseOnly) {
    Nations[1].advance[kMining] = 1;
    Give(1, kIron, 2);
    Give(1, kGold, 3);
    BeginAdvanceTurn(1);
    BuildMiningList(1);
    ASSERT_EQ(MiningCount, 3);  // NONE, IRON, GOLD
    UpdateAdvanceStates(1, -1, 0);
    SelectAdvance(1, kPottery);
    MoveCardToPurchase(kIron);
    MoveCardToPurchase(kIron);
    // Two iron cards are worth 2 x 2 x 2 = 8. Choice 1 is IRON, as 0 is NONE, and Mining values
    // the set as if it had a third card: 3 x 3 x 2 = 18.
    EXPECT_EQ(PurchaseGoodsValue(), 8);
    MiningChoice = 1;
    EXPECT_EQ(PurchaseGoodsValue(), 18);
    MoveCardToPurchase(kGold);
    MoveCardToPurchase(kGold);
    ASSERT_TRUE(AcquireSelectedAdvance(1));
    EXPECT_EQ(MiningApplied, 1);
    EXPECT_EQ(MiningActive, 0);
    // Building the list again in the same turn must not bring Mining back. One gold card is left
    // in the hand, and its best value is then its plain value.
    BuildMiningList(1);
    EXPECT_EQ(MiningActive, 0);
    EXPECT_EQ(BestGoodsValue(1), HandValue(1));
}

TEST_F(AdvancePurchase, MiningBoughtThisPhaseDoesNotApply) {
    // A prerequisite of 0 means there is none; otherwise the nation is given it first so that
    // Mining can be bought.
    if (AdvancePrereq[kMining]) Nations[1].advance[AdvancePrereq[kMining]] = 1;
    Give(1, kIron, 3);
    Give(1, kGold, 5);
    BeginAdvanceTurn(1);
    UpdateAdvanceStates(1, -1, 0);
    SelectAdvance(1, kMining);
    for (int i = 0; i < 5; ++i) MoveCardToPurchase(kGold);
    ASSERT_TRUE(AcquireSelectedAdvance(1));
    EXPECT_EQ(MiningBought, 1);
    // Iron is still in the hand, so Mining stays inactive because it was bought in this phase and
    // not for want of a set.
    EXPECT_EQ(MiningActive, 0);
}

TEST_F(AdvancePurchase, GrainUsedAgainstFamineCannotPayAndComesBack) {
    Give(1, 8, 3);
    GrainUsed[1] = 2;
    BeginAdvanceTurn(1);
    // Beginning the turn sets aside the two grain cards already used, leaving one of the three to
    // offer; the second move below therefore fails.
    EXPECT_EQ(Nations[1].goods[8], 1);
    SelectAdvance(1, kPottery);
    EXPECT_TRUE(MoveCardToPurchase(8));
    EXPECT_FALSE(MoveCardToPurchase(8));
    EndAdvanceTurn(1);
    // Ending the turn returns the two set aside, and the card offered without a purchase is not
    // lost.
    EXPECT_EQ(Nations[1].goods[8], 3);
}

TEST_F(AdvancePurchase, ComputerPurchasesArePaidInFull) {
    Nation& r = Nations[2];
    Give(2, kGold, 4);
    Give(2, 17, 3);
    Give(2, 1, 5);
    r.treasury = 6;
    r.stock = static_cast<uint8_t>(r.stock - 6);
    // Both values are taken before the turn, because the purchases change the hand and the
    // treasury in place.
    const int value_before = HandValue(2), treasury_before = r.treasury;
    BeginAdvanceTurn(2);
    const int bought = ComputerAcquireAdvances(2);
    EndAdvanceTurn(2);
    ASSERT_GE(bought, 1);  // nine cards or more always buy the pick
    EXPECT_EQ(BoughtCount[2], bought);
    int net = 0;
    for (int i = 0; i < bought; ++i) {
        const int a = BoughtList[2][i];
        EXPECT_TRUE(r.advance[a]);
        net += AdvanceCost[a];  // no credits at the start
    }
    int spent = 0;
    // GoodsUsed pools a commodity over all purchases of the phase, so the square is an upper bound
    // on what was paid: two gold cards count 36 here even if they were spent singly for 9 each.
    for (int c = 1; c <= kLastCommodity; ++c) spent += GoodsUsed[2][c] * GoodsUsed[2][c] * CardFaceValue[c];
    EXPECT_GE(spent + (treasury_before - r.treasury), net);
    EXPECT_LE(HandValue(2), value_before);
    EXPECT_EQ(int{r.advance_cost}, AdvanceCostTotal(r.advance));
    EXPECT_TRUE(CardsWhole());
}

TEST_F(AdvancePurchase, WeightedChanceNeverBuysAtOrBelowTheCost) {
    AdvanceWeight[kCoinage] = 110;
    // The expected result is 0 for both weights, so the test needs no fixed random seed.
    EXPECT_EQ(AIWeightedChance(kCoinage), 0);
    AdvanceWeight[kCoinage] = 100;
    EXPECT_EQ(AIWeightedChance(kCoinage), 0);
}

TEST_F(AdvancePurchase, PotteryWeighsTheSameForEveryNation) {
    for (int n = 1; n <= 4; ++n) {
        // The states are filled again for each nation, so every rating starts with the same
        // advances on offer.
        std::memset(AdvanceState, kAdvanceAvailable, sizeof AdvanceState);
        AIRateAdvances(n);
        EXPECT_EQ(AdvanceWeight[kPottery], 45) << n;
    }
}
