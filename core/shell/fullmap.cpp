/*
 * Runs a modal map view on page 1: it notes the page, the background and the button states, adds
 * CONTINUE to the shared GameScreenButtons set, waits for that button and then undoes its changes.
 * The set belongs to the normal game screen as well, so each change made here has to be reversed
 * before the return.
 */
#include "core/shell/fullmap.h"

#include "core/state/territory.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"
#include "ui/screen_save.h"

namespace {

// The buttons that lead to other screens, off while the view is shown.
constexpr int kOffButtons[6] = {ButtonSystem, ButtonAst, ButtonGoods, ButtonTools, ButtonCensus, ButtonRound};

}  // namespace

void ShowFullMapView() {
    const uint8_t background = ScreenBackground;
    SetBackground(BgMapScreen);
    ScreenBackground = BgMapScreen;
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    SaveScreenArea(0, 0, 639, 479);
    ShowPhaseName();

    ButtonSet* const under = CurrentButtonSet;
    // The count before the append is the index of the new button: it serves to place CONTINUE and
    // later to find it again.
    const int added = GameScreenButtons.count;
    AddGameScreenButtons(ContinueButton);
    GameScreenButtons.buttons[added].x = 265;
    GameScreenButtons.buttons[added].y = 425;
    // The view may be opened while some of them are already off: each gets its own state back.
    int was_enabled[6];
    for (int i = 0; i < 6; ++i) {
        Button* b = nullptr;
        for (int j = 0; j < added; ++j)
            if (GameScreenButtons.buttons[j].id == kOffButtons[i]) b = &GameScreenButtons.buttons[j];
        // -1 marks a button that the set does not hold, and the restoring loop skips it.
        was_enabled[i] = b ? b->enabled : -1;
        if (b) b->enabled = 0;
    }
    LabelNationTabs(GameScreenButtons, GameScreenFirstTab);
    DrawButtonSet(GameScreenButtons);

    ClearTerrHighlights();
    DrawNationPanel(CurrentNation);
    CentreMapOnNation(CurrentNation);
    ShowBottomPanel();
    while (WaitForChoice(GameScreenButtons, 0) != ChoiceDone) {
    }

    ButtonSet& g = GameScreenButtons;
    // CONTINUE is taken out only if it still stands where it was added; later buttons move down
    // one place to close the gap.
    if (added < g.count && g.buttons[added].id == ButtonDone) {
        for (int i = added; i + 1 < g.count; ++i) g.buttons[i] = g.buttons[i + 1];
        --g.count;
    }
    for (int i = 0; i < 6; ++i) {
        if (was_enabled[i] < 0) continue;
        for (int j = 0; j < g.count; ++j)
            if (g.buttons[j].id == kOffButtons[i]) g.buttons[j].enabled = static_cast<uint8_t>(was_enabled[i]);
    }
    CurrentButtonSet = under;
    RestoreScreenArea(Page1Handle, 0, 0);
    ShowPage1();
    ScreenBackground = background;
}
