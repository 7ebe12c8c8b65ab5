// The "Acquire Veltaris Tools" screen by clicks, on a four-nation board of the real data set: a
// person pays an advance with cards and treasury (ACQUIRE refused while something is still
// needed), and a person's RESTART gives back everything the purchase took; the overview's hit
// test, the acquired message and the purchase row's layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/shell/dispatch.h"
#include "core/shell/integrity.h"
#include "core/state/config.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "phases/advance_screen.h"
#include "phases/advance_tables.h"
#include "phases/advances_overview.h"
#include "phases/round_phases.h"
#include "tests/hand_cards.h"
#include "tests/headless_child.h"
#include "tests/real_board.h"
#include "trade/hand_display.h"
#include "trade/trade_phases.h"

namespace {

constexpr uint8_t kOchre = 1, kIron = 4, kGems = 16;

// Two persons and two computers; the first person holds Pottery, OCHRE and two GEMS and five in
// its treasury, the others nothing to buy with. Returns the first person, 0 without the board.
int SetUpPurchase() {
    if (!realboard::SetUpBoard(4)) return 0;
    realboard::PlaceHomeUnits(1);
    const int person = realboard::TwoPersonsTwoComputers().humans[0];
    RandomSeed = 42;
    InitTradingCards();
    Nations[person].advance[kPottery] = 1;
    Give(person, {kOchre, kGems, kGems});
    Nations[person].treasury = 5;
    Nations[person].stock = static_cast<uint8_t>(Nations[person].stock - 5);
    Nations[person].advance_cost = AdvanceCost[kPottery];
    ClearConfigFlag(kCfgRestartConfirm);
    Phase = PhaseAcquireAdvances;
    return person;
}

bool CardsWhole() {
    IntegrityReport r;
    return !CheckCards(&r);
}

template <class F>
void OnBoard(const std::string& script, F body) {
    const std::string data = QUORVANE_TEST_DATA;
    if (!std::filesystem::exists(data + "/qvrn.ct1")) GTEST_SKIP() << "no data set in " << data;
    setenv("QUORVANE_DATA", data.c_str(), 1);
    setenv("QUORVANE_WATCHDOG_MS", "20000", 1);
    InstallDispatcher();
    headless::InChild(script, body);
}

// The points of the screen: REVEAL GOODS, Clothmaking, the second card of the hand row (a GEMS
// while they are there), ACQUIRE, the treasury's plus arrow, FINISHED, RESTART.
const std::string kReveal = "wait 100\nclick 300 258\n", kSelectClothmaking = "click 73 84\n", kCard = "click 52 420\n",
                  kAcquire = "click 526 347\n", kTreasuryMore = "click 604 277\n", kFinished = "click 149 347\n",
                  kRestart = "click 337 347\n";

}  // namespace

// Clothmaking costs 45, Pottery's credit takes 10 off: the two GEMS pay 32, ACQUIRE does nothing
// while 3 are still needed, three clicks on the treasury pay them, and the wrap-up shows it.
TEST(AdvanceScreen, APersonPaysWithCardsAndTreasury) {
    OnBoard(kReveal + kSelectClothmaking + kCard + kCard + kAcquire + "wait 50\n" + kTreasuryMore + kTreasuryMore +
                kTreasuryMore + kAcquire + kFinished + "wait 100\nclick 320 463\n",
            [] {
                const int p = SetUpPurchase();
                if (p == 0) return headless::Failed(1, "no board");
                const int stock = Nations[p].stock;
                AcquireAdvances();
                const Nation& r = Nations[p];
                if (!r.advance[kClothmaking]) return headless::Failed(2, "Clothmaking was not bought");
                if (r.treasury != 2 || r.stock != stock + 3)
                    return headless::Failed(3, "treasury " + std::to_string(r.treasury) + ", stock " + std::to_string(r.stock));
                if (r.goods[kGems] != 0 || r.goods[kOchre] != 1 || GoodsUsed[p][kGems] != 2)
                    return headless::Failed(4, "the cards paid are not the two GEMS");
                if (BoughtCount[p] != 1 || BoughtList[p][0] != kClothmaking || r.advance_cost != 90)
                    return headless::Failed(5, "the purchase is not recorded");
                if (!CardsWhole()) return headless::Failed(6, "a card is lost");
                ShowAcquisitionWrapup();
                return 0;
            });
}

// After the purchase RESTART puts back the cards, the treasury and the discard piles; the person
// reveals the goods again and finishes without buying.
TEST(AdvanceScreen, RestartGivesEverythingBack) {
    OnBoard(kReveal + kSelectClothmaking + kCard + kCard + kTreasuryMore + kTreasuryMore + kTreasuryMore + kAcquire +
                kRestart + kReveal + kSelectClothmaking + kCard + kFinished,
            [] {
                const int p = SetUpPurchase();
                if (p == 0) return headless::Failed(1, "no board");
                const Nation before = Nations[p];
                CardStack discards[kStacks];
                std::memcpy(discards, DiscardStack, sizeof discards);
                AcquireAdvances();
                const Nation& r = Nations[p];
                if (std::memcmp(&r, &before, sizeof r) != 0) return headless::Failed(2, "the nation differs from before");
                if (std::memcmp(discards, DiscardStack, sizeof discards) != 0)
                    return headless::Failed(3, "the discard piles differ from before");
                if (BoughtCount[p] != 0 || GoodsUsed[p][kGems] != 0) return headless::Failed(4, "a purchase is left");
                return CardsWhole() ? 0 : headless::Failed(5, "a card is lost");
            });
}

// Mining applied to two IRON makes them worth 18 and pays Clothmaking's 15; the GOODS screen
// looked at in between leaves the Mining choice as it was.
TEST(AdvanceScreen, MiningChosenOnTheScreenStaysThroughTheGoodsScreen) {
    OnBoard(kReveal + kSelectClothmaking + kCard + kCard + "click 561 178\n" + "click 243 390\n" + kReveal +
                "wait 100\nclick 320 459\n" + kAcquire + kFinished,
            [] {
                const int p = SetUpPurchase();
                if (p == 0) return headless::Failed(1, "no board");
                Nations[p].advance[kEngineering] = Nations[p].advance[kMining] = 1;
                Give(p, {kIron, kIron});
                AcquireAdvances();
                if (!Nations[p].advance[kClothmaking]) return headless::Failed(2, "Clothmaking was not bought");
                if (GoodsUsed[p][kIron] != 2 || Nations[p].treasury != 5)
                    return headless::Failed(3, "not paid with the two IRON alone");
                return CardsWhole() ? 0 : headless::Failed(4, "a card is lost");
            });
}

namespace {

struct SpotCase {
    int x, y, advance;  // in a row whose top is 36
};

}  // namespace

// A click on an overview row names the advance of its column and line; left of the columns,
// right of them and in the row's last pixels below the fourth line it names none.
TEST(AdvanceScreen, TheOverviewFindsTheAdvanceUnderTheClick) {
    const SpotCase cases[] = {{61, 36, kPottery},   {150, 46, kPottery},    {61, 47, kClothmaking},
                              {151, 36, kRoadbuilding}, {160, 58, kEngineering}, {600, 79, kTheology},
                              {60, 40, -1},         {601, 40, -1},          {100, 80, -1},
                              {100, 84, -1},        {100, 35, -1}};
    for (const SpotCase& c : cases) EXPECT_EQ(OverviewAdvanceAt(c.x, c.y, 36), c.advance) << c.x << ", " << c.y;
}

TEST(AdvanceScreen, TheAcquiredMessageJoinsTheNames) {
    const int16_t list[5] = {kPottery, kCoinage, kLaw, kMysticism, kDeism};
    EXPECT_EQ(AcquiredMessageText(kAfrica, 1, list), "AFRICA has acquired \nPottery.");
    EXPECT_EQ(AcquiredMessageText(kAfrica, 2, list), "AFRICA has acquired \nPottery and \nCoinage.");
    EXPECT_EQ(AcquiredMessageText(kAfrica, 3, list), "AFRICA has acquired \nPottery, \nCoinage and \nLaw.");
    EXPECT_EQ(AcquiredMessageText(kAfrica, 5, list),
              "AFRICA has acquired \nPottery, \nCoinage, \nLaw, \nMysticism and \nDeism.");
}

// The purchase row narrows its pitches until the cards fit its 336 pixels, the set pitch not
// below 3.
TEST(AdvanceScreen, ThePurchaseRowNarrowsUntilItsCardsFit) {
    uint8_t counts[19] = {};
    counts[3] = 1;
    counts[18] = 2;
    HandLayout l = LayOutCommodities(counts, 336);
    EXPECT_EQ(l.card_pitch, 40);
    EXPECT_EQ(l.set_pitch, 10);
    ASSERT_EQ(l.cards.size(), 3u);
    EXPECT_EQ(l.cards[2].x, 50);
    // Eighteen sets of three: 18 x (12 + 2 x 3) = 324 fits, 18 x (14 + 6) = 360 does not.
    for (int c = 1; c <= 18; ++c) counts[c] = 3;
    l = LayOutCommodities(counts, 336);
    EXPECT_EQ(l.set_pitch, 3);
    EXPECT_EQ(l.card_pitch, 12);
    EXPECT_EQ(l.cards.back().x, 17 * 18 + 2 * 3);
}
