// The human trading screens.
#include "trade/trade_screens.h"

#include <algorithm>
#include <cstdio>

#include "core/shell/round_driver.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "core/state/utils.h"
#include "platform/video.h"
#include "trade/compose_screen.h"
#include "trade/hand_display.h"
#include "trade/offer_compose.h"
#include "trade/offers.h"
#include "trade/trade_execution.h"
#include "ui/button_codes.h"
#include "ui/button_ids.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

namespace {

constexpr int kAcceptRows = 3;
constexpr int kOfferRowsShown = 5;
int RankedPageFirst = 0;

void DrawCard(int card, int x, int y) {
    DrawSprite(CardTinySprite[card >= 1 && card <= kLastCardId ? card - 1 : kEmptySlotPicture], x, y);
}

void DrawTitle(int background, const char* format, int nation, int y = 8) {
    SetBackground(background);
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    plat::SetTarget(Page1Handle);
    char title[48];
    std::snprintf(title, sizeof title, format, TradeSession);
    SelectFont(FontLarge);
    PrintOutlined(0, y, 640, 5, title);
    PrintOutlined(0, 30, 640, 5, NationName[nation]);
}

int WaitDone(ButtonSet& set) {
    ShowPage1();
    ButtonSet* previous = CurrentButtonSet;
    int r = ChoiceNone;
    while (r == ChoiceNone || r == ChoiceCancel) r = WaitForChoice(set, 0);
    CurrentButtonSet = previous;
    LoadedBackground = 0;
    return r;
}

void AddReview(ButtonSet& set) {
    Button review = MakeButton(540, 440, 90, 19, "REVIEW", ButtonTradeReview, StyleFramed, FontNormal);
    review.enabled = TradeLog.count != 0 ? 1 : 0;
    AppendButton(set, review);
}

void AddPageButtons(ButtonSet& set, bool prev, bool next) {
    Button b = MakeButton(140, 347, 110, 19, "PREV PAGE", ButtonPrevPage, StyleFramed, FontNormal);
    b.enabled = prev ? 1 : 0;
    AppendButton(set, b);
    b = MakeButton(390, 347, 110, 19, "NEXT PAGE", ButtonNextPage, StyleFramed, FontNormal);
    b.enabled = next ? 1 : 0;
    AppendButton(set, b);
}

// The shown cards of an offer or a response, the third apart when the real goods are known.
void DrawShown(const uint8_t* cards, int x, int y) {
    for (int k = 0; k < 3; ++k) DrawCard(cards[k], x + 39 * k + (GoodsKnown() && k == 2 ? 20 : 0), y);
}

void DrawNationLabel(int nation, int x, int y) {
    DrawSprite(TokenSprite[nation], x, y);
    SelectFont(FontNormal);
    plat::SetColor(5);
    PrintText(x, y + 34, NationName[nation]);
}

void DrawResponses(int nation, bool face_up, ButtonSet* set) {
    SelectFont(FontNormal);
    plat::SetColor(13);
    char text[64];
    std::snprintf(text, sizeof text, "The responses to %s offer...", face_up ? "your" : NationAdjective[nation]);
    PrintText(49, 170, text);
    if (RankedCnt == 0) {
        SelectFont(FontLarge);
        PrintCentred(0, 210, 640, "N O N E");
        return;
    }
    if (face_up) PrintText(310, 170, "If Not Lying");
    for (int r = 0; r < kAcceptRows && RankedPageFirst + r < RankedCnt; ++r) {
        const RankedResponse& e = RankedResponses[RankedPageFirst + r];
        const int y = 190 + 50 * r;
        DrawNationLabel(e.response.responder, 57, y);
        DrawShown(e.response.shown, 129, y);
        if (!face_up || set == nullptr) continue;
        std::snprintf(text, sizeof text, "%+d", e.gain);
        SelectFont(FontNormal);
        plat::SetColor(13);
        PrintCentred(298, y + 20, 92, text);
        AppendButton(*set, MakeButton(408, y + 15, 110, 15, "ACCEPT OFFER", ButtonAcceptOfferFirst + r, StyleFramed,
                                      FontNormal));
    }
}

// The offering nation's own offer as it gave it: the truly-stated cards and the real replacement.
void DrawOwnOffer(int nation) {
    const TradeOffer& o = Nations[nation].offer;
    SelectFont(FontNormal);
    plat::SetColor(13);
    PrintText(217, 58, "You initially offered...");
    PrintText(207, 76, "Truly Stated");
    PrintText(307, 76, "Bluffs replaced by...");
    DrawCard(o.truly_stated[0], 207, 88);
    DrawCard(o.truly_stated[1], 246, 88);
    DrawCard(o.bluff_replacement[0], 307, 88);
}

// The nation's hand without the cards of its own offer.
void DrawHandWithoutOffer(int nation) {
    Nations[0] = Nations[nation];
    const TradeOffer& o = Nations[nation].offer;
    for (uint8_t card : {o.truly_stated[0], o.truly_stated[1], o.bluff_replacement[0]})
        if (card != 0) RemoveCardFromScratch(card);
    DrawHandCards(7, 406, 570, 0);
    SelectFont(FontNormal);
    plat::SetColor(13);
    PrintText(7, 384, "Does not");
    PrintText(7, 394, "include initial offer");
    DrawPointsPanel(585, 415, nation, 0, 5);
}

void DrawCounterOffersPage(int nation, ButtonSet& set) {
    DrawTitle(BgTradeCounter, "Make Counter Offers - Session %d", nation, 6);
    DrawHandCards(7, 406, 570, nation);
    DrawPointsPanel(585, 415, nation, 0, 5);
    SelectFont(FontNormal);
    plat::SetColor(13);
    PrintText(82, 81, "The offers...");
    PrintText(313, 81, "They want...");
    set = ButtonSet{};
    AppendButton(set, MakeButton(265, 347, 110, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    AddReview(set);
    AddPageButtons(set, OfferPageFirst >= 1, OfferPageFirst + kOfferRowsShown < OfferCnt);
    for (int r = 0; r < kOfferRowsShown && OfferPageFirst + r < OfferCnt; ++r) {
        const OfferRow& row = OfferTable[OfferPageFirst + r];
        const int y = 101 + 50 * r;
        DrawNationLabel(row.nation, 8, y);
        DrawShown(row.offer.truly_stated, 57, y);
        for (int k = 0; k < 5; ++k) DrawCard(row.offer.wanted[k], 288 + 39 * k, y);
        Button respond = MakeButton(478, 117 + 50 * r, 110, 15, "RESPOND TO OFFER", ButtonRespondFirst + r, StyleFramed,
                                    FontNormal);
        respond.enabled = row.nation != nation && row.last_responder != nation ? 1 : 0;
        AppendButton(set, respond);
    }
    DrawButtonSet(set);
}

// One response to offer row OfferPageFirst + (-38 - code); it takes a row of the table only
// when it ends complete.
void ComposeCounterOffer(int code, int nation) {
    if (CounterOfferCnt >= kCounterOfferRows) return;
    SetTurnOrderInNationOrder();
    CounterOffer& next = CounterOfferTable[CounterOfferCnt];
    next = CounterOffer{};
    ComposedResponse = &next;
    DrawRespondScreen(code, nation);
    ComposeGroup = GroupNone;
    SelectOfferGroup(kGroupCodeFirst - GroupTrulyStated, nation);
    ComposeOffer(nation);
    if (next.truly_stated[0] != 0)
        ++CounterOfferCnt;
    else
        next = CounterOffer{};
    ComposedResponse = nullptr;
    ComposeMode = 0;
}

}  // namespace

void ShowOfferError(const char* text) { ShowMessageContinue(text); }

void ComposeOwnOffer(int nation) {
    AskRevealGoods(nation, 0);
    Nations[nation].offer = TradeOffer{};
    ComposeGroup = GroupNone;
    BluffSlotsShown = 1;
    DrawDeclareOffersScreen(nation);
    SelectOfferGroup(kGroupCodeFirst - GroupTrulyStated, nation);
    ComposeOffer(nation);
    ComposeGroup = GroupNone;
}

void AnswerOffers(int nation) {
    AskRevealGoods(nation, 0);
    OfferPageFirst = 0;
    ButtonSet set{};
    for (;;) {
        const int old = plat::Target();
        DrawCounterOffersPage(nation, set);
        plat::SetTarget(old);
        const int r = WaitDone(set);
        if (r == ChoiceDone) return;
        if (r == ChoicePrevPage) OfferPageFirst = std::max(0, OfferPageFirst - kOfferRowsShown);
        if (r == ChoiceNextPage && OfferPageFirst + kOfferRowsShown < OfferCnt) OfferPageFirst += kOfferRowsShown;
        const int row = ChoiceRespondFirst - r;
        if (row >= 0 && row < kOfferRowsShown && OfferPageFirst + row < OfferCnt) ComposeCounterOffer(r, nation);
    }
}

void ChooseResponseToAccept(int nation) {
    AskRevealGoods(nation, 0);
    RankedPageFirst = 0;
    for (;;) {
        const int old = plat::Target();
        DrawTitle(BgTradeAccept, "Accept Trades - Session %d", nation);
        DrawHandWithoutOffer(nation);
        DrawOwnOffer(nation);
        ButtonSet set{};
        DrawResponses(nation, true, &set);
        AppendButton(set, MakeButton(245, 347, 150, 19, RankedCnt == 0 ? "CONTINUE" : "REJECT ALL OFFERS", ButtonDone,
                                     StyleFramed, FontNormal));
        AddReview(set);
        AddPageButtons(set, RankedPageFirst >= 1, RankedPageFirst + kAcceptRows < RankedCnt);
        DrawButtonSet(set);
        plat::SetTarget(old);
        const int r = WaitDone(set);
        if (r == ChoiceDone) return;
        if (r == ChoicePrevPage) RankedPageFirst = std::max(0, RankedPageFirst - kAcceptRows);
        if (r == ChoiceNextPage && RankedPageFirst + kAcceptRows < RankedCnt) RankedPageFirst += kAcceptRows;
        const int row = ChoiceAcceptFirst - r;
        if (row >= 0 && row < kAcceptRows && RankedPageFirst + row < RankedCnt && ExecuteTrade(RankedPageFirst + row))
            return;
    }
}

void ShowComputerAcceptance(int nation) {
    RankedPageFirst = 0;
    const int old = plat::Target();
    DrawTitle(BgTradeAccept, "Accept Trades - Session %d", nation);
    DrawResponses(nation, false, nullptr);
    plat::SetTarget(old);
    ShowPage1();
    LoadedBackground = 0;
    Delay(2000);
}
