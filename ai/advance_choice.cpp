/*
 * Weighs the advances a nation could buy, picks one, and finds the cards and treasury that pay for
 * it. AIRateAdvances turns the score gaps and the board into AdvanceWeight, which AIChooseAdvance
 * and AIWeightedChance read as it stands, so it has to run for the same nation before them.
 * AIChoosePayment works on a copy of the nation in Nations[0]: it thins the copied hand step by
 * step and calls AIPaymentCandidate on each state. The result stays in shared state, namely the
 * goods of Nations[0], MiningChoice and TreasuryPaid.
 */
#include "ai/advance_choice.h"

#include <algorithm>
#include <cstring>

#include "ai/ai_trading.h"
#include "ai/score_gap.h"
#include "core/state/game_state.h"
#include "core/state/mapdata.h"
#include "core/state/nation.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "core/state/utils.h"
#include "phases/advance_tables.h"
#include "phases/goods_value.h"
#include "trade/cards.h"
#include "trade/hands.h"
#include "ui/input.h"

int32_t AdvanceWeight[kAdvanceCount];
int32_t TreasuryMin, TreasuryMax, TreasuryPaid;

namespace {

bool InPlay(int i) { return i >= 1 && i <= 9 && Nations[i].player_kind != kNotInPlay; }
bool Holds(int n, int a) { return Nations[n].advance[a] != 0; }

// How many nations in play satisfy pred.
template <class Pred>
int CountInPlay(Pred pred) {
    int k = 0;
    for (int i = 1; i <= 9; ++i)
        if (InPlay(i) && pred(i)) ++k;
    return k;
}

bool FoughtAnyone(int n) {
    for (int b = 0; b < 9; ++b)
        if (Fought[n - 1][b]) return true;
    return false;
}

bool Shared(int p) { return p >= 0 && p < kTerrRecords && Terr[p].NumOccupyingNations > 1; }

bool HasSharedNeighbour(int p) {
    const int16_t* adj = p >= 0 && p < kPositions ? LandAdj[p] : nullptr;
    for (int i = 0; i < AdjCount(adj); ++i)
        if (Shared(AdjAt(adj, i))) return true;
    return false;
}

// The bonus of Metalworking for a nation that borders others where some rival has it.
int NeighbourBonus(int n) {
    bool rival = false;
    for (int i = 1; i <= 9; ++i) rival = rival || (i != n && Holds(i, kMetalworking));
    if (!rival) return 0;
    const Nation& r = Nations[n];
    // terr_occp counts positions from 1, hence the - 1. The first territory that is shared or
    // borders a shared one settles the result, 40 for either and 80 for both, so the order of the
    // list matters.
    for (int k = 0; k < r.terr_occp_count && k < 55; ++k) {
        const int p = r.terr_occp[k] - 1;
        const bool own = Shared(p), near = HasSharedNeighbour(p);
        if (own || near) return (own ? 40 : 0) + (near ? 40 : 0);
    }
    return 0;
}

bool LargestStock(int n) {
    // A tie goes to the lower nation number. When no stock is above zero, who stays 0 and no
    // nation qualifies.
    int best = 0, who = 0;
    for (int i = 1; i <= 9; ++i)
        if (InPlay(i) && Nations[i].stock > best) best = Nations[i].stock, who = i;
    return who == n;
}

int CitySitesHeld(int n) {
    const Nation& r = Nations[n];
    int k = 0;
    for (int i = 0; i < r.terr_occp_count && i < 55; ++i) {
        const int p = r.terr_occp[i] - 1;
        if (p >= 0 && p < kTerritories && IsCitySite(TerrFlag[p])) ++k;
    }
    return k;
}

// The result is on the same scale as AdvanceCost. AIRateAdvances calls this only for advances n
// does not hold, so the counts below that include n see it without the advance.
int Weight(int n, int a, int max_gap, int max_nation, int avg_gap) {
    auto h = [n](int adv) { return Holds(n, adv); };
    const bool mil = h(kMilitary), road = h(kRoadbuilding);
    switch (a) {
        case kPottery: return 45;
        case kClothmaking: {
            int w = 45;
            if (n == 1) w = 75;
            else if (n == 2 && NationsInGame == 3) w = 55;
            else if (n == 3 || n == 4) w = 35;
            else if (n == 5) w = 95;
            else if (n == 8 || n == 9) w = 25;
            return w + (h(kAstronomy) ? 10 : 0);
        }
        case kMetalworking: {
            int w = 80;
            for (int b = 1; b <= 9; ++b)
                if (Fought[n - 1][b - 1] && Holds(b, kMetalworking)) { w += 80; break; }
            w += NeighbourBonus(n);
            if (mil)
                for (int i = 1; i <= 9; ++i) w += Holds(i, kMilitary) ? 0 : 20;
            return w + (h(kAstronomy) ? 30 : 0) + (road ? 10 : 0);
        }
        case kAgriculture: {
            const int w = (n == 1 || n == 5) ? 160 : (n == 8 || n == 9) ? 90 : 110;
            return w + (SurplusRemoved[n] > 0 ? 30 : 0);
        }
        case kRoadbuilding: {
            int w = n == 1 ? 120 : n == 5 ? 110 : 140;
            // Starts at 60 just above an average gap of 200 and reaches its cap of 100 at 500; a
            // gap of 350 gives 150 * 40 / 300 + 60 = 80.
            if (avg_gap > 200) w += std::min(100, (avg_gap - 200) * 40 / 300 + 60);
            if (TokensPerNation > 0 && Nations[n].tokens_inplay * 100 / TokensPerNation > 75) w += 100;
            return w + (FoughtAnyone(n) ? 25 : 0);
        }
        case kMining: return h(kCoinage) ? 220 : 180;
        case kEngineering: return n == 8 ? 175 : n == 9 ? 190 : 140;
        case kAstronomy:
            return 80 + (FoughtAnyone(n) ? 20 : 0) + (n == 1 ? 40 : 0) + (n == 5 ? 50 : 0) + (mil ? 60 : 0);
        case kCoinage: return 110 + (h(kMining) ? 40 : 0) + (StockShortfall(n) > 0 ? 40 : 0);
        case kMedicine:
            return 140 + (road ? 30 : 0) + (max_gap <= 100 ? 20 : 0) - (max_gap >= 300 ? 20 : 0) +
                   (ScoreLeader == n ? 50 : 0);
        case kMathematics: return CreditToward[kMathematics] >= 100 ? 230 : 180;
        case kDramaPoetry:
        case kMusic: {
            int w = 60 - (LargestStock(n) ? 30 : 0);
            w += std::max(0, Nations[n].cities_built * 5 + Nations[n].tokens_inplay - 35);
            if (CountInPlay([](int i) { return Holds(i, kMilitary); }) > 0) w += 10;
            return w + (mil ? 20 : 0) + (road ? 20 : 0);
        }
        case kArchitecture: {
            const int k = CitySitesHeld(n);
            return 120 + (k < 9 ? 25 * (9 - k) : 0) + (n == 1 ? 20 : 0) + (n == 4 ? 30 : 0);
        }
        case kLiteracy: return 70;
        case kLaw:
            return 140 + (max_gap <= 100 ? 30 : 0) + (mil ? 20 : 0) + (road ? 40 : 0) + (h(kMonotheism) ? 20 : 0);
        case kDemocracy:
            return 160 + (max_gap <= 100 ? 40 : 0) + (CreditToward[kDemocracy] >= 100 ? 40 : 0) + (mil ? 20 : 0) +
                   (road ? 20 : 0);
        case kMilitary: {
            int w = 180;
            for (int i = 1; i <= 9; ++i) {
                if (!InPlay(i)) continue;
                w += Holds(i, kMilitary) ? -20 : 20;
                if (Holds(i, kMetalworking)) w += 10;
            }
            if (CountInPlay([](int i) { return Nations[i].player_kind == kHuman; }) > 0) w += 100;
            if (max_nation != n && Holds(max_nation, kMilitary)) w += 50;
            w += (h(kMetalworking) ? 30 : 0) + (h(kAstronomy) ? 30 : 0) + (road ? 20 : 0);
            if (n == 1 || n == 5) w += 20;
            if (n == 8 || n == 9) w -= 20;
            return w;
        }
        case kPhilosophy:
            return (CreditToward[kPhilosophy] >= 120 ? 240 : 160) + (road ? 20 : 0) + (h(kMonotheism) ? 20 : 0);
        case kMysticism: return 50 - (h(kDeism) ? 10 : 0) - (h(kEnlightenment) ? 30 : 0);
        case kDeism: return 80 - (h(kMysticism) ? 10 : 0) - (h(kEnlightenment) ? 30 : 0);
        case kEnlightenment: {
            int w = 150 - (h(kMysticism) ? 10 : 0) - (h(kDeism) ? 30 : 0) + (mil ? 20 : 0);
            w += 30 * CountInPlay([](int i) { return Holds(i, kEnlightenment); });
            return w + 40 * CountInPlay([](int i) { return Holds(i, kMonotheism); });
        }
        case kMonotheism: {
            int w = 220 + (road ? 10 : 0) + (h(kAstronomy) ? 20 : 0);
            if (mil) w += 10 * CountInPlay([](int i) { return !Holds(i, kMilitary); });
            w -= 20 * CountInPlay([](int i) { return !Holds(i, kEnlightenment); });
            w += 40 * CountInPlay([](int i) { return !Holds(i, kMonotheism); });
            return w - 40 * CountInPlay([](int i) { return !Holds(i, kTheology); });
        }
        case kTheology: {
            int w = 250 + (road ? 20 : 0);
            if (h(kMonotheism)) return w - 100;
            return w + 50 * CountInPlay([](int i) { return Holds(i, kMonotheism); });
        }
        default: return 0;
    }
}

}  // namespace

void AIRateAdvances(int n) {
    // Cleared even for a bad nation number, so the weights of an earlier nation cannot linger;
    // advances that are held or not available stay at 0.
    std::memset(AdvanceWeight, 0, sizeof AdvanceWeight);
    if (n < 1 || n > 9) return;
    // Starting from n with a gap of 0 means that a nation with a negative gap is never chosen.
    // Equal gaps go to the lowest number.
    int max_gap = 0, max_nation = n, sum = 0;
    for (int i = 1; i <= 9; ++i) {
        if (!InPlay(i) && i != n) continue;
        const int g = ScoreGap[n][i];
        sum += InPlay(i) ? g : 0;
        if (g > max_gap || (g == max_gap && i < max_nation)) max_gap = g, max_nation = i;
    }
    const int avg_gap = NationsInGame > 0 ? sum / NationsInGame : 0;
    for (int a = 0; a < kAdvanceCount; ++a)
        if (!Holds(n, a) && AdvanceState[a] == kAdvanceAvailable) AdvanceWeight[a] = Weight(n, a, max_gap, max_nation, avg_gap);
}

int AIWeightedChance(int advance) {
    if (advance < 0 || advance >= kAdvanceCount) return 0;
    const int w = AdvanceWeight[advance], cost = AdvanceCost[advance];
    // Leaves before Random() is called, so an advance not worth its cost uses up no random number.
    // A weight of 180 against a cost of 140 goes on to a 40 percent chance.
    if (cost >= w) return 0;
    return ScaleRandom(Random(), 100) < w - cost ? 1 : 0;
}

int StockBelowTax(int n) {
    const Nation& r = Nations[n];
    return r.stock < r.cities_built * r.tax_rate ? 1 : 0;
}

int HoldsCompleteSet(int n) {
    // The count is read as signed, so a byte of 255 is -1 and not a large hand. Without the test
    // for an empty deck entry, holding none of it would count as complete.
    for (int c = 1; c <= kLastCommodity; ++c)
        if (static_cast<int8_t>(Nations[n].goods[c]) >= DeckCount(c) && DeckCount(c) > 0) return 1;
    return 0;
}

int StockShortfall(int n) {
    const Nation& r = Nations[n];
    int growth = 0;
    for (int k = 0; k < r.terr_occp_count && k < 55; ++k) {
        const int p = r.terr_occp[k] - 1;
        if (p < 0 || p >= kTerrRecords) continue;
        // A territory asks for as many tokens as it holds, at most 2. With 3 cities at rate 2,
        // territories of 1, 2 and 5 tokens and a stock of 8, the shortfall is 6 + 5 - 8 = 3.
        growth += std::min<int>(std::max<int>(Terr[p].NumTok[n - 1], 0), 2);
    }
    return std::max(0, r.cities_built * r.tax_rate + growth - r.stock);
}

int AIChooseAdvance(int n) {
    if (n < 1 || n > 9) return -1;
    const Nation& r = Nations[n];
    ChoiceCount = 0;
    for (int a = 0; a < kAdvanceCount; ++a)
        if (AdvanceState[a] == kAdvanceAvailable) ChoiceList[ChoiceCount++] = a;
    if (ChoiceCount == 0) return -1;
    const AstRequirement& need = AstRequirements[n - 1][std::min<int>(r.ast_square + 1, kAstLastSquare)];
    // Moves the matching entries to the front of ChoiceList in their old order and returns their
    // number. ChoiceCount is left alone, so the caller decides whether the narrower list is used.
    auto keep = [&](auto pred) {
        int k = 0;
        for (int i = 0; i < ChoiceCount; ++i)
            if (pred(ChoiceList[i])) ChoiceList[k++] = ChoiceList[i];
        return k;
    };
    const int all_count = ChoiceCount;
    int32_t all[kAdvanceCount];
    // keep overwrites the list, so the full one is saved. When no choice meets the cost target,
    // the group filter is dropped as well.
    std::copy(ChoiceList, ChoiceList + all_count, all);
    bool needed = false;
    uint16_t held = 0;
    for (int a = 0; a < kAdvanceCount; ++a)
        if (r.advance[a]) held |= AdvanceGroups[a];
    if (GroupsCovered(r.advance) < need.groups) {
        const int k = keep([&](int a) { return (AdvanceGroups[a] & ~held) != 0; });
        if (k == 0) std::copy(all, all + all_count, ChoiceList);
        else ChoiceCount = k, needed = true;
    }
    const int total = AdvanceCostTotal(r.advance), target = need.cost_hundreds * 100;
    if (total < target) {
        // With 450 held and a target of 600, only advances costing 150 or more stay, since one
        // purchase has to close the difference.
        const int k = keep([&](int a) { return AdvanceCost[a] + total >= target; });
        if (k == 0) std::copy(all, all + all_count, ChoiceList), ChoiceCount = all_count;
        else ChoiceCount = k, needed = true;
    }
    std::stable_sort(ChoiceList, ChoiceList + ChoiceCount,
                     [](int32_t x, int32_t y) { return AdvanceWeight[x] > AdvanceWeight[y]; });
    // The heaviest choice stands when there is a threat, a single choice, or shares that are all
    // 0, where acc never exceeds the draw.
    int pick = ChoiceList[0];
    const int leader = ScoreLeader;
    const bool threat = InPlay(leader) && Nations[leader].player_kind == kHuman && Holds(leader, kMilitary) &&
                        ScoreGap[n][leader] > 500;
    if (!threat && ChoiceCount > 1) {
        // Row k holds the percentages added to the first k weights, which tilts the draw towards
        // the top. Weights of 200 and 100 become 200 + 200 = 400 and 100, so the first is picked
        // about four times in five.
        static const int kBoost[5][4] = {{0}, {0}, {100, 0}, {66, 33, 0}, {50, 30, 20, 0}};
        const int k = std::min<int>(ChoiceCount, 4);
        int share[4], sum = 0;
        for (int i = 0; i < k; ++i) {
            const int w = AdvanceWeight[ChoiceList[i]];
            share[i] = w + w * kBoost[k][i] / 100;
            sum += share[i];
        }
        const int draw = static_cast<int>((static_cast<uint32_t>(Random()) * static_cast<uint32_t>(sum)) >> 15);
        int acc = 0;
        for (int i = 0; i < k; ++i) {
            acc += share[i];
            if (acc > draw) { pick = ChoiceList[i]; break; }
        }
    }
    // A large hand, a complete set, an unmet requirement of the next square or a stock below the
    // tax buys whatever the weight. AIWeightedChance uses a random number only when the three
    // tests before it fail.
    if (CardsHeld(n) > 8 || HoldsCompleteSet(n) || needed || AIWeightedChance(pick) || StockBelowTax(n)) return pick;
    return -1;
}

// The payment search over the scratch record 0.
namespace {

constexpr uint8_t kMinable[] = {4, 11, 12, 16, 18};

// All cards of one commodity in the scratch hand. plain is count squared times face, and boosted
// counts one more card if minable: 4 cards of face 3 give 48 and 75. value is whichever of the two
// is in force.
struct PaymentSet {
    int32_t value, count, commodity, bonus_on, minable, face, plain, boosted;
};

// counts is indexed by commodity and is copied whole over the goods of Nations[0]. mining_choice
// is an index into MiningList, with 0 for no bonus.
struct PaymentCandidate {
    uint8_t counts[19];
    int32_t mining_choice;
};

PaymentSet PaymentSets[kLastCommodity];
int PaymentSetCount;

bool IsMinable(int c) { return std::find(std::begin(kMinable), std::end(kMinable), c) != std::end(kMinable); }

int MiningEntryOf(int c) {
    for (int k = 1; k < MiningCount && k < 6; ++k)
        if (MiningList[k] == c) return k;
    return 0;
}

int32_t MaskValue(uint32_t mask) {
    int32_t sum = 0;
    for (int i = 0; i < PaymentSetCount; ++i)
        if (mask & (1u << i)) sum += PaymentSets[i].value;
    return sum;
}

// Reads bonus_on, so it has to run while the marks still match the bonus the mask was valued with.
void Record(uint32_t mask, PaymentCandidate& out) {
    std::memset(out.counts, 0, sizeof out.counts);
    out.mining_choice = 0;
    for (int i = 0; i < PaymentSetCount; ++i) {
        if (!(mask & (1u << i))) continue;
        const PaymentSet& s = PaymentSets[i];
        out.counts[s.commodity] = static_cast<uint8_t>(s.count);
        if (s.bonus_on) out.mining_choice = MiningEntryOf(s.commodity);
    }
}

// The sets of the scratch hand, one of them (from the set `bonus` on) carrying the Mining bonus.
// 1 with an exact payment in exact; otherwise 0, with the least-excess payment found (if any)
// in best and its excess.
int AIPaymentCandidate(int cost, int32_t& excess, PaymentCandidate& best, PaymentCandidate& exact) {
    PaymentSetCount = 0;
    for (int c = 1; c <= kLastCommodity; ++c) {
        const int k = static_cast<int8_t>(Nations[0].goods[c]);
        if (k <= 0) continue;
        PaymentSet& s = PaymentSets[PaymentSetCount++];
        s = {0, k, c, 0, IsMinable(c) ? 1 : 0, CardFaceValue[c], k * k * CardFaceValue[c], 0};
        s.boosted = s.minable ? (k + 1) * (k + 1) * s.face : s.plain;
        s.value = s.plain;
    }
    const bool mining = MiningActive && Nations[0].advance[kMining];
    int bonus = -1;
    auto next_minable = [](int from) {
        for (int i = from; i < PaymentSetCount; ++i)
            if (PaymentSets[i].minable) return i;
        return -1;
    };
    if (mining) bonus = next_minable(0);
    // Each round puts the bonus on one minable set, if any, and adds sets in commodity order until
    // they and the full treasury reach the cost. The bonus moves on only when all the sets
    // together fall short.
    for (;;) {
        for (int i = 0; i < PaymentSetCount; ++i) {
            PaymentSets[i].bonus_on = i == bonus;
            PaymentSets[i].value = i == bonus ? PaymentSets[i].boosted : PaymentSets[i].plain;
        }
        int32_t sum = 0;
        int last = -1;
        for (int i = 0; i < PaymentSetCount && last < 0; ++i) {
            sum += PaymentSets[i].value;
            if (sum + TreasuryMax >= cost) last = i;
        }
        if (last < 0) {
            const int moved = bonus >= 0 ? next_minable(bonus + 1) : -1;
            if (moved < 0) return 0;
            bonus = moved;
            continue;
        }
        uint32_t mask = (1u << (last + 1)) - 1;
        // Exact means that a treasury payment from TreasuryMin to TreasuryMax closes the
        // difference. With a cost of 100 and limits of 5 and 20, sets worth 80 to 95 are exact,
        // while 110 leaves an excess of 15.
        if (sum + TreasuryMin <= cost) return Record(mask, exact), 1;
        excess = sum + TreasuryMin - cost;
        Record(mask, best);
        // Set last is never dropped: without it, the earlier sets and the whole treasury fall
        // short. Going backwards, each earlier set stays out as long as the rest still overpays.
        for (int j = last - 1; j >= 0; --j) {
            mask &= ~(1u << j);
            const int32_t rest = MaskValue(mask);
            if (rest + TreasuryMin <= cost && cost <= rest + TreasuryMax) return Record(mask, exact), 1;
            if (rest + TreasuryMin > cost) {
                if (rest + TreasuryMin - cost < excess) excess = rest + TreasuryMin - cost, Record(mask, best);
                continue;
            }
            // Set j back: every subset of the sets 0..j with set L, largest pattern first.
            bool found = false;
            const uint32_t low = (1u << (j + 1)) - 1;
            // m is signed so that the loop can end at -1 after the empty pattern. With j = 3 it
            // tries 16 subsets. An exact one does not stop it, so the smallest exact pattern is
            // what remains in exact.
            for (int64_t m = low; m >= 0; --m) {
                const uint32_t subset = static_cast<uint32_t>(m) | (1u << last);
                const int32_t v = MaskValue(subset);
                if (v + TreasuryMin <= cost && cost <= v + TreasuryMax) Record(subset, exact), found = true;
                else if (v + TreasuryMin > cost && v + TreasuryMin - cost < excess)
                    excess = v + TreasuryMin - cost, Record(subset, best);
            }
            return found ? 1 : 0;
        }
        return 0;
    }
}

// The goods and MiningChoice go in before HeldGoodsValue, which takes no arguments and so works
// from shared state. The treasury pays the rest: 8 when the cards make 92 of 100, 0 when they
// overpay.
void ApplyPayment(const PaymentCandidate& p, int cost, int nation) {
    std::memcpy(Nations[0].goods, p.counts, sizeof p.counts);
    MiningChoice = p.mining_choice;
    TreasuryPaid = std::clamp<int32_t>(cost - HeldGoodsValue(), 0, Nations[nation].treasury);
}

}  // namespace

int AIChoosePayment(int n, int cost) {
    if (n < 1 || n > 9) return 0;
    Nations[0] = Nations[n];
    TreasuryMax = Nations[n].treasury;
    // The treasury has to pay at least the stock shortfall, or all it holds if that is less.
    TreasuryMin = std::min(StockShortfall(n), TreasuryMax);
    TreasuryPaid = 0;
    // Fewer cards are never worth more: a hand that cannot pay in full pays in no state.
    if (BestGoodsValue(n) + TreasuryMax < cost) return 0;
    uint8_t full[19];
    std::memcpy(full, Nations[n].goods, sizeof full);
    // Negative counts become 0 here, because the loop below handles the counts as unsigned bytes
    // and would take 255 as a pile of cards.
    for (int c = 1; c <= kLastCommodity; ++c) full[c] = static_cast<uint8_t>(std::max<int>(static_cast<int8_t>(full[c]), 0));
    std::memcpy(Nations[0].goods, full, sizeof full);
    // An excess below the threshold is accepted at once. It rises by 3 when each even commodity
    // from 2 to 16 first turns over, ending at 3 + 8 * 3 = 27. A best of 999 stands for nothing
    // found.
    int threshold = 3;
    int32_t best = 999;
    PaymentCandidate best_pay{}, found{}, exact{};
    bool set_back_once[19] = {};
    for (;;) {
        // Tested again here because the threshold may have risen since best was found.
        if (best < threshold) return ApplyPayment(best_pay, cost, n), 1;
        int32_t excess = 999;
        found = {};
        if (AIPaymentCandidate(cost, excess, found, exact)) return ApplyPayment(exact, cost, n), 1;
        if (excess < best) best = excess, best_pay = found;
        if (best < threshold) return ApplyPayment(best_pay, cost, n), 1;
        // The next state of the odometer, commodity 1 turning fastest.
        int c = 1;
        // A count runs down to 1 and then starts over while the next one drops; leaving a
        // commodity out altogether is up to AIPaymentCandidate. Counts of 3 and 2 pass through six
        // states: 3-2, 2-2, 1-2, 3-1, 2-1 and 1-1.
        for (;;) {
            uint8_t& k = Nations[0].goods[c];
            if (k >= 2) { --k; break; }
            if (c == kLastCommodity) {
                // The least excess found still pays: a paying hand is not turned away.
                if (best < 999) return ApplyPayment(best_pay, cost, n), 1;
                // Undoes the thinning, so a failed search leaves the whole hand in the scratch
                // record.
                Nations[0] = Nations[n];
                return 0;
            }
            k = full[c];
            if (c % 2 == 0 && c <= 16 && !set_back_once[c]) set_back_once[c] = true, threshold = std::min(27, threshold + 3);
            ++c;
        }
    }
}
