/*
 * Applies the purchases of advances to a nation's record, one nation's turn at a time.
 * BeginAdvanceTurn comes first, since RestartAdvanceTurn restores the copies it takes and
 * EndAdvanceTurn returns the GRAIN it removes. A person's choices are tried on the scratch record
 * Nations[0] and on PurchaseGoods, and reach the real record only in AcquireSelectedAdvance. A
 * computer nation's choices are tried on its own record, taken back, and then paid for in one go.
 * Both ways pay through SpendCards and PayFromTreasury.
 */
#include "phases/advance_purchase.h"

#include <algorithm>
#include <cstring>

#include "ai/advance_choice.h"
#include "core/shell/dispatch.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "phases/advance_tables.h"
#include "phases/goods_value.h"
#include "trade/cards.h"
#include "trade/hands.h"

namespace {

constexpr int kGrain = 8;

Nation Tempnation;
CardStack DiscardCopy[kStacks];
int GrainPutAside;

bool Valid(int s) { return s >= 1 && s <= 9; }

void StartTurnState(int s) {
    std::memset(GoodsUsed[s], 0, sizeof GoodsUsed[s]);
    CurrentNation = s;
    CarryForward = MiningBought = MiningApplied = 0;
    TreasuryContribution = 0;
    std::memset(PurchaseGoods, 0, sizeof PurchaseGoods);
    ClickedAdvance = -1;
    // Limited to the GRAIN in the hand: with 4 used and 3 held, 3 are put aside and 0 stay to
    // spend.
    GrainPutAside = std::clamp<int>(GrainUsed[s], 0, static_cast<int8_t>(Nations[s].goods[kGrain]));
    Nations[s].goods[kGrain] = static_cast<uint8_t>(Nations[s].goods[kGrain] - GrainPutAside);
}

// Cards of the scratch hand in `counts` go from nation s to the discard piles.
void SpendCards(int s, const uint8_t counts[19]) {
    for (int c = 1; c <= kLastCommodity; ++c) {
        // A count above the holding is cut to it, and a holding that reads as negative counts as
        // none.
        const int k = std::min<int>(counts[c], std::max<int>(static_cast<int8_t>(Nations[s].goods[c]), 0));
        for (int i = 0; i < k; ++i) {
            ++GoodsUsed[s][c];
            --Nations[s].goods[c];
            ReturnCardToStack(c);
        }
    }
}

void PayFromTreasury(int s, int amount) {
    Nation& r = Nations[s];
    // The payment is limited to what the treasury holds: asked for 20 with 12 there, it moves 12.
    amount = std::clamp<int>(amount, 0, r.treasury);
    r.treasury = static_cast<uint8_t>(r.treasury - amount);
    // Capped before the cast to a byte: 250 + 10 becomes 255, where the plain cast would give 4.
    r.stock = static_cast<uint8_t>(std::min(255, r.stock + amount));
}

}  // namespace

void BeginAdvanceTurn(int s) {
    if (!Valid(s)) return;
    // The copies must precede StartTurnState, which already takes the GRAIN out of the hand.
    Tempnation = Nations[s];
    std::copy(std::begin(DiscardStack), std::end(DiscardStack), DiscardCopy);
    StartTurnState(s);
}

int SetAsideGrain() { return GrainPutAside; }

void EndAdvanceTurn(int s) {
    if (!Valid(s)) return;
    Nations[s].goods[kGrain] = static_cast<uint8_t>(Nations[s].goods[kGrain] + GrainPutAside);
    // Cleared so that a second call does not add the same cards again.
    GrainPutAside = 0;
    Nations[s].advance_cost = static_cast<int16_t>(AdvanceCostTotal(Nations[s].advance));
}

void RestartAdvanceTurn(int s) {
    if (!Valid(s)) return;
    // The record comes back before StartTurnState, which then puts the GRAIN aside again from the
    // full hand.
    Nations[s] = Tempnation;
    std::copy(std::begin(DiscardCopy), std::end(DiscardCopy), DiscardStack);
    BoughtCount[s] = 0;
    StartTurnState(s);
    BuildMiningList(s);
    UpdateAdvanceStates(s, -1, 1);
}

void SelectAdvance(int s, int advance) {
    ClickedAdvance = static_cast<int16_t>(advance);
    if (!Valid(s)) return;
    // From here cards move only in this copy, so another selection discards the trial without
    // touching the nation.
    Nations[0] = Nations[s];
    std::memset(PurchaseGoods, 0, sizeof PurchaseGoods);
    ComputeStillNeeded();
}

// A card leaves one side as it joins the other, so the scratch hand and the purchase row together
// keep the same total.
bool MoveCardToPurchase(int c) {
    if (!IsCommodity(c) || static_cast<int8_t>(Nations[0].goods[c]) <= 0) return false;
    --Nations[0].goods[c];
    ++PurchaseGoods[c];
    ComputeStillNeeded();
    return true;
}

bool MoveCardToHand(int c) {
    if (!IsCommodity(c) || PurchaseGoods[c] == 0) return false;
    --PurchaseGoods[c];
    ++Nations[0].goods[c];
    ComputeStillNeeded();
    return true;
}

bool AcquireSelectedAdvance(int s) {
    const int a = ClickedAdvance;
    if (!Valid(s) || a < 0 || a >= kAdvanceCount || AdvanceState[a] != kAdvanceAvailable) return false;
    // Computed afresh here, because the carry forward below is taken from StillNeeded.
    if (ComputeStillNeeded() > 0 || BoughtCount[s] >= 5) return false;
    Nation& r = Nations[s];
    // Noted before the purchase, since the mining state is rewritten further down.
    const int applied = MiningActive ? MiningChoice : 0;
    if (!RecordBoughtAdvance(s, a)) return false;
    r.advance[a] = 1;
    if (a == kMining) MiningBought = 1;
    // An overpayment is kept for the next purchase: StillNeeded of -15 gives a carry forward of
    // 15.
    CarryForward = StillNeeded < 0 ? -StillNeeded : 0;
    PayFromTreasury(s, TreasuryContribution);
    TreasuryContribution = 0;
    SpendCards(s, PurchaseGoods);
    std::memset(PurchaseGoods, 0, sizeof PurchaseGoods);
    // The rest is rated on the plain value of what is left.
    GoodsValue = HandValue(s);
    for (int i = 0; i < kAdvanceCount; ++i) {
        if (r.advance[i]) {
            AdvanceState[i] = kAdvanceHeld;
            LabelAdvanceButton(i, 1);
            continue;
        }
        const int p = AdvancePrereq[i];
        // Everything the nation could pay with counts: 40 in goods, 10 carried, 20 credit and 15
        // in the treasury make 85, enough for a cost of 80 but not of 90. A prerequisite of 0
        // means none.
        const bool ok = GoodsValue + CarryForward + CreditToward[i] + r.treasury >= AdvanceCost[i] && (p == 0 || r.advance[p]);
        AdvanceState[i] = ok ? kAdvanceAvailable : kAdvanceUnavailable;
        LabelAdvanceButton(i, 1);
    }
    // A purchase made with a Mining choice other than 0 uses Mining up.
    if (applied != 0) MiningApplied = 1, MiningActive = 0;
    BuildMiningList(s);
    // The scratch hand follows the hand just spent from.
    Nations[0] = r;
    ClickedAdvance = -1;
    return true;
}

int ComputerAcquireAdvances(int s, int32_t* credits_used) {
    if (credits_used) *credits_used = 0;
    if (!Valid(s)) return 0;
    Nation& r = Nations[s];
    ClickedAdvance = -1;
    TreasuryContribution = 0;
    TreasuryPaid = 0;
    std::fill(BoughtList[s], BoughtList[s] + 3, static_cast<int16_t>(-1));
    BuildMiningList(s);
    BoughtCount[s] = 0;
    int chosen[3], count = 0;
    if (UpdateAdvanceStates(s, -1, 1)) {
        int32_t credits = 0, costs = 0;
        while (count < 3) {
            AIRateAdvances(s);
            const int pick = AIChooseAdvance(s);
            if (pick < 0) break;
            chosen[count++] = pick;
            // Marked as held for the trial, so that the next round of rating and choosing takes it
            // into account.
            r.advance[pick] = 1;
            credits += CreditToward[pick];
            costs += AdvanceCost[pick];
            // What would be left after the picks so far: goods 100, credits 10, treasury 20 and
            // costs 90 leave 40.
            const int32_t remaining = BestGoodsValue(s) + credits + r.treasury - costs;
            if (count == 3 || !UpdateAdvanceStates(s, remaining, 0)) break;
        }
    }
    int32_t net = 0;
    for (int i = 0; i < count; ++i) {
        // The trial marks are taken back before the payment is tried, so a refusal leaves none of
        // them set. Credit beyond an advance's cost does not lower the net sum: cost 80 with
        // credit 90 adds 0.
        r.advance[chosen[i]] = 0;
        net += std::max(0, AdvanceCost[chosen[i]] - CreditToward[chosen[i]]);
    }
    if (count == 0 || !AIChoosePayment(s, net)) {
        BoughtCount[s] = 0;
        UpdateAdvanceStates(s, -1, 0);
        return 0;
    }
    // After AIChoosePayment the scratch record holds the cards to pay with, not a hand;
    // PurchaseGoods keeps them for the display.
    SpendCards(s, Nations[0].goods);
    PayFromTreasury(s, TreasuryPaid);
    std::memcpy(PurchaseGoods, Nations[0].goods, sizeof PurchaseGoods);
    // Summed before the next loop marks the chosen advances as held.
    for (int i = 0; i < count && credits_used; ++i) *credits_used += CappedCredit(s, chosen[i]);
    for (int i = 0; i < count; ++i) {
        r.advance[chosen[i]] = 1;
        RecordBoughtAdvance(s, chosen[i]);
    }
    UpdateAdvanceStates(s, -1, 1);
    return count;
}
