// The person's screens of a civil war: the units of a faction or the cities and tokens annexed,
// chosen one territory at a time, and the choice of the faction to play.
#include <cstring>
#include <memory>
#include <string>

#include "calamity/board_snapshot.h"
#include "calamity/calamity_common.h"
#include "calamity/civil_war.h"
#include "calamity/loss_lists.h"
#include "core/state/config.h"
#include "core/state/terrnames.h"
#include "phases/choice_screen.h"
#include "phases/conflict.h"
#include "phases/stock.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"
#include "ui/text.h"

namespace {

// The mode numbers a caller passes to ChooseFirstFaction; they settle the button set, the kind of
// list, the label and what a city costs.
constexpr int kSelectMode = 4, kAnnexCitiesMode = 5, kAnnexTokensMode = 6;


// Lays out the controls for one mode. Annexing cities gets a single ANNEX button, since a city is
// handed over whole; its ButtonRemoveAll is a blank area lying over part of ANNEX, which
// ChooseFirstFaction disables.
ButtonSet FactionChoiceButtons(int mode) {
    ButtonSet s{};
    AppendButton(s, MakeButton(251, 390, 13, 19, "", ButtonPrev, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(376, 390, 13, 19, "", ButtonNext, StyleHotArea, FontNormal));
    if (mode == kAnnexCitiesMode) {
        AppendButton(s, MakeButton(270, 410, 95, 19, "ANNEX", ButtonRemoveOne, StyleFramed, FontNormal));
        AppendButton(s, MakeButton(319, 410, 95, 19, "", ButtonRemoveAll, StyleHotArea, FontNormal));
    } else {
        const bool select = mode == kSelectMode;
        AppendButton(s, MakeButton(219, 410, 95, 19, select ? "SELECT ONE" : "ANNEX ONE", ButtonRemoveOne, StyleFramed,
                                   FontNormal));
        AppendButton(s, MakeButton(319, 410, 95, 19, select ? "SELECT ALL" : "ANNEX ALL", ButtonRemoveAll, StyleFramed,
                                   FontNormal));
    }
    AppendButton(s, MakeButton(219, 430, 95, 19, "RESTART", ButtonRestart, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(319, 430, 95, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    return s;
}

// A mode other than the two annex modes lists units.
int ListMode(int mode) {
    return mode == kAnnexCitiesMode ? AreasCities : mode == kAnnexTokensMode ? AreasTokens : AreasUnits;
}

}  // namespace

void DrawFactionFrame(const std::string& text, const char* action) {
    DrawPhaseBackground();
    DrawLabelPair(303, "LEFT TO", 336, action, 374);
    ShowChoiceMessage(text.c_str());
}

// Each pass of the loop redraws from ChoiceList, current and left, waits for one answer and
// applies it to the board at once, so the pieces have already changed hands when FINISHED ends the
// screen. They go from source to receiver, and left counts down from points.
void ChooseFirstFaction(int v, int points, const std::string& text, int source, int receiver, int mode) {
    auto snap = std::make_unique<BoardSnapshot>();
    snap->Take();
    // MessageRect is shared, so the height set here is changed back after the loop; a new way out
    // must also reach that line and RemoveGameScreenButtons.
    MessageRect.h = 21;
    ButtonSet buttons = FactionChoiceButtons(mode);
    AddGameScreenButtons(buttons);
    if (mode == kAnnexCitiesMode) SetButtonEnabled(GameScreenButtons, ButtonRemoveAll, 0);
    DrawFactionFrame(text, mode == kSelectMode ? "SELECT" : "ANNEX");
    DrawArrowPair(251, 376, 390);
    // A city costs 5 points while units are selected, but 1 while cities are annexed, where points
    // is a number of cities.
    const int city_worth = mode == kSelectMode ? 5 : 1;
    int left = points, current = 0;
    bool moved = true;
    ListAreasForChoice(source, ListMode(mode), -1);
    for (;;) {
        // Removing the last entry leaves current past the end: with 5 entries and current 4, the
        // list shrinks to 4 and current becomes 3. An empty list gives p = -1, which blanks the
        // name box and disables taking.
        current = ChoiceCount > 0 ? std::min(current, ChoiceCount - 1) : 0;
        const int p = ChoiceCount > 0 ? ChoiceList[current] : -1;
        // FINISHED opens when the points come out exactly or nothing more can be taken. Selecting
        // a city with 3 points left gives -2; then taking, stepping and FINISHED are all disabled
        // and RESTART is the way on.
        const bool done = left == 0 || (left > 0 && ChoiceCount == 0);
        SetButtonEnabled(GameScreenButtons, ButtonDone, done);
        SetButtonEnabled(GameScreenButtons, ButtonRemoveOne, !done && left > 0 && p >= 0);
        if (mode != kAnnexCitiesMode) SetButtonEnabled(GameScreenButtons, ButtonRemoveAll, !done && left > 0 && p >= 0);
        SetButtonEnabled(GameScreenButtons, ButtonPrev, left >= 0);
        SetButtonEnabled(GameScreenButtons, ButtonNext, left >= 0);
        DrawButtonSet(GameScreenButtons);
        DrawNameBox(265, 390, 110, p >= 0 ? TerritoryName(p) : "");
        DrawCountBox(310, 370, left);
        if (moved) FocusChoice(p, v);
        DrawNationPanel(v);
        moved = false;
        ShowBottomPanel();
        const int r = WaitForChoice(GameScreenButtons, 1);
        if (r == ChoiceDone) break;
        if (r >= 0 || r == ChoicePrev || r == ChoiceNext) {
            if (left < 0) continue;
            const int before = current;
            current = r >= 0 ? r : StepChoice(current, r);
            moved = current != before;
        } else if ((r == ChoiceRemoveOne || r == ChoiceRemoveAll) && p >= 0 && left > 0) {
            // v - 1 is an index, so the test keeps it within 0 to 8.
            if (mode != kSelectMode && v >= 1 && v <= 9) TerrAt(p).loss_mark[v - 1] = 1;
            if (OwnCityAt(p, source)) {
                HandCity(p, source, receiver);
                left -= city_worth;
            } else {
                // One token goes on either button. SELECT ALL with 4 points left and 6 tokens here
                // hands over 4 and stops, so tokens can't overshoot the points as a city can.
                do {
                    HandTokens(p, source, receiver, 1);
                    --left;
                } while (r == ChoiceRemoveAll && left > 0 && TokensAt(p, source) > 0);
            }
            // The entry stays listed while source still has something here, so repeated single
            // picks work on the same territory.
            if (!OwnCityAt(p, source) && TokensAt(p, source) <= 0) RemoveChoiceEntry(current);
            moved = true;
        } else if (r == ChoiceRestart) {
            if (ConfigFlag(kCfgRestartConfirm) && AskYesNo("Are you sure you want to Restart?") != ChoiceYes) continue;
            // The board saved before the first pick must come back before the areas are listed
            // again; left and current are then reset to match it.
            snap->Restore(13);
            DrawMapView(0, 0);
            left = points;
            current = 0;
            ListAreasForChoice(source, ListMode(mode), -1);
            moved = true;
        }
    }
    RemoveGameScreenButtons(buttons);
    MessageRect.h = 35;
}

// Puts the factions' tokens and cities in UnitsLost and CitiesLost for ShowLossStrip, though
// nothing is lost; the clearing afterwards keeps later code from taking them for real losses.
int ChooseFactionToPlay(int v) {
    ClearUnitsLost();
    for (int f : {kFirstFaction, kSecondFaction}) {
        // The entry is an int8_t, so 130 tokens are stored as 127 and don't wrap to a negative
        // number.
        UnitsLost[f] = static_cast<int8_t>(std::min<int>(Nations[f].tokens_inplay, 127));
        CitiesLost[f] = static_cast<int8_t>(Nations[f].cities_built);
    }
    CentreMapOnNation(v);
    ButtonSet buttons{};
    AppendButton(buttons, MakeButton(170, 436, 150, 19, "PLAY FIRST FACTION", ButtonPlayFirstFaction, StyleFramed,
                                     FontNormal));
    AppendButton(buttons, MakeButton(321, 436, 150, 19, "PLAY SECOND FACTION", ButtonPlaySecondFaction, StyleFramed,
                                     FontNormal));
    const int r = ShowLossStrip(buttons, Format("%s, Choose side to play.", NationName[v]).c_str());
    ClearUnitsLost();
    // A result other than kSecondFaction counts as the first faction, so the caller gets one of
    // the two.
    return r == kSecondFaction ? kSecondFaction : kFirstFaction;
}
