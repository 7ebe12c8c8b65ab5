// Fonts, text output, word wrapping and the message boxes of the game screens.
#pragma once

#include <cstdint>

#include "platform/catalog.h"

enum FontId : int16_t { FontSmall = 0, FontNormal = 1, FontLarge = 2 };
constexpr int kFontSlots = 10;
extern const char* const FontFiles[3];

extern uint8_t* FontData[kFontSlots];
extern int16_t FontHandles[kFontSlots];
extern int16_t CurrentFont;
extern int32_t TextHeight;
extern int16_t FontDescent;
extern int16_t TextBaseline;

struct Rect16 {
    int16_t x, y, w, h;
};
extern Rect16 MessageRect;
constexpr Rect16 kDefaultMessageRect = {169, 340, 300, 35};

// Loads font (a FontId) from the catalogue; failures are reported and leave it unloaded.
void LoadFont(int font, plat::CatalogHandle catalogue);
void FreeFont(int font);  // -1: every font
void SelectFont(int font);
int GetCurrentFont();

void PrintText(int x, int y, const char* text);
void PrintCentred(int x, int y, int w, const char* text);
void PrintRightAligned(int x, int y, const char* text);
void PrintNumberCentred(int x, int y, int w, int n);
void PrintOutlined(int x, int y, int w, int colour, const char* text);
int CharWidth(uint8_t c);
int TextWidth(const char* text);

// Breaks text into lines of at most w pixels; align 0 left, 1 right, 2 centred (any other value
// draws nothing); draw 0 only measures. Returns the y below the last line, or -1 when a line would
// reach row 480; *max_width gets the widest line plus 1.
int DrawWrappedText(int x, int y, int w, int align, const char* text, int* max_width, int draw);

// Reports a problem on the console (standard error); the game goes on.
void ReportError(const char* text);

void ShowMessage(const char* text);          // framed box in Page1, lines left-aligned
void ShowMessageCentred(const char* text);   // the same, lines centred
void ShowMessageOnScreen(const char* text);  // the left-aligned box on the visible page
void ClearMessageArea();
void ClearBottomPanel();
