// The steps of a trading session: DECLARE OFFERS, COUNTER OFFERS and ACCEPT TRADES.
#include <algorithm>
#include <cstring>

#include "ai/ai_trading.h"
#include "core/shell/autosave.h"
#include "core/shell/round_driver.h"
#include "core/state/config.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "pbem/pbem_lists.h"
#include "phases/goods_value.h"
#include "platform/files.h"
#include "trade/cards.h"
#include "trade/hands.h"
#include "trade/offers.h"
#include "trade/trade_execution.h"
#include "trade/trade_phases.h"
#include "trade/trade_review.h"
#include "trade/trade_screens.h"
#include "ui/button_codes.h"
#include "ui/messages.h"

namespace {

// Humans play at one machine; in a play-by-email game only the file's own nation plays here.
bool PlaysHere(int nation) {
    if (Nations[nation].player_kind != kHuman) return false;
    return !TradePbem() || nation == Options.file_nation;
}

// A missing savgamea.dat is passed over in silence; the message appears only when the file exists
// and the copy still failed.
void BackUpSessionStart() {
    if (!plat::CopyFile("savgamea.dat", "trade_1.dat", AutosaveSync()) && plat::FileExists("savgamea.dat"))
        ShowMessageContinue("The game could not be copied to trade_1.dat.");
}

// A 0 is an empty slot and adds nothing, so a response with fewer than five cards can be passed as
// it is.
void AddShownCards(Nation& hand, const uint8_t* five) {
    for (int i = 0; i < 5; ++i)
        if (five[i] != 0) AddCardToHand(five[i], hand, hand);
}

}  // namespace

// Each playable nation's offer and wanted count are cleared before the tests that may skip it, so
// a nation that sits this session out keeps no offer from the session before.
void DeclareTradeOffers() {
    SetTurnOrderInNationOrder();
    if (TradeSession == 1) BackUpSessionStart();
    ComposeMode = 0;
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        WantedCnt[n] = 0;
        Nations[n].offer = TradeOffer{};
        if (!InPlay(n) || CardsHeld(n) < MinGoods(Options)) continue;
        if (Nations[n].player_kind == kHuman) {
            if (PlaysHere(n)) {
                CurrentNation = n;
                ComposeOwnOffer(n);
            }
        } else if (CardsHeld(n) >= TradeMinimum(n)) {
            // A computer nation must pass two limits, the MinGoods test above and its own
            // TradeMinimum; below the second its offer stays empty.
            AIPrepareOffer(n);
        }
    }
}

// The table is emptied before the offers are collected, so nothing of the last session survives
// even when there is no offer. That early return also leaves WantsTrade and the unshuffled turn
// order as they are.
void MakeCounterOffers() {
    SetTurnOrderInNationOrder();
    std::memset(CounterOfferTable, 0, sizeof CounterOfferTable);
    CounterOfferCnt = 0;
    CollectOffers();
    if (OfferCnt == 0) return;
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        if (!InPlay(n) || CardsHeld(n) < MinGoods(Options)) continue;
        if (Nations[n].player_kind == kHuman) {
            if (!PlaysHere(n)) continue;
            CurrentNation = n;
            AnswerOffers(n);
            const bool ask = TradePbem() || ConfigFlag(kCfgAskMoreTrading);
            if (!ask)
                WantsTrade[n] = 1;
            else if (TradeSession < MaxSessions(Options))
                WantsTrade[n] = AskYesNo("Do you want another round of trading?") == ChoiceYes ? 1 : 0;
        } else {
            AIEvaluateOffers(n);
            WantsTrade[n] = 1;
        }
    }
    SetTurnOrderInNationOrder();
    // AcceptTrades walks TurnOrder, so this shuffle settles which nation chooses first.
    ShuffleTurnOrder(NationsInGame);
    if (TradePbem()) ShowTradeAcceptanceOrder();
}

// Tries each response to the nation's offer on a copy of its hand in Nations[0], so the real hand
// is untouched but whatever Nations[0] held is lost. The gain is the goods value after the swap
// less the value before: 40 before and 55 after give 15, and a bad response gives a negative gain.
// RankedResponses is shared and holds one nation's list at a time.
void RankResponses(int nation) {
    RankedCnt = 0;
    std::memset(RankedResponses, 0, sizeof RankedResponses);
    BuildMiningList(nation);
    const int32_t before = BestGoodsValue(nation);
    const TradeOffer& own = Nations[nation].offer;
    // Stops after seven responses in table order, before any sorting, because RankedResponses has
    // only kRankedRows rows.
    for (int i = 0; i < CounterOfferCnt && RankedCnt < kRankedRows; ++i) {
        const CounterOffer& c = CounterOfferTable[i];
        if (c.offerer != nation) continue;
        RankedResponse& e = RankedResponses[RankedCnt++];
        e.response = c;
        // The sort below moves the entries, so the table row is kept here to lead back to
        // CounterOfferTable.
        e.index = static_cast<uint8_t>(i);
        e.preference = 0;
        Nations[0] = Nations[nation];
        uint8_t given[5];
        std::memcpy(given, own.truly_stated, 2);
        // The replacements go out of the hand, not the cards named in the offer's bluff field.
        std::memcpy(given + 2, own.bluff_replacement, 3);
        for (uint8_t card : given)
            if (card != 0) RemoveCardFromHand(card, Nations[0]);
        // The gain rests on the shown cards, so AcceptTrades has to set them before it calls this.
        AddShownCards(Nations[0], c.shown);
        BuildMiningList(0);
        e.gain = static_cast<int16_t>(BestGoodsValue(0) - before);
    }
    // Best gain first; the stable sort leaves equal gains in table order.
    std::stable_sort(RankedResponses, RankedResponses + RankedCnt,
                     [](const RankedResponse& a, const RankedResponse& b) { return a.gain > b.gain; });
}

void AcceptTrades() {
    if (OfferCnt == 0) return;
    // Done in the first session only, so what later sessions find in calamity_passed has built up
    // since then.
    if (TradeSession == 1)
        for (int n = 1; n <= kLastPlayableNation; ++n)
            if (Nations[n].player_kind == kComputer) std::memset(Nations[n].calamity_passed, 0, 9);
    // Every response gets its shown cards before the first nation ranks. The shuffle is done here,
    // outside the nation loop, so the ranking and the screens work from one order.
    for (int i = 0; i < CounterOfferCnt; ++i) {
        CounterOffer& c = CounterOfferTable[i];
        SetResponseShownCards(c);
        if (!GoodsKnown()) ShuffleCards(3, c.shown);
    }
    ComposeMode = 0;
    for (int p = 0; p < TurnOrderCount && p < 8; ++p) {
        const int f = TurnOrder[p];
        // An empty first truly stated card marks a nation without an offer.
        if (!InPlay(f) || Nations[f].offer.truly_stated[0] == 0) continue;
        CurrentNation = f;
        if (Nations[f].player_kind == kHuman) {
            if (!PlaysHere(f)) continue;
            // The ranking must come directly before the choice, since the next nation's ranking
            // overwrites it.
            RankResponses(f);
            ChooseResponseToAccept(f);
        } else {
            RankResponses(f);
            ShowComputerAcceptance(f);
            AIRankTradeProposals(f);
        }
    }
}

// PbemTraded and PbemTradeRecords are 0-based while nations count from 1, so nation 3 reads entry
// 2; PreTradeNations is indexed by the nation itself. Each logged trade of the nation is shown
// with 0 when it was the offerer and 1 when it was the responder.
void ReviewTradeDetails() {
    const int n = Options.file_nation;
    if (AcceptancePending == 1 && n >= 1 && n <= kLastPlayableNation && PbemTraded[n - 1] != 255) {
        CurTradeDetail = PbemTradeRecords[n - 1];
        for (int i = 0; i < TradeLog.count && i < kTradeLogRows; ++i) {
            const int o = TradeLog.offerer[i], r = TradeLog.responder[i];
            if (o == n && r >= 1 && r <= kLastPlayableNation) ShowTradeDetails(0, n, r, PreTradeNations[n]);
            if (r == n && o >= 1 && o <= kLastPlayableNation) ShowTradeDetails(1, n, o, PreTradeNations[n]);
        }
    }
    // Cleared even when nothing was shown, so the same flag can't bring up the review twice.
    AcceptancePending = 0;
}
