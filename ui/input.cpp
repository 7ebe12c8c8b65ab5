/*
 * Turns mouse clicks into button result codes or choice indices, and builds the button lists that
 * carry nation tabs. SetupNationTabs copies each screen's template and appends the tabs, so the
 * templates must be filled before it runs; captions and the current nation's colour are put on the
 * tabs afterwards. Clicked ids go through one installable handler, which WaitForChoice reaches by
 * HandleButtonClick. The drawing functions select Page1 and then put the previous target back.
 */
#include "ui/input.h"

#include "core/state/cmdline.h"
#include "core/state/exit.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/territory.h"
#include "core/state/terrnames.h"
#include "platform/input.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/mapview.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/text.h"

// Holds the territories WaitForChoice accepts in mode 1; entries from ChoiceCount on are ignored.
int32_t ChoiceList[160];
int32_t ChoiceCount;
// Tab index by nation number, the inverse of TurnOrder, filled in by LabelNationTabs.
int16_t TurnPosition[14];

ButtonSet GameScreenButtons, AdvanceScreenButtons, AcquireGoodsButtons, ExcessGoodsButtons;
ButtonSet DeclareOffersButtons, CounterOffersButtons, RespondOfferButtons, AcceptTradesButtons;
int16_t GameScreenFirstTab, AdvanceScreenFirstTab, AcquireGoodsFirstTab, ExcessGoodsFirstTab;
int16_t DeclareOffersFirstTab, CounterOffersFirstTab, RespondOfferFirstTab, AcceptTradesFirstTab;
ButtonSet AdvanceScreenTemplate, AcquireGoodsTemplate, ExcessGoodsTemplate, DeclareOffersTemplate;
ButtonSet CounterOffersTemplate, RespondOfferTemplate, AcceptTradesTemplate;

namespace {

ButtonSet MakeGameScreenTemplate() {
    ButtonSet s{};
    const struct {
        int id;
        const char* caption;
        int x, y, w, h, style, font;
    } rows[] = {
        {ButtonSystem, "SYSTEM", 4, 338, 49, 19, StyleFramed, FontNormal},
        {ButtonAst, "AST", 4, 362, 49, 19, StyleFramed, FontNormal},
        {ButtonCensus, "CENSUS", 4, 386, 49, 19, StyleFramed, FontNormal},
        {ButtonTools, "TOOLS", 4, 410, 49, 19, StyleFramed, FontNormal},
        {ButtonGoods, "GOODS", 4, 434, 49, 19, StyleFramed, FontNormal},
        {ButtonMiniMap, "", 481, 368, 154, 51, StyleHotArea, FontNormal},
        {ButtonToggleUnits, "TOGGLE UNITS", 566, 356, 70, 10, StyleFramed, FontSmall},
        {ButtonZoom, "ZOOM", 480, 356, 69, 10, StyleFramed, FontSmall},
        {ButtonRound, "0", 550, 356, 15, 10, StyleFramed, FontSmall},
        {ButtonEdgeUp, "", 7, 0, 625, 6, StyleHotArea, FontNormal},
        {ButtonEdgeLeft, "", 0, 6, 8, 285, StyleHotArea, FontNormal},
        {ButtonEdgeRight, "", 632, 6, 8, 285, StyleHotArea, FontNormal},
        {ButtonEdgeDown, "", 7, 326, 625, 6, StyleHotArea, FontNormal},
    };
    for (const auto& r : rows) AppendButton(s, MakeButton(r.x, r.y, r.w, r.h, r.caption, r.id, r.style, r.font));
    return s;
}

// Lays n tabs side by side from x = 3 across 634 pixels. The pixels left over by the division go
// one each to the last, first, third and fourth tab, in that order of priority. With n = 7, w is
// 90 and r is 4, so tabs 0, 2, 3 and 6 are 91 wide. n must not be 0; SetupNationTabs clamps it
// first.
void BuildTabbedList(ButtonSet& list, int16_t& first_tab, const ButtonSet& templ, int n, int first_id, bool enable) {
    list = templ;
    first_tab = templ.count;
    const int w = 634 / n;
    const int r = 634 - n * w;
    int x = 3;
    for (int i = 0; i < n; ++i) {
        int width = w;
        if ((i == 0 && r >= 2) || (i == 2 && r >= 3) || (i == 3 && r >= 4) || (i == n - 1 && r >= 1)) ++width;
        Button tab = MakeButton(x, 460, width, 17, "", first_id + i, StyleFramed, FontNormal);
        if (enable) tab.enabled = 1;
        AppendButton(list, tab);
        x += width;
    }
}

}  // namespace

const ButtonSet GameScreenTemplate = MakeGameScreenTemplate();

namespace {
ButtonClickHandler ClickHandler = nullptr;
}  // namespace

void SetButtonClickHandler(ButtonClickHandler handler) { ClickHandler = handler; }

int HandleButtonClick(int id) { return ClickHandler != nullptr ? ClickHandler(id) : ButtonResultCode(id); }

int WaitForChoice(ButtonSet& set, int mode) {
    // A mouse button still held from an earlier click must be let go first, or the loop below
    // would take it for this choice.
    WaitMouseRelease();
    do PollMouse();
    while (MouseButtons == 0);
    const int x = MouseX, y = MouseY;
    for (int i = 0; i < set.count; ++i) {
        const Button& b = set.buttons[i];
        // The first enabled button in list order wins where two overlap. The far edges are
        // exclusive: x = 4 with width 49 covers 4 to 52.
        if (b.enabled && x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height) {
            const int id = b.id;
            FlashButton(set, id);
            return HandleButtonClick(id);
        }
    }
    // Rows down to 325 count as the map. The result is the place in ChoiceList, not the territory,
    // and a territory that is not listed gives ChoiceNone.
    if (mode == 1 && y <= 325) {
        const int p = TerritoryAtPoint(x, y);
        for (int i = 0; i < ChoiceCount; ++i)
            if (ChoiceList[i] == p) return i;
    }
    return ChoiceNone;
}

int CheckAutoContinue() {
    // Outside the demo this returns before the keyboard or mouse is read.
    if (DemoPlayers == 0) return 0;
    const int key = plat::KeyRead();
    if (key == 27) {
        ExitMessage[0] = '\0';
        ExitProgram();
    }
    PollMouse();
    // A pressed mouse button keeps the screen from going on by itself.
    return MouseButtons == 0 ? 1 : 0;
}

int ClampChoice(int index) {
    // The upper bound comes first so that an empty list, where ChoiceCount - 1 is -1, still ends
    // at 0. The caller must know that index 0 then has no entry.
    if (index >= ChoiceCount) index = ChoiceCount - 1;
    if (index < 0) index = 0;
    return index;
}

void SetupNationTabs(int n) {
    // The lower bound also keeps BuildTabbedList from dividing by zero.
    if (n < 1) n = 1;
    if (n > 8) n = 8;
    constexpr int tab = ButtonNationTabFirst;
    BuildTabbedList(GameScreenButtons, GameScreenFirstTab, GameScreenTemplate, n, tab, false);
    BuildTabbedList(AdvanceScreenButtons, AdvanceScreenFirstTab, AdvanceScreenTemplate, n, tab, false);
    BuildTabbedList(AcquireGoodsButtons, AcquireGoodsFirstTab, AcquireGoodsTemplate, n, tab, false);
    BuildTabbedList(ExcessGoodsButtons, ExcessGoodsFirstTab, ExcessGoodsTemplate, n, tab, false);
    BuildTabbedList(DeclareOffersButtons, DeclareOffersFirstTab, DeclareOffersTemplate, n, tab, false);
    BuildTabbedList(CounterOffersButtons, CounterOffersFirstTab, CounterOffersTemplate, n, tab, false);
    BuildTabbedList(RespondOfferButtons, RespondOfferFirstTab, RespondOfferTemplate, n, tab, false);
    // The accept tabs have their own id range and are enabled from the start.
    BuildTabbedList(AcceptTradesButtons, AcceptTradesFirstTab, AcceptTradesTemplate, n, ButtonAcceptTabFirst, true);
}

ButtonSet& TabbedList(ButtonSet& list, int16_t& first_tab, const ButtonSet& templ) {
    // A list shorter than its template has not been built yet. One that already has its tabs is
    // returned untouched, so a later change to the template reaches it only through
    // SetupNationTabs.
    if (list.count < templ.count) {
        list = templ;
        first_tab = templ.count;
    }
    return list;
}

void LabelNationTabs(ButtonSet& set, int first) {
    // Stopping at set.count means that a list made from its template alone, with no tabs behind
    // it, gets no captions.
    for (int i = 0; i < NationsInGame && first + i < set.count; ++i) {
        const int nation = TurnOrder[i];
        Button& tab = set.buttons[first + i];
        std::snprintf(tab.label, sizeof tab.label, "%s", nation >= 0 && nation < 14 ? NationName[nation] : "");
        tab.label_colour = 0;
        if (nation >= 0 && nation < 14) TurnPosition[nation] = static_cast<int16_t>(i);
    }
}

void DrawNationTabs(ButtonSet& set, int first) {
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    for (int i = 0; i < NationsInGame && first + i < set.count; ++i) {
        Button& tab = set.buttons[first + i];
        // The current nation's caption gets colour 15 and the others 0, so the tabs must be drawn
        // again when CurrentNation changes.
        tab.label_colour = TurnOrder[i] == CurrentNation ? 15 : 0;
        DrawButton(tab);
    }
    plat::SetTarget(old);
}

void DrawNationTabLabels(ButtonSet& set, int first) {
    // The tabs are enabled just for the drawing. Disabled again, they are skipped by the hit tests
    // of WaitForChoice and ClickTarget.
    for (int i = 0; i < NationsInGame && first + i < set.count; ++i) set.buttons[first + i].enabled = 1;
    DrawNationTabs(set, first);
    for (int i = 0; i < NationsInGame && first + i < set.count; ++i) set.buttons[first + i].enabled = 0;
}

void AddGameScreenButtons(const ButtonSet& set) { AppendButtonSet(GameScreenButtons, set); }

void RemoveGameScreenButtons(const ButtonSet& set) {
    if (set.count <= 0) return;
    // The set is found by its first button's id alone and its length is removed from there, so it
    // must lie in the list in one piece and that id must not occur earlier.
    const int id = set.buttons[0].id;
    for (int i = 0; i < GameScreenButtons.count; ++i) {
        if (GameScreenButtons.buttons[i].id != id) continue;
        const int n = std::min<int>(set.count, GameScreenButtons.count - i);
        // Closes the gap: with 20 buttons, i = 13 and n = 3, entries 16 to 19 move to 13 to 16 and
        // the count becomes 17.
        for (int j = i; j + n < GameScreenButtons.count; ++j) GameScreenButtons.buttons[j] = GameScreenButtons.buttons[j + n];
        GameScreenButtons.count = static_cast<int16_t>(GameScreenButtons.count - n);
        return;
    }
}

void ShowPhaseName() {
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    plat::SetColor(60);
    // The arguments run x1, x2, y1, y2. The fill wipes the previous name before the new one is
    // printed.
    plat::FillRect(499, 616, 335, 350);
    plat::SetColor(5);
    SelectFont(FontNormal);
    PrintCentred(480, 338, 154, Phase < kPhaseCount ? PhaseNames[Phase] : "");
    plat::SetTarget(old);
}

void ShowTerritoryName(int p) {
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    plat::SetColor(60);
    plat::FillRect(505, 612, 430, 446);
    plat::SetColor(5);
    // No font is selected here, so the name is printed in whichever font is current.
    PrintCentred(505, 433, 107, TerritoryName(p));
    plat::SetTarget(old);
}
