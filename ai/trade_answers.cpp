// The computer's answers to the other nations' offers and its choice among the responses to its
// own offer.
#include <algorithm>
#include <cstring>

#include "ai/ai_trading.h"
#include "ai/score_gap.h"
#include "core/shell/round_driver.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "core/state/utils.h"
#include "phases/goods_value.h"
#include "trade/cards.h"
#include "trade/hands.h"
#include "trade/offers.h"
#include "trade/trade_execution.h"

namespace {

// Floor for the average gain, by AiLevel: poor offers cannot pull the average that thresholds are
// built on below 9, 7 or 5.
constexpr int32_t kMinGain[3] = {9, 7, 5};

// One offer of another nation as seen by the evaluating one. row keeps the index into OfferTable,
// because sorting moves the entries away from table order. A 0 in shown is a card that FilterCards
// ruled out.
struct OfferEvalEntry {
    int wanted_matches;
    uint8_t shown[3];
    int32_t full_gain;
    int nation;
    int row;
    int32_t expected;
};

// ranked keeps the index into RankedResponses through the sort, and net is the expected gain less
// the threshold.
struct ResponseEvalEntry {
    int32_t expected;
    int ranked;
    int32_t net;
};

int Percent() { return ScaleRandom(Random(), 100); }
bool Contains(const uint8_t* cards, int count, int card) { return std::find(cards, cards + count, card) != cards + count; }
int32_t MinGain() { return kMinGain[std::clamp(AiLevel(Options), 0, 2)]; }

// Gives 0 to 3. Cards filtered to 0 do not count, and a wanted card shown twice counts twice.
int WantedMatches(int nation, const uint8_t* three) {
    int m = 0;
    for (int i = 0; i < 3; ++i)
        if (three[i] != 0 && Contains(Nations[nation].offer.wanted, WantedCnt[nation], three[i])) ++m;
    return m;
}

// The scratch hand: base with the cards added (commodities only; 0 skipped).
void ScratchWith(const Nation& base, const uint8_t* cards, int count) {
    // Nations[0] is shared scratch space that each call overwrites, so a value must be read from
    // it before the next call.
    Nations[0] = base;
    for (int i = 0; i < count; ++i)
        if (IsCommodity(cards[i])) ++Nations[0].goods[cards[i]];
}

// best selects the measure. The caller has to subtract a present value taken with the same one,
// BestGoodsValue for true and HandValue for false.
int32_t ValueWith(const Nation& base, const uint8_t* cards, int count, bool best) {
    ScratchWith(base, cards, count);
    return best ? BestGoodsValue(0) : HandValue(0);
}

// The mean gain of the three ways of leaving one card out, or with the real goods known the
// gain of the two truly-stated ones (the third card is the declared one).
int32_t AverageGain(const Nation& base, const uint8_t* three, int32_t now) {
    if (GoodsKnown()) return ValueWith(base, three, 2, true) - now;
    int32_t sum = 0;
    for (int out = 0; out < 3; ++out) {
        uint8_t two[2];
        int k = 0;
        for (int i = 0; i < 3; ++i)
            if (i != out) two[k++] = three[i];
        sum += ValueWith(base, two, 2, true) - now;
    }
    // Pair gains of 12, 9 and 6 average to 9.
    return sum / 3;
}

// Moves from the cautious gain w to the full gain as the attitude toward the partner goes from 0
// to 100: w 10, full 30 and attitude 50 give 20.
int32_t Expected(int nation, int partner, int32_t w, int32_t full) {
    const int a = std::clamp<int>(Nations[nation].trade_attitude[partner - 1], 0, 100);
    return w + (full - w) * a / 100;
}

// The other nations' flags of every nation in play, and the commodities held in full.
void FilterCards(int nation, uint8_t* cards, int count, int owner) {
    uint8_t flags[10][kStacks] = {};
    for (int p = 1; p <= kLastPlayableNation; ++p) {
        if (!InPlay(p)) continue;
        // StackFlags is overwritten by each call, so every nation's result is copied out before
        // the next.
        MarkStacksHeldByOthers(p);
        std::memcpy(flags[p], StackFlags, sizeof StackFlags);
    }
    MarkStacksHeldByOthers(nation);
    for (int i = 0; i < count; ++i) {
        const int c = cards[i];
        if (!IsCommodity(c) || owner < 1 || owner > kLastPlayableNation) continue;
        const bool full = static_cast<int8_t>(Nations[nation].goods[c]) >= DeckCount(c);
        // Two neighbouring card numbers share a stack: 1 and 2 both give stack 0. A card is struck
        // out when the owner's flag for its stack is not set, or when the nation already holds the
        // whole deck of it. Cards that are no commodities pass unchanged.
        if (!flags[owner][(c - 1) / 2] || full) cards[i] = 0;
    }
}

// Gives commodities of the ranking from TradeWantedEnd on that pass the test, while cards are
// needed: the first two are truly stated, the third the card given for the declared one. A
// bluffing response without a harmful calamity gives the last ranking entry as its third card.
int GiveCards(CounterOffer& c, int& needed, int& given, bool honest, bool (*pass)(int, const OfferRow&),
              const OfferRow& row) {
    // needed and given are the caller's counters and run on across calls, so a second call with
    // another test continues at the next free slot.
    int placed = 0;
    for (int e = TradeWantedEnd; e < TradeRankingCnt && needed > 0; ++e) {
        const int card = TradeRanking[e].commodity;
        if (!pass(card, row)) continue;
        for (int k = 0; k < TradeRanking[e].count && needed > 0; ++k) {
            if (given < 2) {
                c.truly_stated[given] = static_cast<uint8_t>(card);
            } else {
                const RankedCommodity& last = TradeRanking[TradeRankingCnt - 1];
                // Copies of the last entry already placed as truly stated are counted, so that no
                // more are given than are held. With one copy, already placed, the card at hand is
                // given instead.
                const int used = static_cast<int>(std::count(c.truly_stated, c.truly_stated + 2, last.commodity));
                const bool last_left = used < last.count;
                c.bluff_replacement[0] = !honest && WorstCalamityRating >= 0 && last_left
                                             ? last.commodity
                                             : static_cast<uint8_t>(card);
            }
            ++given;
            --needed;
            ++placed;
        }
    }
    return placed;
}

bool Wanted(int card, const OfferRow& row) { return Contains(row.offer.wanted, 5, card); }
bool NeitherWantedNorDeclared(int card, const OfferRow& row) {
    return !Contains(row.offer.wanted, 5, card) && !Contains(row.offer.truly_stated, 5, card);
}

// Builds the response in the first free row of CounterOfferTable but does not count it; the caller
// raises CounterOfferCnt once it accepts the response. On false the row is blank again, or
// untouched when the table is full.
bool BuildCounterOffer(int nation, const OfferEvalEntry& e, bool& calamity_used, bool calamity_flag) {
    if (CounterOfferCnt >= kCounterOfferRows) return false;
    CounterOffer& c = CounterOfferTable[CounterOfferCnt];
    c = CounterOffer{};
    const OfferRow& row = OfferTable[e.row];
    int needed = 3;
    calamity_used = false;
    // The calamity takes the third slot, so only two commodities have to be found.
    if ((WorstCalamityRating < -1 || calamity_flag) && WorstCalamity != 0) {
        needed = 2;
        calamity_used = true;
    }
    int pairs = 0;
    for (int i = TradeWantedEnd; i < TradeRankingCnt; ++i)
        for (int j = 0; j < 5; ++j) pairs += row.offer.wanted[j] != 0 && row.offer.wanted[j] == TradeRanking[i].commodity;
    const int trait = Nations[nation].ai_trade_trait;
    const int draw = Percent();
    // A draw of 80 makes trait 1 honest and any other trait bluff; a draw of 20 does the opposite.
    // Passing a calamity rules out honesty whatever the draw.
    bool honest = (trait == 1 ? draw >= 75 : draw < 75) && !calamity_used;
    // An honest response with nothing the offer wants is given up here, while a bluffing one goes
    // on, since its declared card may still be a wanted one.
    if (pairs == 0 && honest) return false;
    int given = 0;
    // Wanted cards go first. The second pass fills up with cards the offer neither wants nor
    // shows, and the response turns into a bluff if the first pass placed nothing.
    const int first = GiveCards(c, needed, given, honest, Wanted, row);
    if (needed > 0) {
        if (first == 0) honest = false;
        GiveCards(c, needed, given, honest, NeitherWantedNorDeclared, row);
    }
    if (needed > 0) {
        c = CounterOffer{};
        return false;
    }
    // Set before PickDeclaredCard, which receives the replacement card along with the stated ones.
    if (calamity_used) c.bluff_replacement[0] = static_cast<uint8_t>(WorstCalamity);
    PickDeclaredCard(nation, honest, c.bluff, c.bluff_replacement, c.truly_stated, e.row, calamity_used);
    // At least one card the partner gets to see must be one it wants, or the response is dropped.
    if (!Wanted(c.truly_stated[0], row) && !Wanted(c.truly_stated[1], row) && !Wanted(c.bluff[0], row)) {
        c = CounterOffer{};
        return false;
    }
    if (honest && !calamity_used) {
        uint8_t three[3] = {c.truly_stated[0], c.truly_stated[1], c.bluff_replacement[0]};
        // The weight is the card number, doubled for each wanted slot it matches: card 6 wanted
        // once weighs 12 and goes ahead of an unwanted 9. The two heaviest become truly stated,
        // and the lightest is both declared and given, which keeps the response honest.
        auto weight = [&row](uint8_t card) {
            int w = card;
            for (int j = 0; j < 5; ++j)
                if (row.offer.wanted[j] == card) w *= 2;
            return w;
        };
        std::stable_sort(three, three + 3, [&](uint8_t a, uint8_t b) { return weight(a) > weight(b); });
        c.truly_stated[0] = three[0];
        c.truly_stated[1] = three[1];
        c.bluff_replacement[0] = c.bluff[0] = three[2];
    }
    return true;
}

}  // namespace

// Gives the gain a trade with the partner has to reach. It starts from avg and moves in twentieths
// of it: with avg 20 and a WorstCalamityRating of -3 the threshold starts at 17, and no wanted
// match adds 5 when the rating is -1 or higher.
int32_t TradeThreshold(int nation, int partner, int32_t avg, int wanted_matches, int32_t* calamity_step) {
    const int lead = ScoreLead(nation, partner);
    int32_t t = avg + WorstCalamityRating * avg / 20;
    if (wanted_matches == 0 && WorstCalamityRating >= -1) t += avg * 5 / 20;
    if (lead > 0 && WorstCalamityRating < -1) t -= lead * avg / 20;
    t += Nations[nation].hostility[partner - 1] * avg / 20;
    // Each count adds one and a half times avg: 30 more at an avg of 20.
    t += Nations[nation].calamity_passed[partner - 1] * 30 * avg / 20;
    int32_t step = 0;
    if (WorstCalamityRating != 0) {
        const int d = CalamityRating(Nations[nation].offer.bluff_replacement[0], partner);
        if (d < -1) {
            // The step is -5 or lower: a rating of -4 gives -5, and -14 gives -7. It is reported
            // for any partner but lowers the threshold only for a human one. A caller testing for
            // a step below -1 therefore learns whether the rating was below -1.
            step = d / 2 < -5 ? d / 2 : -5;
            if (partner == ScoreLeader) t -= avg * 3 / 20;
            if (Nations[partner].player_kind == kHuman) t += step * avg / 20;
        }
    }
    if (calamity_step != nullptr) *calamity_step = step;
    return t;
}

void AIEvaluateOffers(int nation) {
    if (WantedCnt[nation] == 0) return;
    // These calls prepare the shared calamity, ranking and wanted-end values that TradeThreshold
    // and BuildCounterOffer read, so they come before any offer is looked at.
    FindWorstCalamity(nation);
    RankTradeCommodities(nation);
    TradeWantedEnd = WantedCommodityCount(nation);
    BuildMiningList(nation);
    // FilterCards strikes cards out of this copy; OfferTable stays whole for BuildCounterOffer.
    OfferRow copy[kOfferRows];
    std::memcpy(copy, OfferTable, sizeof copy);
    const Nation base = Nations[nation];
    const int32_t hand_now = HandValue(nation), best_now = BestGoodsValue(nation);
    OfferEvalEntry evals[kOfferRows];
    int count = 0;
    int32_t sum = 0;
    for (int i = 0; i < OfferCnt; ++i) {
        const int o = copy[i].nation;
        if (o == nation) continue;
        FilterCards(nation, copy[i].offer.truly_stated, 5, o);
        OfferEvalEntry& e = evals[count++];
        std::memcpy(e.shown, copy[i].offer.truly_stated, 3);
        e.wanted_matches = WantedMatches(nation, e.shown);
        e.full_gain = ValueWith(base, e.shown, 3, false) - hand_now;
        e.nation = o;
        e.row = i;
        e.expected = Expected(nation, o, AverageGain(base, e.shown, best_now), e.full_gain);
        sum += e.expected;
    }
    // Also guards the division by count below.
    if (count == 0) return;
    // Two stable sorts in this order make the wanted matches the main key and the full gain the
    // tie-breaker.
    std::stable_sort(evals, evals + count, [](const OfferEvalEntry& a, const OfferEvalEntry& b) { return a.full_gain > b.full_gain; });
    std::stable_sort(evals, evals + count,
                     [](const OfferEvalEntry& a, const OfferEvalEntry& b) { return a.wanted_matches > b.wanted_matches; });
    const int32_t avg = std::max(sum / count, MinGain());
    const int first_row = CounterOfferCnt;
    bool last_gave_calamity = false;
    for (int i = 0; i < count; ++i) {
        const OfferEvalEntry& e = evals[i];
        const int o = e.nation;
        int32_t step = 0;
        int32_t t = TradeThreshold(nation, o, avg, e.wanted_matches, &step);
        // Stays 10 when the offer wants no commodity.
        int lowest = 10;
        for (int j = 0; j < 5; ++j)
            if (IsCommodity(OfferTable[e.row].offer.wanted[j]))
                lowest = std::min(lowest, (OfferTable[e.row].offer.wanted[j] - 1) / 2);
        // The 500 puts the offer all but out of reach when even the lowest stack it asks for lies
        // above the nation's TargetStack.
        if (lowest > TargetStack[nation]) t += 500;
        if (e.expected <= t) continue;
        bool calamity_used = false;
        const bool built = BuildCounterOffer(nation, e, calamity_used, step < -1);
        last_gave_calamity = calamity_used;
        if (!built) continue;
        CounterOffer& c = CounterOfferTable[CounterOfferCnt];
        // The earlier gain left out what the nation gives. Here the shown cards are added and the
        // cards really given, not the declared one, are taken away.
        ScratchWith(base, e.shown, 3);
        const uint8_t given[3] = {c.truly_stated[0], c.truly_stated[1], c.bluff_replacement[0]};
        for (uint8_t g : given)
            if (IsCommodity(g) && Nations[0].goods[g] > 0) --Nations[0].goods[g];
        const int32_t real_gain = HandValue(0) - hand_now;
        // Allows a tenth of avg below the threshold: with avg 20 and t 24, a real gain of 22 is
        // enough.
        if (real_gain >= t - avg * 2 / 20) {
            c.offerer = static_cast<uint8_t>(o);
            c.responder = static_cast<uint8_t>(nation);
            c.reserved = OfferTable[e.row].reserved;
            // Only now does the row count as used; a rejected one is blanked and serves the next
            // offer.
            ++CounterOfferCnt;
        } else {
            c = CounterOffer{};
        }
    }
    const int kept = CounterOfferCnt - first_row;
    if (last_gave_calamity && kept > 3) {
        CounterOffer mine[kCounterOfferRows];
        std::copy(CounterOfferTable + first_row, CounterOfferTable + CounterOfferCnt, mine);
        // Cuts this nation's responses to the three with the greatest ScoreGap to the offerer,
        // ties staying in the order built. Rows before first_row are left alone, and the rows
        // given up are blanked.
        std::stable_sort(mine, mine + kept, [nation](const CounterOffer& a, const CounterOffer& b) {
            return ScoreGap[nation][a.offerer] > ScoreGap[nation][b.offerer];
        });
        std::copy(mine, mine + 3, CounterOfferTable + first_row);
        for (int i = first_row + 3; i < CounterOfferCnt; ++i) CounterOfferTable[i] = CounterOffer{};
        CounterOfferCnt = static_cast<int16_t>(first_row + 3);
    }
}

void AIRankTradeProposals(int nation) {
    const TradeOffer& own = Nations[nation].offer;
    const bool calamity_offered = IsCalamity(own.bluff_replacement[0]);
    FindWorstCalamity(nation);
    if (RankedCnt <= 0) return;
    // The nation's own offered cards leave the base hand, while the present value below still
    // includes them. Each gain is therefore already net of what the trade costs.
    Nation base = Nations[nation];
    for (uint8_t c : {own.truly_stated[0], own.truly_stated[1], own.bluff_replacement[0]})
        if (IsCommodity(c) && base.goods[c] > 0) --base.goods[c];
    BuildMiningList(nation);
    const int32_t now = BestGoodsValue(nation);
    ResponseEvalEntry evals[kRankedRows];
    int matches[kRankedRows];
    int32_t sum = 0;
    const int count = std::min<int>(RankedCnt, kRankedRows);
    for (int i = 0; i < count; ++i) {
        const CounterOffer& c = RankedResponses[i].response;
        const int r = c.responder;
        // The third card is valued as the responder declares it, not as the replacement it would
        // hand over.
        uint8_t three[3] = {c.truly_stated[0], c.truly_stated[1], c.bluff[0]};
        FilterCards(nation, three, 3, r);
        matches[i] = WantedMatches(nation, three);
        const int32_t full = ValueWith(base, three, 3, true) - now;
        int32_t expected = Expected(nation, r, AverageGain(base, three, now), full);
        if (calamity_offered) {
            const int lead = ScoreLead(nation, r);
            // With a calamity on offer, half the lead counts as extra gain: a lead of 7 adds 3.
            if (lead >= 1) expected += lead / 2;
        }
        evals[i] = {expected, i, 0};
        sum += expected;
    }
    const int32_t avg = std::max(sum / count, MinGain());
    // A second pass, because the thresholds need the average over all responses.
    for (int i = 0; i < count; ++i) {
        const int r = RankedResponses[i].response.responder;
        int32_t t = TradeThreshold(nation, r, avg, matches[i], nullptr);
        // Each unit of LastSessionPicky raises the threshold by twice avg: 18 at an avg of 9.
        t += avg * LastSessionPicky[nation] * 40 / 20;
        evals[i].net = evals[i].expected - t;
    }
    std::stable_sort(evals, evals + count, [](const ResponseEvalEntry& a, const ResponseEvalEntry& b) { return a.net > b.net; });
    // Tries the responses from the best net gain down and stops at the first trade that
    // ExecuteTrade reports as done. Those below their threshold are passed over, so it may end
    // without a trade.
    for (int i = 0; i < count; ++i)
        if (evals[i].net >= 0 && ExecuteTrade(evals[i].ranked)) return;
}
