// The "Tool Acquisition Wrapup": what every nation acquired in the phase and the cards it used.
#include <algorithm>

#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "phases/advance_tables.h"
#include "phases/round_phases.h"
#include "phases/screen_wait.h"
#include "platform/video.h"
#include "trade/hand_display.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

namespace {

constexpr int kFirstRowY = 44, kRowHeight = 51;
constexpr int kNamesX = 62, kCardsX = 212, kCardsWidth = 420;

bool InPlay(int n) { return Nations[n].player_kind != kNotInPlay; }

int Bought(int n) { return std::clamp<int>(BoughtCount[n], 0, 5); }

void DrawRow(int n, int y) {
    DrawSprite(TokenSprite[n], 4, y + 6);
    SelectFont(FontSmall);
    plat::SetColor(15);
    PrintCentred(0, y + 32, 58, NationName[n]);
    const int count = Bought(n);
    // Up to three names in the normal font, more in the small one: each its share of the row.
    SelectFont(count > 3 ? FontSmall : FontNormal);
    plat::SetColor(13);
    for (int k = 0; k < count; ++k) {
        const int a = BoughtList[n][k];
        if (a < 0 || a >= kAdvanceCount) continue;
        PrintText(kNamesX, y + (k + 1) * kRowHeight / (count + 1) - TextHeight / 2, AdvanceName[a]);
    }
    // The cards used, laid out as a hand of the scratch record.
    Nations[0] = Nation{};
    std::copy(GoodsUsed[n], GoodsUsed[n] + 19, Nations[0].goods);
    DrawHandCards(kCardsX, y + 2, kCardsWidth, 0);
}

}  // namespace

void ShowAcquisitionWrapup() {
    bool any = false;
    for (int n = 1; n <= kLastPlayableNation; ++n) any = any || (InPlay(n) && Bought(n) > 0);
    if (!any) return;
    const Nation scratch = Nations[0];
    SetBackground(BgToolWrapup);
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    PrintOutlined(0, 8, 640, 5, "Tool Acquisition Wrapup");
    SelectFont(FontNormal);
    plat::SetColor(13);
    PrintText(kNamesX, 30, "Acquired");
    PrintText(kCardsX, 30, "Using");
    int y = kFirstRowY;
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        if (!InPlay(n)) continue;
        DrawRow(n, y);
        y += kRowHeight;
        plat::SetColor(13);
        plat::Line(6, y - 1, 633, y - 1);
    }
    plat::SetTarget(old);
    Nations[0] = scratch;
    ButtonSet done{};
    AppendButton(done, MakeButton(265, 454, 110, 19, "CONTINUE", ButtonDone, StyleFramed, FontNormal));
    WaitOnScreen(done, 1000);
}
