// What the choice screens of the phases share: the game screen with the phase name, the boxes of
// a count and of a territory name, the current entry of ChoiceList shown on the map, and moving
// through the list.
#pragma once

// Background picture 3 into Page1 with the phase name.
void DrawPhaseBackground();
struct ButtonSet;
// The amount arrows of the middle of the bottom panel (ButtonLess at (296, 385), ButtonMore at
// (330, 385), hot areas of 13 x 19) and FINISHED at (220, 405), 200 x 19: the tax rate and the
// pillage screens.
ButtonSet AmountButtons();
// The left and right list arrows at (left, y) and (right, y), in Page1.
void DrawArrowPair(int left, int right, int y);
// A bevelled 19 x 19 box at (x, y) with value centred in it, in Page1.
void DrawCountBox(int x, int y, int value);
// A bevelled box of w x 19 at (x, y) with text centred in it, in Page1.
void DrawNameBox(int x, int y, int w, const char* text);
// Text in the message area of Page1 (the area cleared first).
void ShowChoiceMessage(const char* text);
// Highlights position p alone in colour 15, draws nation's panel and centres the map on p (the
// plain map for p < 0).
void FocusChoice(int p, int nation);
// The index after a -9 / -10 code, kept inside the list; other codes leave it.
int StepChoice(int current, int code);
// Cuts entry index out of ChoiceList; the later entries move up.
void RemoveChoiceEntry(int index);
// The index of position p in ChoiceList, -1 when it is not there.
int FindChoice(int p);
// The game screen of nation: background, phase name, buttons and tabs, its panel, the map on it.
void DrawGameScreen(int nation);
// Waits until at least ticks hundredths of a second have passed since start.
void WaitAtLeast(unsigned start, unsigned ticks);
