// Composing offers and responses with the clicks of the compose screens: the hand row and the
// commodity picker fill the slot groups, the groups lead on to the next, clearing, and the hand
// row showing only the cards not yet placed.
#include <gtest/gtest.h>

#include <cstring>

#include "core/state/nation.h"
#include "hand_cards.h"
#include "state_fixture.h"
#include "trade/cards.h"
#include "trade/hands.h"
#include "trade/offer_compose.h"
#include "trade/offers.h"

namespace {

// Drives the compose functions as the screens would: a pixel offset or a picker card goes in, a
// slot of the current group changes, and the returned group becomes the current one. The state is
// global: ComposeGroup, ComposeMode and ComposedResponse decide where a card lands, Nations[1]
// holds the hand and the offer, and Nations[0] serves as the scratch hand. The fixture tests all
// start in the truly-stated group with the same six cards. The picker's hit test needs none of
// that state.
constexpr uint8_t OCHRE = 1, PAPYRUS = 3, SALT = 6, GRAIN = 8, WINE = 9, VOLCANO = 19, TREACHERY = 20;
constexpr int kRow = 500;
// Offsets into the hand row of OCHRE x2, PAPYRUS, WINE, TREACHERY, VOLCANO at the widest pitches,
// and once an OCHRE and the PAPYRUS are placed (OCHRE, WINE, TREACHERY, VOLCANO left).
constexpr int kSecondOchreX = 12, kPapyrusX = 55, kWineX = 95, kTreacheryX = 135, kVolcanoX = 175;
// Each is 50 below its full-row offset (95 to 45, 135 to 85, 175 to 125), so they hold only after
// both cards are placed.
constexpr int kLeftWineX = 45, kLeftTreacheryX = 85, kLeftVolcanoX = 125;

class OfferCompose : public ::testing::Test {
protected:
    // The hand and the empty offer must be in place before Select, which rebuilds the scratch hand
    // from them.
    void SetUp() override {
        SetUpSmallGame(4);
        MakeConsistent();
        Give(1, {OCHRE, OCHRE, PAPYRUS, WINE, TREACHERY, VOLCANO});
        ComposeMode = 0;
        ComposedResponse = nullptr;
        Nations[1].offer = TradeOffer{};
        Select(GroupTrulyStated);
    }
    // The globals outlive a test, and ComposedResponse may point at a local of the test body, so
    // it must not stay set.
    void TearDown() override {
        ComposeMode = 0;
        ComposedResponse = nullptr;
        ComposeGroup = GroupNone;
    }
    static void Select(int group) {
        ComposeGroup = group;
        RebuildScratchHand(1);
    }
    // A click on the hand row at dx; the group it leads to becomes the current one.
    static int ClickHand(int dx) {
        // A click on nothing selectable gives card 0, which is passed on like any other and yields
        // GroupNone.
        const int next = TakeHandCard(HandRowCardAt(dx, kRow), 1);
        // GroupNone keeps the current group and skips the rebuild, so the scratch hand then shows
        // only what TakeHandCard itself removed.
        if (next != GroupNone) Select(next);
        return next;
    }
    static int ClickPicker(int card) {
        const int next = TakePickerCard(card, 1);
        if (next != GroupNone) Select(next);
        return next;
    }
};

TEST_F(OfferCompose, ClicksComposeABluffWithACalamityAndLeadFromGroupToGroup) {
    EXPECT_EQ(ClickHand(kSecondOchreX), GroupNone);  // any card of a set stands for its commodity
    EXPECT_EQ(Nations[0].goods[OCHRE], 1) << "the placed card leaves the scratch hand";
    // One OCHRE is already gone from the row, yet offset 55 still falls on PAPYRUS. It fills the
    // second and last truly-stated slot, hence the move to the bluff.
    EXPECT_EQ(ClickHand(kPapyrusX), GroupBluff);
    EXPECT_EQ(ClickPicker(SALT), GroupOwnReplacement) << "a declared card need not be held";
    EXPECT_EQ(ClickHand(kLeftVolcanoX), GroupNone) << "a non-tradable calamity cannot be given";
    EXPECT_EQ(ClickHand(kLeftTreacheryX), GroupWanted);
    EXPECT_EQ(ClickPicker(GRAIN), GroupNone);
    EXPECT_EQ(ClickPicker(GRAIN), GroupNone) << "the same commodity may be wanted twice";
    const TradeOffer& o = Nations[1].offer;
    EXPECT_EQ(o.truly_stated[0], OCHRE);
    EXPECT_EQ(o.truly_stated[1], PAPYRUS);
    EXPECT_EQ(o.bluff[0], SALT);
    EXPECT_EQ(o.bluff_replacement[0], TREACHERY);
    EXPECT_EQ(o.wanted[0], GRAIN);
    EXPECT_EQ(o.wanted[1], GRAIN);
    EXPECT_EQ(OfferProblem(1, o), "");
    RebuildScratchHand(1);
    // Six cards less OCHRE, PAPYRUS and TREACHERY; the declared SALT and the wanted GRAIN take
    // nothing from the hand.
    EXPECT_EQ(CardsHeld(0), 3) << "OCHRE, WINE and VOLCANO are left to show";
    EXPECT_EQ(CardsHeld(1), 6) << "composing moves no card";
}

TEST_F(OfferCompose, GroupsTakeOnlyTheirKindOfCard) {
    ASSERT_TRUE(IsTradableCalamity(TREACHERY));
    ASSERT_FALSE(IsTradableCalamity(VOLCANO));
    EXPECT_EQ(HandRowCardAt(kTreacheryX, kRow), 0) << "no calamity among the truly-stated cards";
    EXPECT_EQ(ClickPicker(SALT), GroupNone) << "the picker is not open to the truly-stated group";
    EXPECT_EQ(Nations[1].offer.bluff[0], 0);
    Select(GroupWanted);
    EXPECT_EQ(ClickHand(kWineX), GroupNone) << "the hand row is not open to the wanted group";
    EXPECT_EQ(Nations[1].offer.wanted[0], 0);
    Select(GroupOwnReplacement);
    EXPECT_EQ(HandRowCardAt(kTreacheryX, kRow), TREACHERY);
    EXPECT_EQ(HandRowCardAt(kVolcanoX, kRow), 0);
    EXPECT_EQ(HandRowCardAt(kVolcanoX + 40, kRow), 0) << "past the last card";
}

TEST_F(OfferCompose, FullGroupsIgnoreFurtherCards) {
    Select(GroupWanted);
    // Fills wanted[0] to wanted[4], so the sixth click finds no free slot and must not overwrite
    // the last one.
    for (uint8_t c : {1, 2, 3, 4, 5}) ClickPicker(c);
    ClickPicker(6);
    EXPECT_EQ(Nations[1].offer.wanted[4], 5);
    Select(GroupTrulyStated);
    ClickHand(0);
    ClickHand(kPapyrusX);
    // The second card led on to the bluff; going back makes the full group current again, with the
    // row now in its shortened layout.
    Select(GroupTrulyStated);
    EXPECT_EQ(ClickHand(kLeftWineX), GroupNone) << "the truly-stated group is full";
    EXPECT_EQ(Nations[1].offer.truly_stated[1], PAPYRUS);
    // A refused card must also stay in the scratch hand.
    EXPECT_EQ(Nations[0].goods[WINE], 1);
}

TEST_F(OfferCompose, ADeclaredCardNeedsMoreThanTwoCardsPlusThoseDeclared) {
    Nations[2].offer = TradeOffer{};
    Give(2, {GRAIN, WINE});
    // Set directly because Select and ClickPicker are tied to nation 1. The scratch hand still
    // shows nation 1's six cards, so the refusal has to come from nation 2's own two.
    ComposeGroup = GroupBluff;
    EXPECT_EQ(TakePickerCard(SALT, 2), GroupNone);
    EXPECT_EQ(Nations[2].offer.bluff[0], 0);
    Give(2, {PAPYRUS});
    // With nothing declared yet the hand must exceed two: 2 cards fail, the third passes.
    EXPECT_EQ(TakePickerCard(SALT, 2), GroupOwnReplacement);
}

TEST_F(OfferCompose, ClearingTheBluffTakesItsReplacementAndClearAllKeepsTheGroup) {
    ClickHand(0);
    ClickHand(kPapyrusX);
    ClickPicker(WINE);
    EXPECT_EQ(ClickHand(kLeftWineX), GroupWanted);  // truthful: the declared card is given
    ClickPicker(GRAIN);
    EXPECT_EQ(Nations[1].offer.bluff_replacement[0], WINE);
    Select(GroupBluff);
    // Clears the current group, so the bluff has to be selected first.
    ClearOfferGroup(1);
    EXPECT_EQ(Nations[1].offer.bluff[0], 0);
    EXPECT_EQ(Nations[1].offer.bluff_replacement[0], 0);
    EXPECT_EQ(Nations[1].offer.truly_stated[0], OCHRE);
    EXPECT_EQ(Nations[1].offer.wanted[0], GRAIN);
    ClearAllOfferGroups(1);
    EXPECT_EQ(ComposeGroup, GroupBluff);
    const TradeOffer empty{};
    // Compares the whole struct, so a slot left set in any group fails.
    EXPECT_EQ(std::memcmp(&Nations[1].offer, &empty, sizeof empty), 0);
    EXPECT_EQ(OfferProblem(1, Nations[1].offer), "") << "clearing everything finishes with no offer";
}

TEST_F(OfferCompose, AResponseHasNoWantedGroupAndItsOwnReplacement) {
    CounterOffer response{};
    ComposeMode = 1;
    // Mode and pointer are set before the first click so that the slots resolve to the response
    // instead of the nation's offer.
    ComposedResponse = &response;
    Nations[1].offer.wanted[0] = GRAIN;  // the nation's own offer stays out of the response
    Select(GroupTrulyStated);
    EXPECT_EQ(GroupSlots(1, GroupWanted), nullptr);
    EXPECT_EQ(GroupSlots(1, GroupOwnReplacement), nullptr);
    ClickHand(0);
    EXPECT_EQ(ClickHand(kPapyrusX), GroupBluff);
    EXPECT_EQ(ClickPicker(SALT), GroupCounterReplacement);
    EXPECT_EQ(ClickHand(kLeftTreacheryX), GroupNone) << "a response's replacement leads nowhere";
    EXPECT_EQ(response.bluff_replacement[0], TREACHERY);
    ClearAllOfferGroups(1);
    EXPECT_EQ(response.truly_stated[0], 0);
    EXPECT_EQ(response.bluff_replacement[0], 0);
    EXPECT_EQ(Nations[1].offer.wanted[0], GRAIN);
}

// Cells start every 40 pixels across from 565 and every 47 down from 24. They are 33 wide, so x
// 598 to 604 is a gap, while rows touch: y 70 is still the first row and 71 the second. With two
// columns, x 610 in the ninth row gives 8 * 2 + 2 = 18, and y 447 is below the last row.
TEST(OfferPicker, ClicksFindTheCommodityOfTheirCell) {
    struct Case {
        int x, y, card;
    } cases[] = {
        {565, 24, 1},  {597, 24, 1},  {598, 30, 0},  {605, 30, 2}, {637, 70, 2},  {638, 30, 0},
        {564, 30, 0},  {570, 23, 0},  {570, 71, 3},  {610, 24 + 47 * 8 + 40, 18}, {570, 24 + 47 * 9, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PickerCardAt(c.x, c.y), c.card) << c.x << "," << c.y;
}

}  // namespace
