/*
 * Checks composed offers and responses, gathers the offers into OfferTable and sets the order of
 * turns. ValidateOffer picks the record by ComposeMode, gets a problem text from OfferProblem or
 * ResponseProblem (empty means acceptable) and shows it or accepts the record. CollectOffers then
 * copies the nations' offers into rows 0 to OfferCnt - 1, and AnsweredOffer is an index into those
 * rows. In the card arrays 0 means an empty place, and the checks skip it.
 */
#include "trade/offers.h"

#include <algorithm>
#include <cstring>

#include "core/shell/round_driver.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "trade/cards.h"
#include "trade/hands.h"
#include "trade/trade_screens.h"
#include "ui/button_codes.h"

OfferRow OfferTable[kOfferRows];
int32_t ComposeMode = 0;
CounterOffer* ComposedResponse = nullptr;
int32_t AnsweredOffer = 0;

bool GoodsKnown() { return (Options.flags & kOptGoodsKnown) != 0; }
bool TradePbem() { return (Options.flags & kOptPbem) != 0; }
bool InPlay(int nation) {
    return nation >= 1 && nation <= kLastPlayableNation && Nations[nation].player_kind != kNotInPlay;
}

int TradeMinimum(int nation) {
    const int min = MinGoods(Options);
    // Computer nations need at least 6 cards: with a game minimum of 3, a human may trade from 3
    // and a computer from 6.
    return Nations[nation].player_kind == kHuman ? min : std::max(min, 6);
}

namespace {

// The non-zero cards among the first five bytes come first, mixed; zeros fill the rest. Mixing all
// five bytes would let the empty declared places push shown cards out of the first three.
void MixShownCards(uint8_t* five) {
    uint8_t cards[5] = {};
    int n = 0;
    for (int i = 0; i < 5; ++i)
        if (five[i] != 0) cards[n++] = five[i];
    // Just the first n are shuffled, so the zeros stay at the end: 5, 0, 9, 0, 0 becomes 5, 9 or
    // 9, 5 followed by three zeros.
    ShuffleCards(n, cards);
    std::memcpy(five, cards, 5);
}

int CountSet(const uint8_t* cards, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i) n += cards[i] != 0;
    return n;
}

int HeldCount(const Nation& hand, int card) {
    if (IsCommodity(card)) return static_cast<int8_t>(hand.goods[card]);
    int n = 0;
    // Calamities have no count by id, so equal cards are counted over the occupied slots.
    for (int s = 0; s < hand.calamities_held && s < kMaxCalamitiesHeld; ++s) n += hand.calamity[s] == card;
    return n;
}

bool AllCommodities(const uint8_t* cards, int count) {
    for (int i = 0; i < count; ++i)
        if (cards[i] != 0 && !IsCommodity(cards[i])) return false;
    return true;
}

bool GivableReplacements(const uint8_t* cards) {
    for (int i = 0; i < 3; ++i)
        if (cards[i] != 0 && !IsCommodity(cards[i]) && !IsTradableCalamity(cards[i])) return false;
    return true;
}

// The checks an offer and a response share: the declared card needs its replacement, and the
// cards given are of the right kinds and in the hand.
std::string GivenCardsProblem(int nation, const uint8_t* truly, const uint8_t* bluff, const uint8_t* replacement,
                              bool complete) {
    // These two messages can appear together, as both concern an unfinished entry; the checks
    // after them report the first problem alone.
    std::string text;
    if (!complete) text = "Your offer is incomplete.\n";
    // Compares numbers, not places: one bluff with no replacement fails, and a replacement without
    // a bluff passes this line.
    if (CountSet(replacement, 3) < CountSet(bluff, 3)) text += "You must declare a bluff replacement.";
    if (!text.empty()) return text;
    if (CardsHeld(nation) < TradeMinimum(nation)) return "You hold too few trade goods to trade.";
    if (!AllCommodities(truly, 2) || !AllCommodities(bluff, 3) || !GivableReplacements(replacement))
        return "Only commodities and tradable calamities can be traded.";
    // The cards that would really leave the hand: the two true ones and the replacements. The
    // bluff is left out because the nation need not hold it.
    uint8_t given[5];
    std::memcpy(given, truly, 2);
    std::memcpy(given + 2, replacement, 3);
    if (!HandHolds(Nations[nation], given, 5)) return "Your hand does not hold the cards you give.";
    return "";
}

}  // namespace

bool HandHolds(const Nation& hand, const uint8_t* cards, int count) {
    for (int i = 0; i < count; ++i) {
        if (cards[i] == 0) continue;
        int needed = 0;
        // Counts how often the card occurs in the whole list, so giving 4, 4, 7 needs two of card
        // 4. Checking the entries one by one would let a single held card be given twice.
        for (int j = 0; j < count; ++j) needed += cards[j] == cards[i];
        if (HeldCount(hand, cards[i]) < needed) return false;
    }
    return true;
}

std::string OfferProblem(int nation, const TradeOffer& offer) {
    const int set = CountSet(offer.truly_stated, 2) + CountSet(offer.bluff, 3) + CountSet(offer.wanted, 5) +
                    CountSet(offer.bluff_replacement, 3);
    // An untouched offer is acceptable and means that the nation makes none; CollectOffers passes
    // over it.
    if (set == 0) return "";
    const bool complete = CountSet(offer.truly_stated, 2) == 2 && offer.bluff[0] != 0 && CountSet(offer.wanted, 5) > 0;
    std::string text = GivenCardsProblem(nation, offer.truly_stated, offer.bluff, offer.bluff_replacement, complete);
    if (text.empty() && !AllCommodities(offer.wanted, 5)) text = "Only commodities can be wanted.";
    return text;
}

std::string ResponseProblem(int nation, const CounterOffer& r) {
    const int set = CountSet(r.truly_stated, 2) + CountSet(r.bluff, 3) + CountSet(r.bluff_replacement, 3);
    if (set == 0) return "";
    const bool complete = CountSet(r.truly_stated, 2) == 2 && r.bluff[0] != 0;
    return GivenCardsProblem(nation, r.truly_stated, r.bluff, r.bluff_replacement, complete);
}

int ValidateOffer(int nation) {
    if (ComposeMode == 0) {
        const std::string text = OfferProblem(nation, Nations[nation].offer);
        if (!text.empty()) {
            ShowOfferError(text.c_str());
            return ChoiceCancel;
        }
        // Set once the offer is accepted; an empty offer sets it to 0.
        WantedCnt[nation] = CountSet(Nations[nation].offer.wanted, 5);
        return ChoiceDone;
    }
    if (ComposedResponse == nullptr) return ChoiceDone;
    const std::string text = ResponseProblem(nation, *ComposedResponse);
    if (!text.empty()) {
        ShowOfferError(text.c_str());
        return ChoiceCancel;
    }
    // An empty response is accepted too but is not stamped. The index check keeps a stale
    // AnsweredOffer from reaching a row beyond OfferCnt.
    if (ComposedResponse->truly_stated[0] != 0 && AnsweredOffer >= 0 && AnsweredOffer < OfferCnt) {
        OfferRow& row = OfferTable[AnsweredOffer];
        ComposedResponse->offerer = row.nation;
        ComposedResponse->reserved = row.reserved;
        ComposedResponse->responder = static_cast<uint8_t>(nation);
        row.last_responder = static_cast<uint8_t>(nation);
    }
    return ChoiceDone;
}

void SetResponseShownCards(CounterOffer& c) {
    std::memset(c.shown, 0, sizeof c.shown);
    c.shown[0] = c.truly_stated[0];
    c.shown[1] = c.truly_stated[1];
    // The bluff is shown and not its replacement, so the other side sees what was declared rather
    // than what will be given.
    c.shown[2] = c.bluff[0];
}

void CollectOffers() {
    std::memset(OfferTable, 0, sizeof OfferTable);
    OfferCnt = 0;
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        // Nations without an offer take no row, so a row index is not a nation number; OfferRowOf
        // finds the row of a nation.
        if (!InPlay(n) || Nations[n].offer.truly_stated[0] == 0 || OfferCnt >= kOfferRows) continue;
        OfferRow& row = OfferTable[OfferCnt++];
        row.nation = static_cast<uint8_t>(n);
        row.reserved = 0;
        row.offer = Nations[n].offer;
        // Mixes five bytes starting at truly_stated, so the bytes after the two true cards take
        // part. This is the row's copy; the nation's own offer keeps its order.
        if (!GoodsKnown()) MixShownCards(row.offer.truly_stated);
        row.last_responder = kNoResponder;
    }
    for (int i = 0; i < OfferCnt; ++i) {
        OfferRow& row = OfferTable[i];
        std::memcpy(row.shown, row.offer.truly_stated, 5);
        // Mixed again on its own, so the order shown does not reveal which cards are true, even
        // when GoodsKnown left row.offer unmixed.
        MixShownCards(row.shown);
    }
}

int OfferRowOf(int nation) {
    for (int i = 0; i < OfferCnt; ++i)
        if (OfferTable[i].nation == nation) return i;
    return -1;
}

void ShuffleTurnOrder(int count) {
    // Both local arrays have 8 places, so a larger count would overrun them.
    count = std::clamp(count, 0, 8);
    uint8_t place[8];
    for (int i = 0; i < count; ++i) place[i] = static_cast<uint8_t>(i);
    // ShuffleCards works on bytes and TurnOrder holds 16-bit values, so positions are shuffled
    // instead: order 3, 5, 7 with places 2, 0, 1 becomes 7, 3, 5. Entries from count on are left
    // alone.
    ShuffleCards(count, place);
    int16_t mixed[8];
    for (int i = 0; i < count; ++i) mixed[i] = TurnOrder[place[i]];
    std::memcpy(TurnOrder, mixed, sizeof(int16_t) * static_cast<size_t>(count));
}

void SetTurnOrderInNationOrder() {
    int k = 0;
    std::memset(TurnOrder, 0, sizeof TurnOrder);
    // Packs the nations in play to the front: if these are 2, 5 and 6, the order is 2, 5, 6, then
    // zeros, and the count is 3.
    for (int n = 1; n <= kLastPlayableNation && k < 8; ++n)
        if (InPlay(n)) TurnOrder[k++] = static_cast<int16_t>(n);
    TurnOrderCount = static_cast<int16_t>(k);
}
