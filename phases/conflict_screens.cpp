// The screens of the conflicts: the units-lost strip and the pillage of stock into the treasury.
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/state/cmdline.h"
#include "core/state/nation.h"
#include "phases/advance_tables.h"
#include "phases/choice_screen.h"
#include "phases/conflict.h"
#include "phases/stock.h"
#include "platform/clock.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

namespace {

// Labels of the nations without a code of their own, for a name that does not fit its column.
const char* const kExtraCodes[4] = {"PIRA", "BARB", "FAC1", "FAC2"};

// The extra labels are indexed from kPirate, so n may go no higher than kPirate + 3.
const char* ShortLabel(int n) { return n <= kLastPlayableNation ? NationCode[n] : kExtraCodes[n - kPirate]; }

// A sprite 20 wide in a column of 100 starts 40 to the right of x.
void DrawSpriteCentred(const Sprite& s, int x, int w, int y) { DrawSprite(s, x + (w - s.width) / 2, y); }

void PrintNumberAt(int x, int w, int y, int v) {
    const std::string text = std::to_string(v);
    PrintCentred(x + 1, y, w, text.c_str());
}

// Draws on page 1 and then restores the former target, so a caller can use it in the middle of
// other drawing. The row matches the contribution arrows of the city screen.
void DrawTransferLabels(int amount) {
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    SelectFont(FontNormal);
    plat::SetColor(5);
    PrintRightAligned(293, 389, "UNITS TO");
    PrintText(346, 389, "TRANSFER");
    plat::SetTarget(old);
    DrawArrowPair(296, 330, 385);
    DrawCountBox(310, 385, amount);
}

}  // namespace

// Lists nations in play with a loss of units or cities, up to 13 columns. With no losses it still
// shows the title and waits, so the caller gets the same pause either way.
int ShowUnitsLostSummary(int media, const char* title) {
    int losers[13];
    int k = 0;
    for (int n = 1; n <= 13; ++n)
        if (NationInPlay(n) && (UnitsLost[n] != 0 || CitiesLost[n] != 0)) losers[k++] = n;
    ShowChoiceMessage(title);
    SetBackground(ScreenBackground);
    CopyBufferRect(Page2Handle, 170, 376, 300, 43, Page1Handle, 170, 376);
    if (k > 0) {
        // Two nations get 100 each starting at 220, so they stand closer together; otherwise the
        // columns share 300 from 170, as with 3 at 100 each. Both layouts are centred on 320.
        const int w = k == 2 ? 200 / k : 300 / k;
        const int x0 = k == 2 ? 220 : 170;
        const int old = plat::Target();
        plat::SetTarget(Page1Handle);
        plat::SetColor(5);
        SelectFont(FontNormal);
        for (int c = 0; c < k; ++c) {
            const int n = losers[c], x = x0 + c * w;
            // The full name must be narrower than its column; one that just fills it is replaced
            // by the short label.
            PrintCentred(x, 365, w, TextWidth(NationName[n]) < w ? NationName[n] : ShortLabel(n));
            DrawSpriteCentred(TokenSprite[n], x, w, 376);
            PrintNumberAt(x, w, 396, UnitsLost[n]);
            DrawSpriteCentred(CitySprite[n], x, w, 407);
            PrintNumberAt(x, w, 424, CitiesLost[n]);
        }
        plat::SetTarget(old);
    }
    ShowBottomPanel();
    DrawMapView(0, 0);
    if (media != 0) PlayMessageMedia(media);
    if (CheckAutoContinue()) {
        plat::Delay(1000);
        return 0;
    }
    // Results other than these three are ignored and the wait starts again.
    for (;;) {
        const int r = WaitForChoice(GameScreenButtons, 0);
        if (r == ChoiceDone) return 0;
        if (r == -81) return 13;
        if (r == -80) return 12;
    }
}

// PlunderArea must still hold the record of the won attack. The caller has already held most to
// the taker's stock and to 3, so the amount chosen here cannot exceed either.
void ManualPillage(int taker, int most) {
    const int area = PlunderArea - 1;
    ButtonSet buttons = AmountButtons();
    AddGameScreenButtons(buttons);
    DrawPhaseBackground();
    char text[160];
    std::snprintf(text, sizeof text, "%s, you may transfer %s%d unit%s from stock to your treasury.", NationName[taker],
                  most == 1 ? "" : "up to ", most, most == 1 ? "" : "s");
    ShowChoiceMessage(text);
    DrawButtonSet(GameScreenButtons);
    int amount = 0;
    FocusChoice(area, taker);
    // The amount is drawn before each wait, so the count on screen is the one FINISHED will act
    // on; it stays between 0 and most.
    for (int r = ChoiceNone; r != ChoiceDone;) {
        DrawTransferLabels(amount);
        ShowBottomPanel();
        r = WaitForChoice(GameScreenButtons, 0);
        if (r == ChoiceLess) amount = std::max(0, amount - 1);
        if (r == ChoiceMore) amount = std::min(most, amount + 1);
    }
    // The stock moves only after the loop ends, so clicking the arrows changes nothing in the
    // nation itself. The panel is redrawn afterwards to show the new figures.
    MoveStockToTreasury(taker, amount);
    DrawNationPanel(taker);
    ShowBottomPanel();
    plat::Delay(1000);
    RemoveGameScreenButtons(buttons);
}

void ComputerPillage(int taker, int most, int interactive) {
    // From epoch 2 on the full amount is taken; before that it is held to the number of ships.
    // With most at 3 and 1 ship, 1 unit moves, and with no ships none does.
    const int amount = AstEpochOf(taker) >= 2 ? most : std::min<int>(most, Nations[taker].ships_inplay);
    MoveStockToTreasury(taker, amount);
    // The transfer comes before this test because the silent what-if needs the changed treasury
    // too; the rest is display.
    if (!interactive) return;
    DrawPhaseBackground();
    DrawTransferLabels(amount);
    char text[160];
    std::snprintf(text, sizeof text, "%s, choosing number units to transfer from stock to treasury.", NationName[taker]);
    ShowChoiceMessage(text);
    DrawNationPanel(taker);
    DrawButtonSet(GameScreenButtons);
    ClearTerrHighlights();
    CentreMapOnNation(taker);
    ShowBottomPanel();
    plat::Delay(2500);
}
