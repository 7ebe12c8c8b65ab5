// The person's screens of the loss engine: the sites of a unit-point loss, the assignment of
// secondary losses, and the summary of the assignments.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "calamity/board_snapshot.h"
#include "calamity/calamity_common.h"
#include "calamity/calamity_state.h"
#include "calamity/loss_engine.h"
#include "calamity/loss_lists.h"
#include "core/state/cmdline.h"
#include "core/state/config.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/terrnames.h"
#include "phases/choice_screen.h"
#include "phases/conflict.h"
#include "phases/stock.h"
#include "platform/clock.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/event_media.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

namespace {

constexpr int kEpidemicMode = 27;

bool CivilWarMode(int mode) { return mode == 7 || mode == 8 || mode == 9; }

ButtonSet UnitLossButtons(int mode) {
    // In the civil-war modes the two remove buttons move 50 right, in line with the row below.
    // REMOVE ALL then covers x 319 to 414 and overlaps the hot area of REDUCE CITY at 369, which
    // the screen's loop keeps disabled in these modes.
    const int shift = CivilWarMode(mode) ? 50 : 0;
    ButtonSet s{};
    AppendButton(s, MakeButton(251, 390, 13, 19, "", ButtonPrev, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(376, 390, 13, 19, "", ButtonNext, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(169 + shift, 410, 95, 19, "REMOVE ONE", ButtonRemoveOne, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(269 + shift, 410, 95, 19, "REMOVE ALL", ButtonRemoveAll, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(369, 410, 95, 19, "REDUCE CITY", ButtonReduceCity,
                               CivilWarMode(mode) ? StyleHotArea : StyleFramed, FontNormal));
    AppendButton(s, MakeButton(219, 430, 95, 19, "RESTART", ButtonRestart, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(319, 430, 95, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    return s;
}


// The 5 points of the city less the tokens that take its place: the limit, plus 1 with
// Agriculture. Limit 2 costs 3, or 2 with Agriculture. The figure has to match what ReduceCity
// leaves, since the screen does not count the tokens afterwards.
int ReduceCost(int p, int n) { return 5 - (PopLimit(TerrFlag[p]) + (HasAdvance(n, kAgriculture) ? 1 : 0)); }

// The least tokens a territory keeps in this mode.
int Keep(int mode) { return mode == kEpidemicMode ? 1 : 0; }

// True when some listed move takes exactly what is still owed or less.
bool ExactMovePossible(int n, int owed, int mode) {
    for (int i = 0; i < ChoiceCount; ++i) {
        const int p = ChoiceList[i];
        // One token costs 1 point, which fits whatever is owed; a city fits only if its cost does,
        // so with 2 owed a city costing 3 is no exact move.
        if (TokensAt(p, n) > Keep(mode)) return true;
        if (OwnCityAt(p, n) && ReduceCost(p, n) <= owed) return true;
    }
    return false;
}

void RemoveTokensWhile(int p, int n, int mode, int& remaining) {
    while (TokensAt(p, n) > Keep(mode) && remaining != 0) remaining -= TakeTokensToStock(p, n, 1);
}

void DrawLossCounts(int p, int remaining, int target) {
    DrawNameBox(265, 390, 110, p >= 0 ? TerritoryName(p) : "");
    DrawCountBox(310, 370, remaining);
    if (target != 0) DrawCountBox(444, 370, target);
}

void DrawLossLabels(int target) {
    DrawLabelPair(303, "LEFT TO", 336, "REMOVE", 374);
    if (target != 0) DrawLabelPair(439, "TARGET", 0, "", 374);
}

}  // namespace

// Runs the screen until FINISHED. Moves change the map at once and are charged to remaining, which
// is not handed back to the caller. current indexes ChoiceList, and each round works out the
// button states from the map before it waits.
void NationLosesUnits(int nation, int points, const char* title, int mode, int river, int target) {
    const int n = nation;
    auto snap = std::make_unique<BoardSnapshot>();
    // Taken before the first move, as RESTART rebuilds the board from it.
    snap->Take();
    ButtonSet buttons = UnitLossButtons(mode);
    AddGameScreenButtons(buttons);
    CurrentNation = n;
    int remaining = points;
    bool overshoot_allowed = false;
    ListAreasForChoice(n, mode, river);
    int current = 0;
    // moved asks for the map to be focused anew; first lets the calamity's media play a single
    // time.
    bool moved = true, first = true;
    DrawPhaseBackground();
    DrawArrowPair(251, 376, 390);
    DrawLossLabels(target);
    ShowChoiceMessage(title);
    for (;;) {
        const int p = ChoiceCount > 0 ? ChoiceList[current] : -1;
        const bool city = p >= 0 && OwnCityAt(p, n);
        // Done on an exact hit, on passing the target once no exact move was left, or when nothing
        // is listed. With target 0, 2 owed and one city costing 3, reducing it ends at -1 and
        // counts as done.
        const bool finished = remaining == target || (remaining < target && overshoot_allowed) ||
                              (remaining > target && ChoiceCount == 0);
        // In an epidemic a lone token cannot go, but a city can, because reducing it leaves a
        // token.
        const bool removable = !finished && remaining >= 1 && remaining >= target && p >= 0 &&
                               !(mode == kEpidemicMode && !city && TokensAt(p, n) <= 1);
        SetButtonEnabled(GameScreenButtons, ButtonDone, finished);
        SetButtonEnabled(GameScreenButtons, ButtonRemoveOne, removable);
        SetButtonEnabled(GameScreenButtons, ButtonRemoveAll, removable);
        SetButtonEnabled(GameScreenButtons, ButtonReduceCity,
                         !CivilWarMode(mode) && !finished && city && remaining >= target);
        DrawButtonSet(GameScreenButtons);
        DrawLossCounts(p, remaining, target);
        if (moved) FocusChoice(p, n);
        DrawNationPanel(n);
        if (first) PlayEventMedia(CurCalamity, 0);
        moved = first = false;
        ShowBottomPanel();
        const int r = WaitForChoice(GameScreenButtons, 1);
        if (r == ChoiceDone) break;
        if (r >= 0 || r == ChoicePrev || r == ChoiceNext) {
            const int before = current;
            current = r >= 0 ? r : StepChoice(current, r);
            moved = current != before;
            continue;
        }
        if (r == ChoiceRestart) {
            if (ConfigFlag(kCfgRestartConfirm) && AskYesNo("Are you sure you want to Restart?") != ChoiceYes) continue;
            // The counter, the overshoot flag and the list go back together with the board; the
            // list has to be rebuilt because territories given up earlier were dropped from it.
            snap->Restore(13);
            DrawMapView(0, 0);
            remaining = points;
            overshoot_allowed = false;
            ListAreasForChoice(n, mode, river);
            current = 0;
            moved = true;
            continue;
        }
        if (p < 0 || (r != ChoiceReduceCity && r != ChoiceRemoveOne && r != ChoiceRemoveAll)) continue;
        // Tested before the move, on the board the person chose from. Once set, the flag holds
        // until RESTART.
        if (!ExactMovePossible(n, remaining - target, mode)) overshoot_allowed = true;
        bool leaves = false;
        if (r == ChoiceReduceCity && city) {
            remaining -= ReduceCost(p, n);
            ReduceCity(p, n);
        } else if (r == ChoiceRemoveOne && city) {
            // An epidemic must leave a token, so the city is reduced and then stripped to one.
            // With limit 2, no Agriculture and enough owed, that is 3 points plus 1, making 4; in
            // the other modes the city goes whole for 5.
            if (mode == kEpidemicMode) {
                remaining -= ReduceCost(p, n);
                ReduceCity(p, n);
                RemoveTokensWhile(p, n, mode, remaining);
            } else {
                RemoveCity(p, n);
                remaining -= 5;
                leaves = true;
            }
        } else if (r == ChoiceRemoveOne) {
            if (TokensAt(p, n) > Keep(mode)) remaining -= TakeTokensToStock(p, n, 1);
            leaves = TokensAt(p, n) == 0;
        } else if (r == ChoiceRemoveAll) {
            if (city) {
                remaining -= ReduceCost(p, n);
                ReduceCity(p, n);
            }
            RemoveTokensWhile(p, n, mode, remaining);
            leaves = mode != kEpidemicMode ? city || TokensAt(p, n) == 0 : TokensAt(p, n) == 0;
        }
        if (leaves) {
            RemoveChoiceEntry(current);
            // The next entry has slid into this index, or the index may now lie past the end. On
            // an empty list current becomes 0, and the ChoiceCount test at the top of the loop
            // keeps that entry from being read.
            current = ClampChoice(current);
            if (current < 0) current = 0;
        }
        moved = true;
    }
    RemoveGameScreenButtons(buttons);
}

namespace {

struct Columns {
    int nations[10];
    int count;
    int x0, w;
};

Columns CandidateColumns(int assigner, int excluded) {
    Columns c{};
    c.count = SecondaryCandidates(assigner, excluded, c.nations);
    if (c.count > 7) c.count = 7;  // the screen has arrows for seven columns
    if (c.count > 0) {
        // Two columns of 100 run from x 220 to 420 and three from 170 to 470, so both are centred
        // on 320. Integer division makes seven columns 42 wide.
        c.w = c.count == 2 ? 200 / c.count : 300 / c.count;
        c.x0 = c.count == 2 ? 220 : 170;
    }
    return c;
}

void DrawColumns(const Columns& c, bool arrows) {
    // The columns go to page 1, but DrawNameBox is called with the caller's target back in place,
    // so the target switches twice per column and is restored at the end.
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    SelectFont(FontNormal);
    for (int i = 0; i < c.count; ++i) {
        const int n = c.nations[i], x = c.x0 + i * c.w, centre = x + c.w / 2;
        plat::SetColor(5);
        PrintCentred(x, 365, c.w, TextWidth(NationName[n]) < c.w ? NationName[n] : NationCode[n]);
        DrawSprite(TokenSprite[n], centre - TokenSprite[n].width / 2, 380);
        plat::SetTarget(old);
        DrawNameBox(centre - 8, 408, 16, std::to_string(UnitsLost[n]).c_str());
        plat::SetTarget(Page1Handle);
        if (arrows) {
            // These offsets, -17 and +10 from the centre, must match the hot areas made in
            // ChooseSecondaryAssignments.
            DrawSprite(SmallArrowSprite[0], centre - 17, 410);
            DrawSprite(SmallArrowSprite[1], centre + 10, 410);
        }
    }
    plat::SetTarget(old);
}

}  // namespace

void ShowSecondaryAssignments(int assigner, int excluded, const char* title) {
    const Columns c = CandidateColumns(assigner, excluded);
    DrawPhaseBackground();
    ShowChoiceMessage(title);
    if (c.count > 0) DrawColumns(c, false);
    DrawMapView(0, 0);
    // The button is added at the old count, so that entry is the one moved to its place on this
    // screen; ContinueButton itself is not edited.
    const int index = GameScreenButtons.count;
    AddGameScreenButtons(ContinueButton);
    GameScreenButtons.buttons[index].x = 265;
    GameScreenButtons.buttons[index].y = 430;
    DrawButtonSet(GameScreenButtons);
    DrawNationPanel(assigner);
    ShowBottomPanel();
    if (CheckAutoContinue()) {
        plat::Delay(1000);
    } else {
        while (WaitForChoice(GameScreenButtons, 0) != ChoiceDone) {
        }
    }
    RemoveGameScreenButtons(ContinueButton);
}

void ChooseSecondaryAssignments(int assigner, int excluded, int total, const char* title) {
    const Columns c = CandidateColumns(assigner, excluded);
    ClearUnitsLost();
    int capacity = 0;
    for (int i = 0; i < c.count; ++i) capacity += SecondaryCapacity[c.nations[i]];
    // Without this cap FINISHED could stay disabled for good: a total of 25 against capacities of
    // 8, 6 and 4 leaves 18 to assign.
    int left = std::min(total, capacity);
    ButtonSet buttons{};
    for (int i = 0; i < c.count; ++i) {
        const int centre = c.x0 + i * c.w + c.w / 2;
        AppendButton(buttons, MakeButton(centre + 10, 410, 7, 10, "", ButtonAssignMoreFirst + i, StyleHotArea, FontNormal));
        AppendButton(buttons, MakeButton(centre - 17, 410, 7, 10, "", ButtonAssignLessFirst + i, StyleHotArea, FontNormal));
    }
    AppendButton(buttons, MakeButton(319, 430, 95, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    AddGameScreenButtons(buttons);
    CurrentNation = assigner;
    DrawPhaseBackground();
    ShowChoiceMessage(title);
    DrawMapView(0, 0);
    // The sum of left and the candidates' UnitsLost stays constant through the loop: an arrow
    // moves one point between them.
    for (;;) {
        DrawColumns(c, true);
        DrawLabelPair(232, "LEFT TO", 263, "ASSIGN", 434);
        DrawNameBox(239, 430, 18, std::to_string(left).c_str());
        SetButtonEnabled(GameScreenButtons, ButtonDone, left < 1);
        DrawButtonSet(GameScreenButtons);
        DrawNationPanel(assigner);
        ShowBottomPanel();
        const int r = WaitForChoice(GameScreenButtons, 0);
        if (r == ChoiceDone) break;
        // Button codes count up by column while choice codes count down, so column 2 comes back as
        // the first code minus 2. A result in neither range changes nothing.
        const int more = ChoiceAssignMoreFirst - r, less = ChoiceAssignLessFirst - r;
        if (more >= 0 && more < c.count) {
            const int n = c.nations[more];
            if (left >= 1 && UnitsLost[n] < SecondaryCapacity[n]) {
                ++UnitsLost[n];
                --left;
            }
        } else if (less >= 0 && less < c.count) {
            const int n = c.nations[less];
            if (UnitsLost[n] > 0) {
                --UnitsLost[n];
                ++left;
            }
        }
    }
    RemoveGameScreenButtons(buttons);
}
