/*
 * Runs the screen on which a person takes a set number of cities from a list, one at a time. The
 * caller supplies the rules as callbacks: list fills ChoiceList, take removes a city, and reset
 * clears the caller's own state. After each taking the list is rebuilt, and the loop redraws from
 * it. A board snapshot taken at the start lets RESTART undo everything.
 */
#include "calamity/city_removal_screen.h"

#include <cstring>
#include <memory>

#include "calamity/board_snapshot.h"
#include "calamity/calamity_common.h"
#include "calamity/calamity_state.h"
#include "core/state/config.h"
#include "core/state/phase_names.h"
#include "core/state/terrnames.h"
#include "phases/choice_screen.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/event_media.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"
#include "ui/text.h"

namespace {


ButtonSet RemovalButtons() {
    ButtonSet s{};
    AppendButton(s, MakeButton(251, 405, 13, 19, "", ButtonPrev, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(376, 405, 13, 19, "", ButtonNext, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(169, 425, 100, 19, "RESTART", ButtonRestart, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(269, 425, 100, 19, "REMOVE", ButtonRemoveOne, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(369, 425, 100, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    return s;
}

}  // namespace

void RunCityRemovalScreen(const CityRemovalScreen& screen) {
    auto snap = std::make_unique<BoardSnapshot>();
    // Must come before reset and list, so that RESTART goes back to the board as the caller left
    // it.
    snap->Take();
    ButtonSet buttons = RemovalButtons();
    AddGameScreenButtons(buttons);
    const int n = screen.panel_nation;
    CurrentNation = n;
    if (screen.reset) screen.reset();
    screen.list();
    int left = screen.count, current = 0;
    bool moved = true, first = true;
    DrawPhaseBackground();
    DrawArrowPair(251, 376, 405);
    DrawLabelPair(303, "LEFT TO", 336, "REMOVE", 389);
    ShowChoiceMessage(screen.message.c_str());
    for (;;) {
        // The list shrinks after a taking: removing the last of four entries leaves current at 3,
        // which is pulled back to 2.
        current = ChoiceCount > 0 ? std::min(current, ChoiceCount - 1) : 0;
        const int p = ChoiceCount > 0 ? ChoiceList[current] : -1;
        // An empty list also counts as done; otherwise the person could never leave when fewer
        // cities exist than count.
        const bool done = left < 1 || ChoiceCount == 0;
        SetButtonEnabled(GameScreenButtons, ButtonDone, done);
        SetButtonEnabled(GameScreenButtons, ButtonRemoveOne, !done);
        DrawButtonSet(GameScreenButtons);
        DrawNameBox(265, 405, 110, p >= 0 ? TerritoryName(p) : "");
        DrawCountBox(310, 385, left);
        if (moved) FocusChoice(p, n);
        DrawNationPanel(n);
        // The screen also runs outside the calamity phase, where CurCalamity does not apply.
        if (first && Phase == PhaseCalamities) PlayEventMedia(CurCalamity, 0);
        moved = first = false;
        ShowBottomPanel();
        const int r = WaitForChoice(GameScreenButtons, 1);
        if (r == ChoiceDone) break;
        if (r >= 0 || r == ChoicePrev || r == ChoiceNext) {
            const int before = current;
            current = r >= 0 ? r : StepChoice(current, r);
            moved = current != before;
        } else if (r == ChoiceRemoveOne && p >= 0 && left >= 1) {
            // The city is taken before the list is rebuilt, so the new list can leave it out.
            screen.take(p);
            --left;
            screen.list();
            // The index may be unchanged, but a different city now stands there and needs the
            // focus.
            moved = true;
        } else if (r == ChoiceRestart) {
            if (ConfigFlag(kCfgRestartConfirm) && AskYesNo(screen.restart_question.c_str()) != ChoiceYes) continue;
            snap->Restore(11);
            DrawMapView(0, 0);
            // The snapshot covers the board, while the counter and the caller's state are set back
            // by hand, in the same order as at the start.
            left = screen.count;
            current = 0;
            if (screen.reset) screen.reset();
            screen.list();
            moved = true;
        }
    }
    RemoveGameScreenButtons(buttons);
}
