/*
 * Values a hand as the sum, over its commodities, of count squared times face value, and rates the
 * advances a nation can pay for with it. BuildMiningList must run for a nation before its hand is
 * valued, because the valuations read the Mining globals and do not check whose they are.
 * UpdateAdvanceStates with money -1 then leaves the credits in CreditToward, and
 * ComputeStillNeeded reads them for the clicked advance together with the purchase row. The
 * globals describe one nation at a time, so switching nations means refilling them in that order.
 */
#include "phases/goods_value.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/state/config.h"
#include "core/state/game_state.h"
#include "phases/advance_tables.h"
#include "core/shell/dispatch.h"
#include "core/shell/round_driver.h"
#include "trade/cards.h"
#include "trade/hands.h"
#include "ui/button_ids.h"
#include "ui/input.h"

uint8_t MiningList[6];
uint8_t MiningNameIndex[6];
int32_t MiningCount, MiningChoice, MiningActive, MiningBought, MiningApplied;
uint8_t AdvanceState[kAdvanceCount];
int32_t CreditToward[kAdvanceCount];
int32_t GoodsValue, CarryForward, StillNeeded, TreasuryContribution;
uint8_t PurchaseGoods[19];

namespace {

constexpr uint8_t kColourHeld = 14, kColourAvailable = 10, kColourAvailableAlt = 144, kColourUnavailable = 12;

bool ValidNation(int n) { return n >= 0 && n < kNationRecords; }

// The value of the commodity counts, the set of `extra` (when any of it is held) one card larger.
int32_t CountsValue(const uint8_t goods[19], int extra) {
    int32_t total = 0;
    for (int c = 1; c <= kLastCommodity; ++c) {
        int k = static_cast<int8_t>(goods[c]);
        // A bonus card needs one held already: 3 cards of face value 5 go from 3 * 3 * 5 = 45 to 4
        // * 4 * 5 = 80, while none held stays 0. An extra of 0 matches nothing, as the loop starts
        // at 1.
        if (k > 0 && c == extra) ++k;
        total += k * k * CardFaceValue[c];
    }
    return total;
}

// 0 stands for no bonus, both for an unusable choice and for entry 0 of the list.
int CurrentMiningGoods() {
    if (!MiningActive || MiningChoice < 0 || MiningChoice >= MiningCount) return 0;
    return MiningList[MiningChoice];
}

}  // namespace

// The advance buttons are there only while the advances screen is built.
void LabelAdvanceButton(int advance, int draw) {
    const int id = ButtonAdvanceFirst + advance;
    if (advance < 0 || advance >= kAdvanceCount) return;
    const bool held = AdvanceState[advance] == kAdvanceHeld;
    int colour = kColourUnavailable;
    if (held) colour = kColourHeld;
    if (AdvanceState[advance] == kAdvanceAvailable)
        colour = ConfigFlag(kCfgAltAdvanceColours) ? kColourAvailableAlt : kColourAvailable;
    for (int i = 0; i < AdvanceScreenButtons.count; ++i) {
        Button& b = AdvanceScreenButtons.buttons[i];
        if (b.id != id) continue;
        std::snprintf(b.label, sizeof b.label, "%s", held ? AdvanceNameUpper[advance] : AdvanceName[advance]);
        // Any other draw value updates the text and keeps the old colour.
        if (draw == 1) b.label_colour = static_cast<uint8_t>(colour);
        return;
    }
}

void BuildMiningList(int nation) {
    std::memset(MiningList, 0, sizeof MiningList);
    std::memset(MiningNameIndex, 0, sizeof MiningNameIndex);
    MiningChoice = 0;
    if (!ValidNation(nation) || !HasAdvance(nation, kMining) || MiningBought || MiningApplied) {
        MiningCount = 0;
        MiningActive = 0;
        return;
    }
    MiningCount = 1;
    MiningActive = 1;
    for (int i = 1; i < kMiningChoices; ++i) {
        const int c = MiningGoods[i];
        if (static_cast<int8_t>(Nations[nation].goods[c]) <= 0) continue;
        MiningList[MiningCount] = static_cast<uint8_t>(c);
        // Commodities not held are skipped, so a position here can differ from the one in
        // MiningGoods; the name index keeps the original.
        MiningNameIndex[MiningCount] = static_cast<uint8_t>(i);
        ++MiningCount;
    }
}

int32_t BestGoodsValue(int nation) {
    if (!ValidNation(nation)) return 0;
    const uint8_t* goods = Nations[nation].goods;
    int32_t best = CountsValue(goods, 0);
    if (!MiningActive) return best;
    // The bonus adds (2 * count + 1) times the face value: 3 cards of 5 gain 35 but 1 card of 20
    // gains 60, so the largest holding need not win.
    for (int k = 1; k < MiningCount && k < 6; ++k) best = std::max(best, CountsValue(goods, MiningList[k]));
    return best;
}

int32_t HeldGoodsValue() { return CountsValue(Nations[0].goods, CurrentMiningGoods()); }

int32_t PurchaseGoodsValue() { return CountsValue(PurchaseGoods, CurrentMiningGoods()); }

int UpdateAdvanceStates(int nation, int money, int draw) {
    if (!ValidNation(nation)) return 0;
    const Nation& nat = Nations[nation];
    int32_t funds = money;
    const bool own_funds = money == -1;
    if (own_funds) {
        GoodsValue = BestGoodsValue(nation);
        // Kept for ComputeStillNeeded; a call with explicit money leaves them as they were.
        for (int i = 0; i < kAdvanceCount; ++i) CreditToward[i] = AdvanceCreditSum(nat.advance, i);
        funds = GoodsValue + CarryForward + nat.treasury;
    }
    int any = 0;
    for (int i = 0; i < kAdvanceCount; ++i) {
        if (nat.advance[i]) {
            AdvanceState[i] = kAdvanceHeld;
        } else {
            const int prereq = AdvancePrereq[i];
            // Prerequisite 0 means none.
            const bool prereq_held = prereq == 0 || nat.advance[prereq];
            const int32_t credit = own_funds ? CreditToward[i] : 0;
            AdvanceState[i] = funds + credit >= AdvanceCost[i] && prereq_held ? kAdvanceAvailable : kAdvanceUnavailable;
        }
        if (AdvanceState[i] == kAdvanceAvailable) any = 1;
        LabelAdvanceButton(i, draw);
    }
    // Set here but not cleared: a call that finds nothing leaves an earlier 1 standing.
    if (any) AdvanceChoicePending = 1;
    return any;
}

int32_t ComputeStillNeeded() {
    const int a = ClickedAdvance;
    if (a < 0 || a >= kAdvanceCount) return StillNeeded = 0;
    const int32_t cost = AdvanceCost[a];
    const int32_t credit = std::min(CreditToward[a], cost);
    auto needed = [&] { return cost - credit - PurchaseGoodsValue() - TreasuryContribution - CarryForward; };
    StillNeeded = needed();
    if (TreasuryContribution > 0 && StillNeeded < 0) {
        // With cost 100, credit 20, goods 60 and treasury 40 the need is -20, so the treasury
        // share drops to 20 and the need becomes 0. An excess from goods alone stays negative.
        TreasuryContribution = std::max(0, TreasuryContribution + StillNeeded);
        StillNeeded = needed();
    }
    return StillNeeded;
}

int32_t CappedCredit(int nation, int advance) {
    if (!ValidNation(nation) || advance < 0 || advance >= kAdvanceCount) return 0;
    return std::min<int32_t>(AdvanceCreditSum(Nations[nation].advance, advance), AdvanceCost[advance]);
}

int32_t NetAdvanceCost(int nation, int advance) {
    if (advance < 0 || advance >= kAdvanceCount) return 0;
    return AdvanceCost[advance] - CappedCredit(nation, advance);
}

int GrainAvailable(int nation) {
    if (!ValidNation(nation)) return 0;
    const int held = static_cast<int8_t>(Nations[nation].goods[8]);
    const int used = nation <= 9 ? GrainUsed[nation] : 0;
    return std::max(0, held - std::max(0, used));
}

bool RecordBoughtAdvance(int nation, int advance) {
    if (nation < 0 || nation > 9 || advance < 0 || advance >= kAdvanceCount) return false;
    int16_t& count = BoughtCount[nation];
    // The test also keeps a negative count from indexing BoughtList.
    if (count < 0 || count >= 5) return false;
    BoughtList[nation][count++] = static_cast<int16_t>(advance);
    return true;
}
