// The computer's view of its cards and the offer it declares.
#include <algorithm>
#include <cstring>

#include "ai/ai_trading.h"
#include "ai/score_gap.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "core/state/utils.h"
#include "phases/advance_tables.h"
#include "trade/cards.h"
#include "trade/offers.h"

// Sorted best first and valid only for the nation that RankTradeCommodities last ran for. Entries
// below TradeWantedEnd are asked for, and those from there up to TradeRankingCnt are what the
// nation can give away.
RankedCommodity TradeRanking[18];
int32_t TradeRankingCnt = 0;
// Once MarkStacksHeldByOthers has run, the set flags form an unbroken run from stack 0.
// PickDeclaredCard relies on this when it counts up to the first clear flag.
uint8_t StackFlags[kStacks];
// Both stay 0 unless a held calamity rates below 0, so a negative rating is the test for one being
// held.
int32_t WorstCalamity = 0, WorstCalamityRating = 0;
int32_t TradeWantedEnd = 0;

namespace {

// Indexed by the number of ranked commodities less one: 5 ranked reads entry 4 and gives 2 wanted.
constexpr int kWantedByRanked[18] = {0, 1, 1, 1, 2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5};

int Adv(int nation, int advance) { return HasAdvance(nation, advance) ? 1 : 0; }
int Held(int nation, int c) { return static_cast<int8_t>(Nations[nation].goods[c]); }
int Percent() { return ScaleRandom(Random(), 100); }
bool IsMiningCommodity(int c) {
    for (int i = 1; i < kMiningChoices; ++i)
        if (MiningGoods[i] == c) return true;
    return false;
}
bool BoughtTopStacks(int nation) { return StackBought[nation] >= 7; }
bool Contains(const uint8_t* cards, int count, int card) { return std::find(cards, cards + count, card) != cards + count; }

}  // namespace

// Commodities 2s+1 and 2s+2 share stack s: card 5 gives s = 2 and its first count, card 6 the same
// stack and its second count.
int DeckCount(int card) {
    if (!IsCommodity(card)) return 0;
    const int s = (card - 1) / 2;
    return card % 2 == 1 ? StackFirstCount[s] : StackSecondCount[s];
}

// Ratings run from 0 downward, the lowest being the worst to hold; the nation's advances shift
// them either way. A card that rates 0 is never picked by FindWorstCalamity.
int CalamityRating(int card, int nation) {
    switch (card) {
        case 20: return -5;
        case 22:
            if (Adv(nation, kEnlightenment)) return -1;
            if (Adv(nation, kDeism)) return -5;
            return Adv(nation, kMysticism) ? -10 : -15;
        case 24: return -15 - 5 * Adv(nation, kMining) + 5 * Adv(nation, kEnlightenment);
        case 26: return -12;
        case 27: return -16 + 8 * Adv(nation, kMedicine) - 5 * Adv(nation, kRoadbuilding);
        case 28: {
            const int k = std::max(0, Nations[nation].cities_built - 3 - Adv(nation, kMusic) - Adv(nation, kDramaPoetry) -
                                          Adv(nation, kLaw) - Adv(nation, kDemocracy) + Adv(nation, kRoadbuilding) +
                                          Adv(nation, kMilitary));
            // With 6 cities, Law, Democracy and none of the other advances, k is 6 - 3 - 2 = 1 and
            // the rating -5. At k = 0 the rating is -1, not 0, so the card still counts as a held
            // calamity but does not trigger the cap in WantedCommodityCount.
            return k == 0 ? -1 : -5 * k;
        }
        case 29: {
            const int k = std::max(0, 4 - Adv(nation, kLaw) - Adv(nation, kPhilosophy) - 3 * Adv(nation, kTheology) +
                                          Adv(nation, kMonotheism) + Adv(nation, kRoadbuilding));
            return k == 0 ? -1 : -5 * k;
        }
        case 30: return -10;
        default: return 0;
    }
}

void FindWorstCalamity(int nation) {
    WorstCalamity = 0;
    WorstCalamityRating = 0;
    const Nation& nat = Nations[nation];
    for (int s = 0; s < nat.calamities_held && s < kMaxCalamitiesHeld; ++s) {
        const int r = CalamityRating(nat.calamity[s], nation);
        // The strict comparison keeps the earlier slot when two calamities rate the same.
        if (r < WorstCalamityRating) {
            WorstCalamityRating = r;
            WorstCalamity = nat.calamity[s];
        }
    }
}

void MarkStacksHeldByOthers(int nation) {
    std::memset(StackFlags, 0, sizeof StackFlags);
    for (int p = 1; p <= kLastPlayableNation; ++p) {
        if (p == nation || !InPlay(p)) continue;
        for (int c = kLastCommodity; c >= 1; --c) {
            if (Held(p, c) <= 0) continue;
            const int s = (c - 1) / 2;
            if (s >= 7 && BoughtTopStacks(p)) continue;
            // A held card flags its own stack and all below it: commodity 12 gives s = 5 and sets
            // flags 0 to 5.
            for (int k = 0; k <= s; ++k) StackFlags[k] = 1;
        }
    }
}

void RankTradeCommodities(int nation) {
    MarkStacksHeldByOthers(nation);
    // The target is set in the first session only and stands for the later ones. It is the highest
    // stack held that is at most one above the city count: with 4 cities, s can reach 5. If
    // nothing held qualifies, the former target remains.
    if (TradeSession == 1) {
        for (int c = kLastCommodity; c >= 1; --c) {
            const int s = (c - 1) / 2;
            if (Held(nation, c) <= 0 || (s >= 7 && BoughtTopStacks(nation))) continue;
            if (s - 1 <= Nations[nation].cities_built) {
                TargetStack[nation] = s;
                break;
            }
        }
    }
    TradeRankingCnt = 0;
    const bool mining = HasAdvance(nation, kMining);
    for (int c = kLastCommodity; c >= 1; --c) {
        const int n = Held(nation, c);
        if (n <= 0 || !StackFlags[(c - 1) / 2]) continue;
        // Squaring favours sets already begun. Three cards of face value 5 rate 4 * 4 * 5 = 80, or
        // 5 * 5 * 5 = 125 for a mining commodity when the nation has Mining. Commodities 1 and 2
        // leave out the face value and the extra card.
        int32_t rating;
        if (c <= 2)
            rating = n * n;
        else if (mining && IsMiningCommodity(c))
            rating = (n + 2) * (n + 2) * CardFaceValue[c];
        else
            rating = (n + 1) * (n + 1) * CardFaceValue[c];
        TradeRanking[TradeRankingCnt++] = {static_cast<uint8_t>(c), rating, n};
    }
    // The list was filled from the highest commodity down, and the stable sort keeps that order
    // among equal ratings.
    std::stable_sort(TradeRanking, TradeRanking + TradeRankingCnt,
                     [](const RankedCommodity& a, const RankedCommodity& b) { return a.rating > b.rating; });
}

int WantedCommodityCount(int nation) {
    const int r = TradeRankingCnt;
    int n = r == 0 ? 0 : kWantedByRanked[r - 1];
    if (r < 8) {
        // An offer needs three cards to give: two stated truly and a third, which may be the
        // calamity. With 3 ranked, 1 is wanted; if the other two entries hold one card each and
        // there is no calamity, 2 < 3 lowers the wanted count to 0 and no offer is made.
        int available = WorstCalamityRating < 0 ? 1 : 0;
        for (int i = n; i < r; ++i) available += TradeRanking[i].count;
        if (available < 3) n = std::max(0, n - 1);
    }
    const int pct = PreRolled[26][nation - 1] / 300;
    if (WorstCalamityRating < -1 || IsLastPlace(nation) || pct < 25) n = std::min(n, 3);
    return n;
}

void PickWantedCommodities(int nation) {
    const int n = WantedCommodityCount(nation);
    std::memset(Nations[nation].offer.wanted, 0, 5);
    for (int i = 0; i < n; ++i) Nations[nation].offer.wanted[i] = TradeRanking[i].commodity;
    WantedCnt[nation] = n;
    // RankingWalk starts here, so no commodity is both asked for and given away.
    TradeWantedEnd = n;
}

// Counts the full steps of 50 by which nation trails other, and 0 when it is level or ahead: 1200
// against 1330 gives 130 / 50 = 2.
int ScoreLead(int nation, int other) {
    const int r = std::clamp(Round - 1, 0, 44);
    const int s1 = ScoreHistory[nation][r], s2 = ScoreHistory[other][r];
    return s1 > s2 ? 0 : (s2 - s1) / 50;
}

// Chooses the card named in place of replacement and writes it to bluff[0]. A negative answered
// means the nation's own offer; otherwise it is the row of OfferTable being answered. An honest
// answer still goes through the search when the replacement is commodity 1 or 2.
void PickDeclaredCard(int nation, bool honest, uint8_t* bluff, const uint8_t* replacement, const uint8_t* truly,
                      int answered, bool calamity_given) {
    const bool own = answered < 0;
    if (honest && (own || replacement[0] > 2)) {
        bluff[0] = replacement[0];
        return;
    }
    // Stays -1 when no stack is flagged; the search below then has no candidates and the fallback
    // decides.
    int s = -1;
    while (s + 1 < kStacks && StackFlags[s + 1]) ++s;
    s = std::min<int>(s, TargetStack[nation]);
    const uint8_t* wanted_own = Nations[nation].offer.wanted;
    const OfferRow* row = own ? nullptr : &OfferTable[answered];
    bool own_card_test = Percent() >= 66;
    bool declared_test = !own, wanted_test = !own;
    int placed = 0;
    for (;;) {
        for (int c = 2 * s + 2; c >= 1 && placed == 0; --c) {
            if (own && Contains(wanted_own, 5, c)) continue;
            if (own_card_test && Contains(truly, 2, c)) continue;
            if (declared_test && Contains(row->offer.truly_stated, 5, c)) continue;
            if (wanted_test && !Contains(row->offer.wanted, 5, c)) continue;
            placed = c;
        }
        if (placed != 0) break;
        // Each pass without a find gives up one test, in this order, and searches again from the
        // top. The ban on naming a commodity the nation itself wants is not given up in the
        // search.
        if (own_card_test) own_card_test = false;
        else if (declared_test) declared_test = false;
        else if (wanted_test) wanted_test = false;
        else break;
    }
    if (placed == 0) placed = IsCommodity(replacement[0]) ? replacement[0] : 1;  // nothing fits: any commodity stands
    bluff[0] = static_cast<uint8_t>(placed);
    // In an own offer without a calamity, the declared card is not left in a lower stack than the
    // card really given.
    if (own && !calamity_given && StackOfCard(placed) < StackOfCard(replacement[0])) bluff[0] = replacement[0];
}

namespace {

// Cards of the ranking from entry TradeWantedEnd on, each entry up to its count; false when the
// ranking runs out first.
struct RankingWalk {
    // Read when the walk is constructed, so PickWantedCommodities must have run before. Remaining
    // entries with counts 2 and 1 yield the first commodity twice, the second once, then false.
    int entry = TradeWantedEnd, used = 0;
    bool Next(uint8_t& card) {
        while (entry < TradeRankingCnt && used >= TradeRanking[entry].count) {
            ++entry;
            used = 0;
        }
        if (entry >= TradeRankingCnt) return false;
        card = TradeRanking[entry].commodity;
        ++used;
        return true;
    }
};

int UsedOf(const uint8_t* cards, int count, int c) { return static_cast<int>(std::count(cards, cards + count, c)); }

void BuildComputerOffer(int nation) {
    TradeOffer& offer = Nations[nation].offer;
    const int trait = Nations[nation].ai_trade_trait;
    const int draw = Percent();
    bool honest = trait == 1 ? draw >= 66 : draw < 66;
    LastSessionPicky[nation] = 0;
    const bool calamity = WorstCalamityRating < 0;
    if (calamity) {
        // A calamity as the third card cannot be declared for what it is, so the draw above is
        // overridden.
        honest = false;
    } else if (TradeSession == MaxSessions(Options)) {
        if (Percent() < 80 - 20 * AiLevel(Options)) LastSessionPicky[nation] = 1;
    }
    RankingWalk walk;
    uint8_t card = 0;
    for (int i = 0; i < 2; ++i) {
        if (!walk.Next(card)) {
            offer = TradeOffer{};
            WantedCnt[nation] = 0;
            return;
        }
        offer.truly_stated[i] = card;
    }
    bool from_ranking = false;
    if (!calamity) {
        const RankedCommodity& last = TradeRanking[TradeRankingCnt - 1];
        // A bluffing offer gives its lowest-ranked commodity if a copy is left after the two true
        // cards. If none is left, the walk has used up that last entry too, so Next fails and the
        // offer is withdrawn.
        if (!honest && UsedOf(offer.truly_stated, 2, last.commodity) < last.count) {
            offer.bluff_replacement[0] = last.commodity;
        } else if (walk.Next(card)) {
            offer.bluff_replacement[0] = card;
            from_ranking = honest;
        } else {
            offer = TradeOffer{};
            WantedCnt[nation] = 0;
            return;
        }
    }
    if (offer.bluff_replacement[0] == 0) offer.bluff_replacement[0] = static_cast<uint8_t>(WorstCalamity);
    PickDeclaredCard(nation, honest, offer.bluff, offer.bluff_replacement, offer.truly_stated, -1, calamity);
    if (WantedCnt[nation] > 1) ShuffleCards(WantedCnt[nation], offer.wanted);
    // An honest offer states its two highest cards and gives the lowest as third, declared as
    // itself: 5, 12 and 9 become 12 and 9 with 5 in both bluff and replacement.
    if (from_ranking) {
        uint8_t three[3] = {offer.truly_stated[0], offer.truly_stated[1], offer.bluff_replacement[0]};
        std::sort(three, three + 3, [](uint8_t a, uint8_t b) { return a > b; });
        offer.truly_stated[0] = three[0];
        offer.truly_stated[1] = three[1];
        offer.bluff_replacement[0] = offer.bluff[0] = three[2];
    }
}

}  // namespace

// The order matters: the wanted count reads the calamity rating and the ranking, and the offer is
// built from the entries the wanted list leaves over.
void AIPrepareOffer(int nation) {
    FindWorstCalamity(nation);
    RankTradeCommodities(nation);
    PickWantedCommodities(nation);
    if (WantedCnt[nation] == 0) {
        Nations[nation].offer = TradeOffer{};
        return;
    }
    BuildComputerOffer(nation);
}
