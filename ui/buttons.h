// Buttons and button sets: drawing, flashing, the by-id accessors and the saved enabled flags.
#pragma once

#include <cstdint>

enum ButtonStyle : uint8_t { StyleLabelOnly = 0, StyleFramed = 1, StyleHotArea = 2 };

constexpr int kMaxButtonLabel = 51;
constexpr int kMaxButtons = 50;

struct Button {
    int16_t x, y, width, height;
    char label[kMaxButtonLabel + 1];  // the button's own copy of its caption
    uint8_t label_colour;             // 0: the default caption colours
    uint8_t no_flash;
    int16_t id;
    uint8_t enabled;
    uint8_t style;
    uint8_t pressed;
    uint8_t font;
};

struct ButtonSet {
    int16_t count;
    Button buttons[kMaxButtons];
};

// A button for the static sets: x, y, w, h, caption, id, style, font; enabled, default colours.
Button MakeButton(int x, int y, int w, int h, const char* label, int id, int style, int font);
// Appends a copy; more than kMaxButtons buttons is a fatal error.
void AppendButton(ButtonSet& set, const Button& b);
void AppendButtonSet(ButtonSet& dest, const ButtonSet& src);
// SYSTEM, AST, CENSUS, TOOLS, GOODS and MAP in a row from (x, y), as the phase screens without
// the map window have them.
void AppendGlobalButtonRow(ButtonSet& set, int x, int y);

constexpr uint8_t ColButtonText = 67, ColButtonShadow = 32;
constexpr uint8_t ColButtonTextDisabled = 23, ColButtonShadowDisabled = 3;

extern ButtonSet* CurrentButtonSet;

void DrawButtonSet(ButtonSet& set);
void DrawButton(const Button& b);
void DrawButtonDown(Button& b);
void DrawButtonUp(Button& b);
void FlashButton(ButtonSet& set, int id);

Button* FindButton(ButtonSet& set, int id);  // reports "Button not found" when missing

void RedrawButtonById(ButtonSet& set, int id);
void DrawButtonDownById(ButtonSet& set, int id);
void DrawButtonUpById(ButtonSet& set, int id);
void SetButtonPressed(ButtonSet& set, int id, int v);
int GetButtonPressed(ButtonSet& set, int id);
void SetButtonX(ButtonSet& set, int id, int v);
int GetButtonX(ButtonSet& set, int id);
void SetButtonY(ButtonSet& set, int id, int v);
int GetButtonY(ButtonSet& set, int id);
void SetButtonWidth(ButtonSet& set, int id, int v);
int GetButtonWidth(ButtonSet& set, int id);
void SetButtonHeight(ButtonSet& set, int id, int v);
int GetButtonHeight(ButtonSet& set, int id);
void SetButtonColour(ButtonSet& set, int id, int v);
void SetButtonEnabled(ButtonSet& set, int id, int v);
int GetButtonEnabled(ButtonSet& set, int id);
void SetButtonStyle(ButtonSet& set, int id, int v);
int GetButtonStyle(ButtonSet& set, int id);
void SetButtonNoFlash(ButtonSet& set, int id, int v);
int GetButtonNoFlash(ButtonSet& set, int id);
void SetButtonLabel(ButtonSet& set, int id, const char* label);
void EnableButton(ButtonSet& set, int id);
void DisableButton(ButtonSet& set, int id);
void EnableButtonOnScreen(ButtonSet& set, int id);
void DisableButtonOnScreen(ButtonSet& set, int id);

void EnableAllButtons(ButtonSet& set);
void DisableAllButtons(ButtonSet& set);
// Saves nest: each save is kept until the restore of the same set takes it back.
void SaveAndDisableButtons(ButtonSet& set);
void RestoreButtonsEnabled(ButtonSet& set);
void SaveAndDisableButtonsOnScreen(ButtonSet& set);
// The save and disable alone, for a caller that draws the whole set on Page1 right after.
void SaveAndDisableButtonsUndrawn(ButtonSet& set);
void RestoreButtonsEnabledOnScreen(ButtonSet& set);
void ClearSavedButtonStates();  // at a restart
