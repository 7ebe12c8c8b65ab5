// The human trading screens.
#include "trade/trade_screens.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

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
#include "trade/trade_phases.h"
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
// REVIEW and the page buttons, clear of the main button and the POINTS box: on the counter-offer
// screen and on the wider main button of the acceptance screen.
struct PageButtons {
    int prev_x, next_x, review_x;
};
constexpr PageButtons kCounterPages{140, 390, 520}, kAcceptPages{125, 405, 525};
// The rank buttons of a play-by-email acceptance: 1ST..7TH of each row, right of its REJECT.
constexpr int kRanks = kRankedRows;
constexpr int kRankX = 430, kRankStep = 28, kRankWidth = 26;
constexpr const char* kRankLabels[kRanks] = {"1ST", "2ND", "3RD", "4TH", "5TH", "6TH", "7TH"};

int RankButton(int row, int rank) { return ButtonRankFirst + kAcceptRows * (rank - 1) + row; }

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

void AddReviewAndPages(ButtonSet& set, const PageButtons& at) {
    AppendButton(set, MakeButton(at.review_x, 347, 90, 19, "REVIEW", ButtonTradeReview, StyleFramed, FontNormal));
    AppendButton(set, MakeButton(at.prev_x, 347, 110, 19, "PREV PAGE", ButtonPrevPage, StyleFramed, FontNormal));
    AppendButton(set, MakeButton(at.next_x, 347, 110, 19, "NEXT PAGE", ButtonNextPage, StyleFramed, FontNormal));
}

void SetReviewAndPages(ButtonSet& set, bool prev, bool next) {
    SetButtonEnabled(set, ButtonTradeReview, TradeLog.count != 0 ? 1 : 0);
    SetButtonEnabled(set, ButtonPrevPage, prev ? 1 : 0);
    SetButtonEnabled(set, ButtonNextPage, next ? 1 : 0);
}

// A row button drawn and clickable (shown) or neither.
void ShowRowButton(ButtonSet& set, int id, bool shown, bool enabled) {
    SetButtonStyle(set, id, shown ? StyleFramed : StyleHotArea);
    SetButtonEnabled(set, id, shown && enabled ? 1 : 0);
}

const bool kTemplatesFilled = [] {
    ButtonSet counter{};
    AppendButton(counter, MakeButton(265, 347, 110, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    AddReviewAndPages(counter, kCounterPages);
    for (int r = 0; r < kOfferRowsShown; ++r)
        AppendButton(counter, MakeButton(478, 117 + 50 * r, 110, 15, "RESPOND TO OFFER", ButtonRespondFirst + r,
                                         StyleFramed, FontNormal));
    CounterOffersTemplate = counter;
    ButtonSet accept{};
    for (int r = 0; r < kAcceptRows; ++r)
        AppendButton(accept, MakeButton(408, 205 + 50 * r, 110, 15, "ACCEPT OFFER", ButtonAcceptOfferFirst + r,
                                        StyleHotArea, FontNormal));
    for (int k = 1; k <= kRanks; ++k)
        for (int r = 0; r < kAcceptRows; ++r)
            AppendButton(accept, MakeButton(kRankX + kRankStep * (k - 1), 205 + 50 * r, kRankWidth, 15,
                                            kRankLabels[k - 1], RankButton(r, k), StyleHotArea, FontNormal));
    AppendButton(accept, MakeButton(245, 347, 150, 19, "REJECT ALL OFFERS", ButtonDone, StyleFramed, FontNormal));
    AddReviewAndPages(accept, kAcceptPages);
    AcceptTradesTemplate = accept;
    return true;
}();

ButtonSet& CounterButtons() { return TabbedList(CounterOffersButtons, CounterOffersFirstTab, CounterOffersTemplate); }
ButtonSet& AcceptButtons() { return TabbedList(AcceptTradesButtons, AcceptTradesFirstTab, AcceptTradesTemplate); }

// The response rows' buttons hidden and disabled until rows are drawn; a play-by-email game's row
// button is REJECT, beside the row's rank buttons.
void SetAcceptButtons() {
    ButtonSet& set = AcceptButtons();
    const bool pbem = TradePbem();
    for (int r = 0; r < kAcceptRows; ++r) {
        const int id = ButtonAcceptOfferFirst + r;
        SetButtonLabel(set, id, pbem ? "REJECT" : "ACCEPT OFFER");
        SetButtonX(set, id, pbem ? 378 : 408);
        SetButtonWidth(set, id, pbem ? 50 : 110);
        SetButtonNoFlash(set, id, pbem ? 1 : 0);
        SetButtonPressed(set, id, 0);
        ShowRowButton(set, id, false, false);
        for (int k = 1; k <= kRanks; ++k) {
            SetButtonPressed(set, RankButton(r, k), 0);
            ShowRowButton(set, RankButton(r, k), false, false);
        }
    }
}

// Row r's REJECT and rank buttons for its response's preference among count responses: REJECT
// pressed while it has no rank, the ranks 1..count shown, its own pressed.
void SetPreferenceButtons(ButtonSet& set, int row, int preference, int count) {
    SetButtonPressed(set, ButtonAcceptOfferFirst + row, preference == 0 ? 1 : 0);
    for (int k = 1; k <= kRanks; ++k) {
        ShowRowButton(set, RankButton(row, k), k <= count, true);
        SetButtonPressed(set, RankButton(row, k), k == preference ? 1 : 0);
    }
}

// The main button of the deciding nation facing count responses: CONTINUE without any, ACCEPT
// PREFERRED ORDER once a response has a rank (the file then carries the ranks), else REJECT ALL
// OFFERS.
void SetMainAcceptButton(const RankedResponse* ranked, int count) {
    ButtonSet& set = AcceptButtons();
    if (count == 0) {
        SetButtonLabel(set, ButtonDone, "CONTINUE");
        return;
    }
    bool ranked_any = false;
    for (int i = 0; i < count; ++i) ranked_any = ranked_any || ranked[i].preference != 0;
    ranked_any = ranked_any && TradePbem();
    SetButtonLabel(set, ButtonDone, ranked_any ? "ACCEPT PREFERRED ORDER" : "REJECT ALL OFFERS");
    AcceptancePending = ranked_any ? 1 : 0;
}

void UpdateAcceptPageButtons(int count) {
    SetReviewAndPages(AcceptButtons(), RankedPageFirst >= 1, RankedPageFirst + kAcceptRows < count);
}

// The buttons and the nation tabs of a screen drawn into the composition page; the tabs of the
// acceptance screen show the other offers, elsewhere they name the nations.
void DrawButtonsAndTabs(ButtonSet& set, int first_tab) {
    LabelNationTabs(set, first_tab);
    DrawButtonSet(set);
    if (&set == &AcceptTradesButtons)
        DrawNationTabs(set, first_tab);
    else
        DrawNationTabLabels(set, first_tab);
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

// The responses to the nation's offer from ranked[page...]; outside a view with their gains
// and ACCEPT OFFER buttons.
void DrawResponses(int nation, bool view, const RankedResponse* ranked, int count, ButtonSet& set) {
    SelectFont(FontNormal);
    plat::SetColor(13);
    char text[64];
    std::snprintf(text, sizeof text, "The responses to %s offer...", view ? NationAdjective[nation] : "your");
    PrintText(49, 170, text);
    if (count == 0) {
        SelectFont(FontLarge);
        PrintCentred(0, 210, 640, "N O N E");
        return;
    }
    const bool pbem = TradePbem();
    if (!view) {
        PrintText(pbem ? 290 : 310, 170, "If Not Lying");
        if (pbem) PrintCentred(378, 170, 246, "Trade Acceptance Order Preference");
    }
    for (int r = 0; r < kAcceptRows && RankedPageFirst + r < count; ++r) {
        const RankedResponse& e = ranked[RankedPageFirst + r];
        const int y = 190 + 50 * r;
        DrawNationLabel(e.response.responder, 57, y);
        DrawShown(e.response.shown, 129, y);
        if (view) continue;
        std::snprintf(text, sizeof text, "%+d", e.gain);
        SelectFont(FontNormal);
        plat::SetColor(13);
        PrintCentred(pbem ? 278 : 298, y + 20, 92, text);
        ShowRowButton(set, ButtonAcceptOfferFirst + r, true, true);
        if (pbem) SetPreferenceButtons(set, r, e.preference, count);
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

// Another nation's offer as the others see it: the shown cards of its row, or empty slots.
void DrawViewedOffer(int nation) {
    SelectFont(FontNormal);
    plat::SetColor(13);
    PrintText(217, 76, "Offers...");
    const int row = OfferRowOf(nation);
    const uint8_t none[3] = {0, 0, 0};
    DrawShown(row >= 0 && Nations[nation].offer.truly_stated[0] != 0 ? OfferTable[row].offer.truly_stated : none, 207,
              88);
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

// The counter-offer screen of the nation, its hand face up or as card backs.
void DrawCounterOffersScreen(int nation, int faceUp) {
    const int old = plat::Target();
    DrawTitle(BgTradeCounter, "Make Counter Offers - Session %d", nation, 6);
    if (faceUp) {
        DrawHandCards(7, 406, 570, nation);
        DrawPointsPanel(585, 415, nation, 0, 5);
    } else {
        DrawCardBacks(7, 406, 570, nation);
    }
    SelectFont(FontNormal);
    plat::SetColor(13);
    PrintText(82, 81, "The offers...");
    PrintText(313, 81, "They want...");
    ButtonSet& set = CounterButtons();
    SetReviewAndPages(set, OfferPageFirst >= 1, OfferPageFirst + kOfferRowsShown < OfferCnt);
    for (int r = 0; r < kOfferRowsShown; ++r) {
        const bool shown = OfferPageFirst + r < OfferCnt;
        const OfferRow& row = OfferTable[shown ? OfferPageFirst + r : 0];
        ShowRowButton(set, ButtonRespondFirst + r, shown, row.nation != nation && row.last_responder != nation);
        if (!shown) continue;
        const int y = 101 + 50 * r;
        DrawNationLabel(row.nation, 8, y);
        DrawShown(row.offer.truly_stated, 57, y);
        for (int k = 0; k < 5; ++k) DrawCard(row.offer.wanted[k], 288 + 39 * k, y);
    }
    DrawButtonsAndTabs(set, CounterOffersFirstTab);
    plat::SetTarget(old);
}

// The acceptance screen for the nation: its own offer, the responses and their gains when it
// is the nation deciding (CurrentNation, face up); a view of the offer and responses otherwise.
// A view of another nation ranks that nation's responses aside, so the decider's stay as they are.
// Returns the number of responses to the offer.
int DrawAcceptTradesScreen(int nation, int faceUp) {
    const bool view = Nations[nation].player_kind != kHuman || faceUp == 0 || nation != CurrentNation;
    RankedResponse ranked[kRankedRows];
    std::copy(std::begin(RankedResponses), std::end(RankedResponses), ranked);
    int count = RankedCnt;
    if (nation != CurrentNation) {
        const int16_t decider_count = RankedCnt;
        RankResponses(nation);
        std::swap_ranges(std::begin(RankedResponses), std::end(RankedResponses), ranked);
        count = RankedCnt;
        RankedCnt = decider_count;
    }
    const int old = plat::Target();
    DrawTitle(BgTradeAccept, "Accept Trades - Session %d", nation);
    ButtonSet& set = AcceptButtons();
    SetAcceptButtons();
    if (view) {
        DrawCardBacks(7, 406, 570, nation);
        DrawViewedOffer(nation);
    } else {
        DrawHandWithoutOffer(nation);
        DrawOwnOffer(nation);
    }
    DrawResponses(nation, view, ranked, count, set);
    if (view)
        SetButtonLabel(set, ButtonDone, "CONTINUE");
    else
        SetMainAcceptButton(ranked, count);
    SetButtonEnabled(set, ButtonDone, view ? 0 : 1);
    UpdateAcceptPageButtons(count);
    DrawButtonsAndTabs(set, AcceptTradesFirstTab);
    plat::SetTarget(old);
    return count;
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

int RankedPageFirst = 0;

void ShowOfferError(const char* text) { ShowMessageContinue(text); }

void ComposeOwnOffer(int nation) {
    Nations[nation].offer = TradeOffer{};
    ComposeGroup = GroupNone;
    BluffSlotsShown = 1;
    DrawDeclareOffersScreen(nation);
    AskRevealGoods(nation, 0);
    SelectOfferGroup(kGroupCodeFirst - GroupTrulyStated, nation);
    ComposeOffer(nation);
    ComposeGroup = GroupNone;
}

void AnswerOffers(int nation) {
    OfferPageFirst = 0;
    DrawCounterOffersScreen(nation, 0);
    ShowPage1();
    AskRevealGoods(nation, 0);
    for (;;) {
        DrawCounterOffersScreen(nation, 1);
        const int r = WaitDone(CounterButtons());
        if (r == ChoiceDone) return;
        if (r == ChoicePrevPage) OfferPageFirst = std::max(0, OfferPageFirst - kOfferRowsShown);
        if (r == ChoiceNextPage && OfferPageFirst + kOfferRowsShown < OfferCnt) OfferPageFirst += kOfferRowsShown;
        const int row = ChoiceRespondFirst - r;
        if (row >= 0 && row < kOfferRowsShown && OfferPageFirst + row < OfferCnt) ComposeCounterOffer(r, nation);
    }
}

void ChooseResponseToAccept(int nation) {
    RankedPageFirst = 0;
    if (NeedsRevealPrompt(nation)) {
        DrawAcceptTradesScreen(nation, 0);
        ShowPage1();
        AskRevealGoods(nation, 0);
    }
    // The nation whose offer the screen shows: a tab shows another nation's as a view only.
    int shown = nation;
    for (;;) {
        const int count = DrawAcceptTradesScreen(shown, 1);
        const int r = WaitDone(AcceptButtons());
        const int tab = ChoiceAcceptTabFirst - r;
        if (tab >= 0 && tab < NationsInGame && tab < 8) {
            shown = TurnOrder[tab];
            RankedPageFirst = 0;
            continue;
        }
        if (r == ChoicePrevPage) RankedPageFirst = std::max(0, RankedPageFirst - kAcceptRows);
        if (r == ChoiceNextPage && RankedPageFirst + kAcceptRows < count) RankedPageFirst += kAcceptRows;
        if (shown != nation) continue;
        if (r == ChoiceDone) return;
        const int row = ChoiceAcceptFirst - r;
        const int rank_button = ChoiceRankFirst - r;
        if (TradePbem()) {
            if (row >= 0 && row < kAcceptRows) SetResponsePreference(row, 0);
            if (rank_button >= 0 && rank_button < kAcceptRows * kRanks)
                SetResponsePreference(rank_button % kAcceptRows, rank_button / kAcceptRows + 1);
            continue;
        }
        if (row >= 0 && row < kAcceptRows && RankedPageFirst + row < RankedCnt && ExecuteTrade(RankedPageFirst + row))
            return;
    }
}

void SetResponsePreference(int row, int rank) {
    const int target = RankedPageFirst + row;
    if (row < 0 || row >= kAcceptRows || target >= RankedCnt || rank < 0 || rank > RankedCnt) return;
    if (rank > 0)
        for (int i = 0; i < RankedCnt; ++i)
            if (i != target && RankedResponses[i].preference == rank) RankedResponses[i].preference = 0;
    RankedResponses[target].preference = static_cast<uint8_t>(rank);
    ButtonSet& set = AcceptButtons();
    for (int r = 0; r < kAcceptRows && RankedPageFirst + r < RankedCnt; ++r)
        SetPreferenceButtons(set, r, RankedResponses[RankedPageFirst + r].preference, RankedCnt);
    SetMainAcceptButton(RankedResponses, RankedCnt);
}

void ShowComputerAcceptance(int nation) {
    RankedPageFirst = 0;
    ButtonSet& set = AcceptButtons();
    DrawAcceptTradesScreen(nation, 0);
    SaveAndDisableButtons(set);
    DrawButtonsAndTabs(set, AcceptTradesFirstTab);
    RestoreButtonsEnabled(set);
    ShowPage1();
    LoadedBackground = 0;
    Delay(2000);
}
