/*
 * Turns one ranked response into a finished trade. ExecuteTrade finds the live offer and response
 * again, copies both sides into CurTradeDetail, and makes its checks before it logs, remembers or
 * moves anything. After the cards have changed hands, the offers and responses of both partners
 * are withdrawn and the ranking is emptied. The result screens and the attitude changes come last
 * and read CurTradeDetail, because the offers it was built from are cleared by then.
 */
#include "trade/trade_execution.h"

#include <algorithm>
#include <cstring>

#include "core/state/nation.h"
#include "core/state/territory.h"
#include "trade/cards.h"
#include "trade/hands.h"
#include "trade/offers.h"
#include "trade/trade_review.h"

TradeDetail CurTradeDetail{};

namespace {

void FillSide(TradeSide& side, const uint8_t* truly, const uint8_t* replacement, const uint8_t* bluff) {
    std::memcpy(side.truly_stated, truly, 2);
    std::memcpy(side.bluff_replacement, replacement, 3);
    std::memcpy(side.bluff, bluff, 3);
    // The three slots are compared in place: replacement 5, 0, 0 against bluff 7, 0, 0 gives -1.
    // ChangeAttitude multiplies its step by this sign.
    side.honest = std::memcmp(replacement, bluff, 3) == 0 ? 1 : -1;
}

// The cards that really leave the hand are the truly stated ones and the replacements, never the
// bluffs.
void GivenCards(const TradeSide& side, uint8_t* five) {
    std::memcpy(five, side.truly_stated, 2);
    std::memcpy(five + 2, side.bluff_replacement, 3);
}

// The giver's calamity now lies with the receiver: the giver knows, and every other computer that
// believed the giver held a calamity of its own now believes the receiver holds it.
void RememberPassedCalamity(const TradeSide& side, int giver, int receiver) {
    // Only the first replacement slot is tested for a calamity. If nation 3 passes one to nation
    // 5, nation 3 sets its entry 4, and a computer whose entry 2 was 1 clears it and sets entry 4
    // instead.
    if (!IsCalamity(side.bluff_replacement[0])) return;
    Nations[giver].calamity_passed[receiver - 1] = 1;
    for (int k = 1; k <= kLastPlayableNation; ++k) {
        if (k == receiver || Nations[k].player_kind != kComputer) continue;
        if (Nations[k].calamity_passed[giver - 1] != 1) continue;
        Nations[k].calamity_passed[giver - 1] = 0;
        Nations[k].calamity_passed[receiver - 1] = 1;
    }
}

void LogTrade(const OfferRow& row, const CounterOffer& response) {
    // A full log skips the entry, but the trade itself goes on.
    if (TradeLog.count >= kTradeLogRows) return;
    const int i = TradeLog.count++;
    std::memcpy(TradeLog.offer_cards[i], row.shown, 5);
    std::memcpy(TradeLog.response_cards[i], response.shown, 5);
    TradeLog.offerer[i] = row.nation;
    TradeLog.responder[i] = response.responder;
    TradeLog.session[i] = static_cast<uint8_t>(TradeSession);
}

// A ranked response is a copy, and rows move when DropResponses closes gaps, so the row is looked
// up by the pair of nations.
int RowOfResponse(const CounterOffer& response) {
    for (int i = 0; i < CounterOfferCnt; ++i)
        if (CounterOfferTable[i].offerer == response.offerer && CounterOfferTable[i].responder == response.responder)
            return i;
    return -1;
}

template <class Drop>
void DropResponses(Drop drop) {
    // Kept rows slide down in order; k never passes i, so no unread row is overwritten. The freed
    // rows at the end are blanked.
    int k = 0;
    for (int i = 0; i < CounterOfferCnt; ++i)
        if (!drop(CounterOfferTable[i])) CounterOfferTable[k++] = CounterOfferTable[i];
    for (int i = k; i < CounterOfferCnt; ++i) CounterOfferTable[i] = CounterOffer{};
    CounterOfferCnt = static_cast<int16_t>(k);
}

bool ValidPlayer(int n) { return n >= 1 && n <= kLastPlayableNation; }

}  // namespace

int AttitudeStep() {
    static constexpr int kStep[3] = {20, 15, 10};
    return kStep[std::clamp(AiLevel(Options), 0, 2)];
}

void ChangeAttitude(int nation, int partner, int honest) {
    int8_t& a = Nations[nation].trade_attitude[partner - 1];
    // With a step of 15, an honest partner moves 95 to 110, cut to 100; with a step of 20, a bluff
    // moves -5 to -25, cut to -15.
    a = static_cast<int8_t>(std::clamp(a + AttitudeStep() * honest, -15, 100));
}

void BuildTradeDetail(int offerer, int responseRow) {
    const TradeOffer& o = Nations[offerer].offer;
    const CounterOffer& r = CounterOfferTable[responseRow];
    FillSide(CurTradeDetail.offerer_side, o.truly_stated, o.bluff_replacement, o.bluff);
    FillSide(CurTradeDetail.responder_side, r.truly_stated, r.bluff_replacement, r.bluff);
}

bool ApplyTradeCards(int offerer, int responder) {
    uint8_t from_o[5], from_r[5];
    GivenCards(CurTradeDetail.offerer_side, from_o);
    GivenCards(CurTradeDetail.responder_side, from_r);
    Nation& o = Nations[offerer];
    Nation& r = Nations[responder];
    // Both hands are checked before either changes, and both sides' cards leave before any arrive,
    // so a card just received cannot be removed as one given.
    if (!HandHolds(o, from_o, 5) || !HandHolds(r, from_r, 5)) return false;
    for (uint8_t c : from_o)
        if (c != 0) RemoveCardFromHand(c, o);
    for (uint8_t c : from_r)
        if (c != 0) RemoveCardFromHand(c, r);
    for (uint8_t c : from_r)
        if (c != 0) AddCardToHand(c, o, r);
    for (uint8_t c : from_o)
        if (c != 0) AddCardToHand(c, r, o);
    return true;
}

// The nation's row in OfferTable stays, so a zero truly_stated[0] in its own offer is the sign
// that the offer is gone.
void WithdrawOffer(int nation) {
    Nations[nation].offer = TradeOffer{};
    DropResponses([nation](const CounterOffer& c) { return c.offerer == nation; });
}

void WithdrawOffersOfPair(int a, int b) {
    if (Nations[a].offer.truly_stated[0] != 0) WithdrawOffer(a);
    if (Nations[b].offer.truly_stated[0] != 0) WithdrawOffer(b);
}

void WithdrawResponsesBy(int a, int b) {
    DropResponses([a, b](const CounterOffer& c) { return c.responder == a || c.responder == b; });
}

bool ExecuteTrade(int rankedIndex) {
    if (rankedIndex < 0 || rankedIndex >= RankedCnt) return false;
    const CounterOffer response = RankedResponses[rankedIndex].response;
    const int o = response.offerer, r = response.responder;
    const int row = RowOfResponse(response);
    const int offer_row = OfferRowOf(o);
    if (!ValidPlayer(o) || !ValidPlayer(r) || o == r || row < 0 || offer_row < 0) return false;
    if (Nations[o].offer.truly_stated[0] == 0) return false;
    // The full records are kept for the detail screens, which show each hand as it was before the
    // trade.
    const Nation before_o = Nations[o], before_r = Nations[r];
    BuildTradeDetail(o, row);
    uint8_t from_o[5], from_r[5];
    GivenCards(CurTradeDetail.offerer_side, from_o);
    GivenCards(CurTradeDetail.responder_side, from_r);
    // ApplyTradeCards repeats this check, but here it must precede the log entry and the calamity
    // memory, which would otherwise record a trade that never took place.
    if (!HandHolds(Nations[o], from_o, 5) || !HandHolds(Nations[r], from_r, 5)) return false;

    // The row index holds only until the withdrawals below move the rows of CounterOfferTable.
    LogTrade(OfferTable[offer_row], CounterOfferTable[row]);
    RememberPassedCalamity(CurTradeDetail.offerer_side, o, r);
    RememberPassedCalamity(CurTradeDetail.responder_side, r, o);
    ApplyTradeCards(o, r);
    SortCalamities(o);
    SortCalamities(r);
    WithdrawOffer(o);
    WithdrawOffersOfPair(o, r);
    WithdrawResponsesBy(o, r);
    // The ranked copies may now name withdrawn responses, so none can be accepted from this
    // ranking.
    RankedCnt = 0;

    const bool o_human = Nations[o].player_kind == kHuman, r_human = Nations[r].player_kind == kHuman;
    if (o_human) ShowTradeDetails(0, o, r, before_o);
    if (r_human && !TradePbem()) ShowTradeDetails(1, r, o, before_r);
    if (!o_human && !r_human) ShowLastTrade(o);

    // Each computer judges the other side: the offering nation by the responder's honesty, and the
    // responder by the offering nation's.
    if (Nations[o].player_kind == kComputer) ChangeAttitude(o, r, CurTradeDetail.responder_side.honest);
    if (Nations[r].player_kind == kComputer) ChangeAttitude(r, o, CurTradeDetail.offerer_side.honest);
    return true;
}
