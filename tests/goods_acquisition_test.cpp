// Trade goods coming into play: the order of acquisition, the draws by cities, the purchases of
// humans and computers, and the card totals through a scripted run of rounds.
#include <gtest/gtest.h>

#include "core/state/cmdline.h"

#include <cstring>

#include "core/shell/integrity.h"
#include "core/state/primitives.h"
#include "state_fixture.h"
#include "trade/acquisition.h"
#include "trade/cards.h"
#include "trade/discard_excess.h"
#include "trade/hands.h"
#include "calamity/calamity_driver.h"

namespace {

bool CardsWhole() {
    IntegrityReport r;
    return !CheckCards(&r);
}

// Gives nation n exactly `cities` cities on free land positions (the check of cities is not at
// stake here, only the count the deal reads).
void GiveCities(int n, int cities) {
    static int next = 0;
    for (int i = 0; i < cities; ++i) {
        while (CityBuilt[next % kTerritories].flags & kCityPresent) ++next;
        AddCity(next++ % kTerritories, n);
    }
}

class Acquisition : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpSmallGame(4);
        NationsInGame = 4;
        ClearCityBuilt();
        MakeConsistent();
        DrawsPerStack = 1;
    }
};

}  // namespace

TEST_F(Acquisition, NationsActByCitiesTheLowerNumberFirstOnEqualCounts) {
    GiveCities(1, 3);
    GiveCities(2, 1);
    GiveCities(3, 3);
    GiveCities(4, 0);
    OrderNationsForAcquisition();
    EXPECT_EQ(std::vector<int>(TurnOrder, TurnOrder + 4), (std::vector<int>{4, 2, 1, 3}));
}

TEST_F(Acquisition, CitiesDrawFromTheirStacks) {
    struct Case {
        int cities, per_stack;
        int drawn;
    } cases[] = {{0, 1, 0}, {1, 1, 1}, {3, 1, 3}, {3, 2, 6}, {9, 1, 9}, {9, 2, 18}};
    for (const Case& c : cases) {
        SetUp();
        GiveCities(1, c.cities);
        DrawsPerStack = c.per_stack;
        const auto draws = DrawCityCards(1);
        ASSERT_EQ(static_cast<int>(draws.size()), c.drawn) << c.cities << " cities x" << c.per_stack;
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(draws[i].stack, static_cast<int>(i) / c.per_stack);
            EXPECT_EQ(draws[i].draw, static_cast<int>(i) % c.per_stack);
            EXPECT_EQ(StackOfCard(draws[i].card), draws[i].stack);
        }
        EXPECT_EQ(CardsHeld(1), c.drawn);
        EXPECT_TRUE(CardsWhole());
    }
}

TEST_F(Acquisition, AnEmptiedStackGivesNoCardAndACalamityGoesToItsSlot) {
    GiveCities(1, 2);
    DrawsPerStack = 2;
    TradingStock[0].count = 1;  // one card left in the first stack: the other is counted elsewhere
    DiscardStack[0].count = 13;
    TradingStock[1].cards[TradingStock[1].count - 1] = 20;  // TREACHERY on top of the second stack
    TradingStock[1].cards[0] = TradingStock[1].cards[1];
    const auto draws = DrawCityCards(1);
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_NE(draws[0].card, 0);
    EXPECT_EQ(draws[1].card, 0);  // the screen shows "Stack 1 Empty" in its place
    EXPECT_EQ(draws[2].card, 20);
    EXPECT_EQ(Nations[1].calamities_held, 1);
    EXPECT_EQ(Nations[1].calamity[0], 20);
    EXPECT_EQ(Nations[1].calamity_from[0], kFromStack);
}

TEST_F(Acquisition, APurchaseIsPaidFromTheTreasuryIntoTheStock) {
    struct Case {
        const char* what;
        uint16_t variant;
        int treasury;
        bool ninth_empty;
        int may;
    } cases[] = {
        {"17 in treasury", 0, 17, false, 0},
        {"18 in treasury", 0, 18, false, 1},
        {"18 and the ninth stack empty", 0, 18, true, 0},
        {"any stack, 2 pays the first", kOptBuyAnyStack, 2, true, 1},
        {"any stack, 1 pays none", kOptBuyAnyStack, 1, false, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Options.flags = static_cast<uint16_t>(Options.flags | c.variant);
        Nations[1].treasury = static_cast<uint8_t>(c.treasury);
        Nations[1].stock = static_cast<uint8_t>(Nations[1].stock - c.treasury);
        if (c.ninth_empty) {
            DiscardStack[kNinthStack] = TradingStock[kNinthStack];
            TradingStock[kNinthStack].count = 0;
        }
        EXPECT_EQ(MayBuyTradeCard(1), c.may) << c.what;
    }
    SetUp();
    Nations[1].treasury = 20;
    Nations[1].stock = static_cast<uint8_t>(Nations[1].stock - 20);
    const int stock = Nations[1].stock;
    const int card = BuyCardFromStack(1, kNinthStack);
    EXPECT_EQ(StackOfCard(card), kNinthStack);
    EXPECT_EQ(StackBought[1], 8);  // 0-based: the ninth stack
    EXPECT_EQ(Nations[1].treasury, 2);
    EXPECT_EQ(Nations[1].stock, stock + 18);
    EXPECT_EQ(Nations[1].cards_bought, 1);
    // The treasury cannot pay a second card: nothing is drawn, paid or counted.
    EXPECT_EQ(BuyCardFromStack(1, kNinthStack), 0);
    EXPECT_EQ(Nations[1].treasury, 2);
    EXPECT_EQ(Nations[1].cards_bought, 1);
    EXPECT_TRUE(CardsWhole());
}

TEST_F(Acquisition, ComputerPurchases) {
    struct Case {
        const char* what;
        uint16_t variant;
        int cities, treasury, stock;
        int goods[4];  // two commodities and their counts
        int bought, treasury_after;
        int stack;  // 1-based stack of the last purchase, 0 none
    } cases[] = {
        {"nine cities buy twice and stop below 6", 0, 9, 40, 0, {0, 0, 0, 0}, 2, 4, 9},
        {"too poor for the ninth stack", 0, 2, 17, 0, {0, 0, 0, 0}, 0, 17, 0},
        {"enough stock and no reason", 0, 2, 30, 20, {0, 0, 0, 0}, 0, 30, 0},
        {"gold with ivory", 0, 2, 20, 20, {18, 1, 17, 1}, 1, 2, 9},
        {"any stack: a pair of salt", kOptBuyAnyStack, 2, 6, 20, {6, 2, 0, 0}, 1, 0, 3},
        {"any stack: a pair of ochre", kOptBuyAnyStack, 3, 9, 20, {1, 2, 0, 0}, 2, 5, 1},
        {"any stack: grain in a middle nation", kOptBuyAnyStack, 5, 10, 20, {8, 2, 0, 0}, 1, 2, 4},
        {"any stack: gold, stock too high", kOptBuyAnyStack, 7, 30, 18, {18, 2, 0, 0}, 0, 30, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Options.flags = static_cast<uint16_t>(Options.flags | c.variant);
        Nation& nat = Nations[1];
        nat.cities_built = static_cast<uint8_t>(c.cities);
        nat.treasury = static_cast<uint8_t>(c.treasury);
        nat.stock = static_cast<uint8_t>(c.stock);
        for (int i = 0; i < 4; i += 2)
            if (c.goods[i]) {
                nat.goods[c.goods[i]] = static_cast<uint8_t>(c.goods[i + 1]);
                TradingStock[StackOfCard(c.goods[i])].count =
                    static_cast<int16_t>(TradingStock[StackOfCard(c.goods[i])].count - c.goods[i + 1]);
            }
        EXPECT_EQ(ComputerBuysTradeCards(1), c.bought) << c.what;
        EXPECT_EQ(nat.treasury, c.treasury_after) << c.what;
        EXPECT_EQ(nat.stock, c.stock + c.treasury - c.treasury_after) << c.what;
        EXPECT_EQ(StackBought[1], c.stack - 1) << c.what;
    }
}

// Two humans and two computers over twenty rounds: cities drawn, cards bought, passed between
// hands and lost to calamities, excess discarded, the piles returned; after every step every
// card is in exactly one place.
TEST_F(Acquisition, ACardIsInExactlyOnePlaceAfterEveryStepOfTwentyRounds) {
    Nations[1].player_kind = Nations[2].player_kind = kHuman;
    GiveCities(1, 2);
    GiveCities(2, 4);
    GiveCities(3, 6);
    GiveCities(4, 9);
    for (int n = 1; n <= 4; ++n) {
        Nations[n].treasury = 20;
        Nations[n].stock = static_cast<uint8_t>(Nations[n].stock - 20);
    }
    int steps = 0;
    auto step = [&](const char* what) {
        ++steps;
        ASSERT_TRUE(CardsWhole()) << what << " in round " << Round;
    };
    for (Round = 1; Round <= 20; ++Round) {
        DrawsPerStack = Round % 3 == 0 ? 2 : 1;
        OrderNationsForAcquisition();
        for (int k = 0; k < 4; ++k) {
            const int n = TurnOrder[k];
            DrawCityCards(n);
            step("draw");
            if (Nations[n].player_kind == kHuman)
                BuyCardFromStack(n, Round % kStacks);
            else
                ComputerBuysTradeCards(n);
            step("purchase");
        }
        // A trade: the first human's highest commodity and a calamity go to the next nation.
        for (int c = kLastCommodity; c >= 1; --c) {
            if (Nations[1].goods[c] == 0) continue;
            RemoveCardFromHand(c, Nations[1]);
            AddCardToHand(c, Nations[Round % 4 + 1], Nations[1]);
            break;
        }
        if (Nations[1].calamities_held > 0) {
            const int card = Nations[1].calamity[0];
            RemoveCardFromHand(card, Nations[1]);
            AddCardToHand(card, Nations[2], Nations[1]);
        }
        step("trade");
        for (int n = 1; n <= 4; ++n) ZeusDiscards(n);
        step("Zeus");
        // The calamities strike every nation as a computer, whose messages go on by themselves.
        ListHeldCalamities();
        DemoPlayers = 4;
        for (int n = 1; n <= 2; ++n) Nations[n].player_kind = kComputer;
        for (int i = 0; i < CalamityCnt; ++i) {
            HandlerOfCalamity(CalamityList[i].card)(i);
            step("calamity");
        }
        for (int n = 1; n <= 2; ++n) Nations[n].player_kind = kHuman;
        DemoPlayers = 0;
        for (int n = 1; n <= 4; ++n) {
            if (Nations[n].player_kind == kComputer) {
                ChooseComputerDiscards(n);
                for (int c = 1; c <= kLastCommodity; ++c)
                    for (; Nations[0].goods[c] > 0; --Nations[0].goods[c]) ReturnCardToStack(c);
            } else {
                while (CardsHeld(n) > kMaxGoodsKept && DiscardCommodity(n, RankHoldingsForDiscard(n))) {
                }
            }
            ASSERT_LE(CardsHeld(n), kMaxGoodsKept);
            step("discard");
        }
        RestoreDiscardPiles();
        step("return of the piles");
        for (int n = 1; n <= 4; ++n) {  // the treasury refills from the stock, as taxes would
            const int t = std::min<int>(Nations[n].stock, 20 - std::min<int>(Nations[n].treasury, 20));
            Nations[n].treasury = static_cast<uint8_t>(Nations[n].treasury + t);
            Nations[n].stock = static_cast<uint8_t>(Nations[n].stock - t);
        }
    }
    EXPECT_GE(steps, 20 * 14);
}
