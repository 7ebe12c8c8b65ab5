/*
 * Supplies the drawing and list steps that choice screens share. The box, arrow and message
 * helpers switch the drawing target to Page1 and put the old one back, so a caller keeps its own
 * target. StepChoice, RemoveChoiceEntry and FindChoice work with indexes into ChoiceList, whose
 * first ChoiceCount entries are in use.
 */
#include "phases/choice_screen.h"

#include <string>

#include "platform/clock.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/button_ids.h"
#include "ui/buttons.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

void DrawPhaseBackground() {
    SetBackground(BgMapScreen);
    ScreenBackground = BgMapScreen;
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    ShowPhaseName();
}

ButtonSet AmountButtons() {
    ButtonSet s{};
    AppendButton(s, MakeButton(296, 385, 13, 19, "", ButtonLess, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(330, 385, 13, 19, "", ButtonMore, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(220, 405, 200, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    return s;
}

void DrawArrowPair(int left, int right, int y) {
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    DrawSprite(ListArrowSprite[0], left, y);
    DrawSprite(ListArrowSprite[1], right, y);
    plat::SetTarget(old);
}

void DrawNameBox(int x, int y, int w, const char* text) {
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    DrawBevelBox(x, y, w, 19, 5);
    plat::SetColor(5);
    SelectFont(FontNormal);
    PrintCentred(x, y + 3, w, text);
    plat::SetTarget(old);
}

void DrawCountBox(int x, int y, int value) {
    const std::string text = std::to_string(value);
    DrawNameBox(x, y, 19, text.c_str());
}

void ShowChoiceMessage(const char* text) {
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    // Clears even when there is no text, so a null or empty text just removes the old message.
    ClearMessageArea();
    if (text != nullptr && text[0] != '\0') ShowMessage(text);
    plat::SetTarget(old);
}

void FocusChoice(int p, int nation) {
    // The old highlights go first, so that none is left on the map for p < 0.
    ClearTerrHighlights();
    DrawNationPanel(nation);
    if (p < 0) {
        DrawMapView(0, 0);
        return;
    }
    SetTerrHighlight(p, 15);
    CentreMapOnTerritory(p);
}

int StepChoice(int current, int code) {
    if (code == ChoicePrev) return ClampChoice(current - 1);
    if (code == ChoiceNext) return ClampChoice(current + 1);
    return current;
}

void RemoveChoiceEntry(int index) {
    if (index < 0 || index >= ChoiceCount) return;
    // Removing index 1 of {4, 7, 9} gives {4, 9, -1}: the freed entry at the end becomes -1.
    for (int i = index; i + 1 < ChoiceCount; ++i) ChoiceList[i] = ChoiceList[i + 1];
    ChoiceList[--ChoiceCount] = -1;
}

int FindChoice(int p) {
    for (int i = 0; i < ChoiceCount; ++i)
        if (ChoiceList[i] == p) return i;
    return -1;
}

void DrawGameScreen(int nation) {
    DrawPhaseBackground();
    DrawButtonSet(GameScreenButtons);
    DrawNationTabs(GameScreenButtons, GameScreenFirstTab);
    ShowPage1();
    DrawNationPanel(nation);
    CentreMapOnNation(nation);
    ShowBottomPanel();
}

void WaitAtLeast(unsigned start, unsigned ticks) {
    // Unsigned subtraction gives the right time even if the counter has wrapped once since start.
    const unsigned passed = plat::Hundredths() - start;
    // Hundredths times 10 are milliseconds: 20 passed of 50 leaves a delay of 300. The test keeps
    // the subtraction from wrapping.
    if (passed < ticks) plat::Delay((ticks - passed) * 10);
}
