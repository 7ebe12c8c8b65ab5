/*
 * Draws the result screens of finished trades and waits for the player on each. Every screen is
 * built on page 1 by StartScreen, filled from TradeLog or CurTradeDetail, and handed to
 * WaitContinue after the previous drawing target is restored. The trade must already be logged and
 * applied, since the summaries read the log and the details screen reads the nation's live hand as
 * the post-trade one. Nations[0] serves briefly as a scratch record for the hand before the trade.
 */
#include "trade/trade_review.h"

#include <cstdio>

#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "core/state/utils.h"
#include "phases/goods_value.h"
#include "platform/video.h"
#include "trade/hand_display.h"
#include "trade/trade_execution.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

namespace {

void DrawCard(int card, int x, int y) {
    // Card ids start at 1 and the sprite table at 0; an id outside 1..kLastCardId, such as the 0
    // of an unused slot, shows the empty slot.
    DrawSprite(CardTinySprite[card >= 1 && card <= kLastCardId ? card - 1 : kEmptySlotPicture], x, y);
}

// Leaves the drawing target on page 1, so a caller must save the target first and restore it
// afterwards.
void StartScreen(int background, const char* title) {
    SetBackground(background);
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    plat::SetTarget(Page1Handle);
    SelectFont(FontLarge);
    PrintOutlined(0, 6, 640, 5, title);
}

// CONTINUE ends the screen; the self-running demo goes on by itself.
void WaitContinue() {
    ButtonSet done{};
    AppendButton(done, MakeButton(265, 430, 110, 19, "CONTINUE", ButtonDone, StyleFramed, FontNormal));
    DrawButtonSet(done);
    ShowPage1();
    ButtonSet* previous = CurrentButtonSet;
    for (int r = ChoiceNone; r != ChoiceDone;) {
        if (CheckAutoContinue()) {
            Delay(1000);
            break;
        }
        r = WaitForChoice(done, 0);
    }
    // The previous set is put back because done is local and must not stay current after the
    // return.
    CurrentButtonSet = previous;
    LoadedBackground = 0;
}

void DrawNationMark(int nation, int x, int y) {
    if (nation < 1 || nation > kLastPlayableNation) return;
    DrawSprite(TokenSprite[nation], x, y);
    SelectFont(FontSmall);
    plat::SetColor(14);
    PrintCentred(x - 20, y + 30, 72, NationName[nation]);
}

// One logged trade: the offering nation and its cards leftwards, the responder's rightwards.
void DrawLogEntry(int i, int y) {
    SelectFont(FontLarge);
    plat::SetColor(5);
    PrintCentred(0, y + 15, 640, "<-->");
    DrawNationMark(TradeLog.offerer[i], 245, y);
    DrawNationMark(TradeLog.responder[i], 340, y);
    // k counts only the cards drawn, so empty slots leave no gap: offer cards 5, 0, 9 stand at x
    // 203 and 164.
    int k = 0;
    for (uint8_t c : TradeLog.offer_cards[i])
        if (c != 0) DrawCard(c, 203 - 39 * k++, y);
    k = 0;
    for (uint8_t c : TradeLog.response_cards[i])
        if (c != 0) DrawCard(c, 405 + 39 * k++, y);
}

// Unlike a log entry, each slot keeps its place, and an unused one appears as an empty slot.
void DrawGiven(const TradeSide& side, int y) {
    DrawCard(side.truly_stated[0], 200, y);
    DrawCard(side.truly_stated[1], 239, y);
    for (int j = 0; j < 3; ++j) DrawCard(side.bluff_replacement[j], 278 + 39 * j, y);
}

}  // namespace

void ShowTradingWrapup() {
    if (TradeLog.count == 0) return;
    const int old = plat::Target();
    StartScreen(BgTradeWrapup, "Trading Wrapup");
    // Six rows fill y 50 to 350; a seventh at 410 would run into the CONTINUE button at 430.
    for (int i = 0; i < TradeLog.count && i < 6; ++i) DrawLogEntry(i, 50 + 60 * i);
    plat::SetTarget(old);
    WaitContinue();
}

void ShowLastTrade(int nation) {
    (void)nation;
    if (TradeLog.count == 0) return;
    char title[40];
    std::snprintf(title, sizeof title, "Trade Summary - Session %d", TradeSession);
    const int old = plat::Target();
    StartScreen(BgTradeDetail, title);
    // LogTrade appends, so the newest trade is the last entry.
    DrawLogEntry(TradeLog.count - 1, 220);
    plat::SetTarget(old);
    WaitContinue();
}

void ShowTradeDetails(int side, int nation, int partner, const Nation& before) {
    // The responder's hand is about to be shown, so its player is asked first.
    if (side == 1) AskRevealGoods(nation, 0);
    const TradeSide& mine = side == 0 ? CurTradeDetail.offerer_side : CurTradeDetail.responder_side;
    const TradeSide& theirs = side == 0 ? CurTradeDetail.responder_side : CurTradeDetail.offerer_side;
    const int old = plat::Target();
    StartScreen(BgTradeDetail, "Trade Details");
    PrintOutlined(0, 30, 640, 5, NationName[nation]);
    SelectFont(FontNormal);
    plat::SetColor(13);
    PrintText(30, 49, "Pre-Trade");
    // The hand is drawn by nation number, so the old record is lent to slot 0 and the slot's own
    // content is put back afterwards.
    const Nation saved = Nations[0];
    Nations[0] = before;
    DrawHandCards(55, 60, 460, 0);
    BuildMiningList(0);
    DrawPointsPanel(515, 70, 0, 0, 5);
    Nations[0] = saved;
    char text[80];
    plat::SetColor(13);
    PrintRightAligned(190, 140, "You traded");
    DrawGiven(mine, 120);
    std::snprintf(text, sizeof text, " to %s", NationName[partner]);
    PrintRightAligned(190, 180, text);
    PrintRightAligned(190, 220, "You received");
    DrawGiven(theirs, 200);
    std::snprintf(text, sizeof text, "%s was bluffing with", NationName[partner]);
    PrintRightAligned(250, 280, text);
    // The bluffs use the same columns as the replacements in DrawGiven (278, 317, 356), so each
    // claimed card stands below the one really received.
    for (int j = 0; j < 3; ++j) DrawCard(theirs.bluff[j], 278 + 39 * j, 260);
    plat::SetColor(13);
    PrintText(30, 329, "Post-Trade");
    DrawHandCards(55, 340, 460, nation);
    BuildMiningList(nation);
    DrawPointsPanel(515, 340, nation, 0, 5);
    plat::SetTarget(old);
    WaitContinue();
}
