// The human trading screens.
#include "trade/trade_screens.h"

#include <cstdio>

#include "core/shell/round_driver.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "core/state/utils.h"
#include "platform/video.h"
#include "trade/hand_display.h"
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

constexpr int kAcceptRowFirst = 135;  // ACCEPT OFFER of response rows 0..2, codes -47..-49
constexpr int kAcceptRowCode = -47;
constexpr int kAcceptRows = 3;

void DrawCard(int card, int x, int y) {
    DrawSprite(CardTinySprite[card >= 1 && card <= kLastCardId ? card - 1 : kEmptySlotPicture], x, y);
}

void DrawTitle(int background, const char* format, int nation) {
    SetBackground(background);
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    plat::SetTarget(Page1Handle);
    char title[48];
    std::snprintf(title, sizeof title, format, TradeSession);
    SelectFont(FontLarge);
    PrintOutlined(0, 8, 640, 5, title);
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
    for (int r = 0; r < RankedCnt && r < kAcceptRows; ++r) {
        const RankedResponse& e = RankedResponses[r];
        const int y = 190 + 50 * r;
        DrawSprite(TokenSprite[e.response.responder], 57, y);
        for (int k = 0; k < 3; ++k) DrawCard(e.response.shown[k], 129 + 39 * k + (GoodsKnown() && k == 2 ? 20 : 0), y);
        if (!face_up || set == nullptr) continue;
        std::snprintf(text, sizeof text, "%+d", e.gain);
        SelectFont(FontNormal);
        plat::SetColor(13);
        PrintCentred(298, y + 20, 92, text);
        AppendButton(*set, MakeButton(408, y + 15, 110, 15, "ACCEPT OFFER", kAcceptRowFirst + r, StyleFramed, FontNormal));
    }
}

}  // namespace

void ShowOfferError(const char* text) { ShowMessageContinue(text); }

void ComposeOwnOffer(int nation) {
    AskRevealGoods(nation, 0);
    const int old = plat::Target();
    DrawTitle(BgTradeOffer, "Declare Trade Offers - Session %d", nation);
    DrawHandCards(7, 406, 500, nation);
    DrawPointsPanel(515, 415, nation, 0, 5);
    plat::SetTarget(old);
    ButtonSet set{};
    AppendButton(set, MakeButton(265, 347, 110, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    AddReview(set);
    DrawButtonSet(set);
    ComposeMode = 0;
    Nations[nation].offer = TradeOffer{};
    while (WaitDone(set) != ChoiceDone || ValidateOffer(nation) != ChoiceDone) {
    }
}

void AnswerOffers(int nation) {
    AskRevealGoods(nation, 0);
    const int old = plat::Target();
    DrawTitle(BgTradeCounter, "Make Counter Offers - Session %d", nation);
    DrawHandCards(7, 406, 570, nation);
    SelectFont(FontNormal);
    plat::SetColor(13);
    PrintText(82, 81, "The offers...");
    PrintText(313, 81, "They want...");
    for (int r = 0; r < OfferCnt && r < 5; ++r) {
        const OfferRow& row = OfferTable[r];
        const int y = 101 + 50 * r;
        DrawSprite(TokenSprite[row.nation], 8, y);
        for (int k = 0; k < 3; ++k) DrawCard(row.offer.truly_stated[k], 57 + 39 * k + (GoodsKnown() && k == 2 ? 20 : 0), y);
        for (int k = 0; k < 5; ++k) DrawCard(row.offer.wanted[k], 288 + 39 * k, y);
    }
    plat::SetTarget(old);
    ButtonSet set{};
    AppendButton(set, MakeButton(265, 347, 110, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    AddReview(set);
    DrawButtonSet(set);
    WaitDone(set);
}

void ChooseResponseToAccept(int nation) {
    AskRevealGoods(nation, 0);
    const int old = plat::Target();
    DrawTitle(BgTradeAccept, "Accept Trades - Session %d", nation);
    DrawHandCards(7, 406, 570, nation);
    ButtonSet set{};
    DrawResponses(nation, true, &set);
    plat::SetTarget(old);
    AppendButton(set, MakeButton(265, 347, 150, 19, RankedCnt == 0 ? "CONTINUE" : "REJECT ALL OFFERS", ButtonDone,
                                 StyleFramed, FontNormal));
    AddReview(set);
    DrawButtonSet(set);
    for (;;) {
        const int r = WaitDone(set);
        const int row = kAcceptRowCode - r;
        if (r == ChoiceDone || r >= 0) return;
        if (row >= 0 && row < kAcceptRows && row < RankedCnt && ExecuteTrade(row)) return;
    }
}

void ShowComputerAcceptance(int nation) {
    const int old = plat::Target();
    DrawTitle(BgTradeAccept, "Accept Trades - Session %d", nation);
    DrawResponses(nation, false, nullptr);
    plat::SetTarget(old);
    ShowPage1();
    LoadedBackground = 0;
    Delay(2000);
}
