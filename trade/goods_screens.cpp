/*
 * Builds a table of hands on the composition page, one 49-pixel row for each nation in play, then
 * shows it and waits for CONTINUE. GoodsViewer picks the one nation whose row is face up with its
 * value; the other rows are card backs. The plat target and CurrentButtonSet are put back before
 * returning.
 */
#include "trade/goods_screens.h"

#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "phases/goods_value.h"
#include "platform/video.h"
#include "trade/hand_display.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

int GoodsViewer() {
    if ((Options.flags & kOptPbem) != 0) return Options.file_nation;
    // The scan finds the human even while a computer nation has the turn; if it finds nobody,
    // CurrentNation is used.
    if (Options.humans == 1)
        for (int n = 1; n <= kLastPlayableNation; ++n)
            if (Nations[n].player_kind == kHuman) return n;
    return CurrentNation;
}

void ShowGoodsHeld() {
    // Asked before a row is drawn, so the prompt comes up over the old screen and not over open
    // cards.
    if (CurrentNation >= 1 && CurrentNation <= kLastPlayableNation) AskRevealGoods(CurrentNation, 1);
    ButtonSet* previous = CurrentButtonSet;
    CopyScreenToPage2();
    LoadedBackground = 0;
    SetBackground(BgGoodsHeld);
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    const int viewer = GoodsViewer();
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    SelectFont(FontLarge);
    PrintOutlined(0, 6, 640, 4, "Goods Held");
    int row = 0;
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        if (Nations[n].player_kind == kNotInPlay) continue;
        // row counts the nations drawn, not n, so nations out of play leave no gap: the third one
        // shown starts at 36 + 98 = 134.
        const int y = 36 + 49 * row;
        DrawSprite(TokenSprite[n], 4, y + 4);
        SelectFont(FontSmall);
        plat::SetColor(14);
        PrintCentred(0, y + 30, 53, NationName[n]);
        SelectFont(FontNormal);
        if (n == viewer) {
            DrawHandCards(55, y, 460, n);
            BuildMiningList(n);
            plat::SetColor(5);
            PrintCentred(560, 45 + 49 * row, 50, "POINTS");
            PrintNumberCentred(560, 65 + 49 * row, 50, BestGoodsValue(n));
        } else {
            DrawCardBacks(55, y, 460, n);
        }
        ++row;
    }
    plat::SetTarget(old);
    ButtonSet done{};
    AppendButton(done, MakeButton(265, 450, 110, 19, "CONTINUE", ButtonDone, StyleFramed, FontNormal));
    DrawButtonSet(done);
    ShowPage1();
    while (WaitForChoice(done, 0) != ChoiceDone) {
    }
    // The screen as it was: it was kept in the background page.
    ShowPage2();
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    LoadedBackground = 0;
    // done ends with this function, so CurrentButtonSet must not be left pointing at it.
    CurrentButtonSet = previous;
}
