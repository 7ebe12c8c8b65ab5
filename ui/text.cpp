/*
 * Loads fonts into slots, prints and wraps text, and draws framed message boxes. LoadFont fills a
 * slot, and SelectFont must then choose it, because that sets the height, descent and baseline the
 * printing and wrapping depend on. Callers give the top of a line, and DrawAt turns it into the
 * baseline the font layer draws from. A message box runs the wrapping twice, first to measure and
 * then to draw. Ordinary messages go to Page1 and stay unseen until that page is shown.
 */
#include "ui/text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/font.h"
#include "platform/video.h"
#include "ui/button_images.h"
#include "ui/mouse.h"
#include "ui/pages.h"

const char* const FontFiles[3] = {"block05.fgf", "cognac10.fgf", "cognac19.fgf"};
// While a slot is loaded it owns its data block, and a handle of 0 means that nothing is loaded
// there.
uint8_t* FontData[kFontSlots];
int16_t FontHandles[kFontSlots];
int16_t CurrentFont;
int32_t TextHeight;
int16_t FontDescent;
int16_t TextBaseline;
Rect16 MessageRect = kDefaultMessageRect;

namespace {

constexpr size_t kMaxPrintBytes = 128;
constexpr const char* kTooLong = "String too long";

// Draws with the cursor at (x, top + TextBaseline); colour codes are applied by the font layer.
void DrawAt(int x, int y, const char* text) {
    plat::MoveTo(x, y + TextBaseline);
    plat::DrawString(text);
}

// Exactly 128 bytes still print; 129 are replaced by the notice.
bool TooLong(const char* text) { return std::strlen(text) > kMaxPrintBytes; }

// The end of the text counts as a break, and it is tested first so that text[i] is not looked at
// beyond len.
bool IsBreakByte(const char* text, size_t len, size_t i) {
    return i >= len || text[i] == ' ' || text[i] == '-' || text[i] == '\n';
}

// Control bytes 20 and 13 and bytes from 128 up take no room on the line, so they must not push a
// word onto the next one.
int ByteWidth(uint8_t c) { return (c == 20 || c == 13 || c >= 128) ? 0 : CharWidth(c); }

}  // namespace

// No line end is added, so callers put it in the text. The flush gets the message out at once.
void ReportError(const char* text) {
    std::fputs(text, stderr);
    std::fflush(stderr);
}

void LoadFont(int font, plat::CatalogHandle catalogue) {
    ForgetButtonFaces();
    // There are ten slots but only three font files, so this bound is tighter than the one in
    // FreeFont and SelectFont.
    if (font < 0 || font >= 3) return;
    char message[80];
    const int64_t size = plat::CatalogEntrySize(catalogue, FontFiles[font]);
    if (size == plat::kCatNoEntry) {
        std::snprintf(message, sizeof message, "Can't find font file: %s\n", FontFiles[font]);
        ReportError(message);
        return;
    }
    // A size of zero or another negative code leaves data null and ends in the load message below;
    // freeing null does nothing.
    uint8_t* data = size > 0 ? static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size))) : nullptr;
    if (!data || plat::CatalogReadEntry(catalogue, FontFiles[font], data, static_cast<size_t>(size)) != plat::kCatOk) {
        std::free(data);
        std::snprintf(message, sizeof message, "Can't load font file: %s\n", FontFiles[font]);
        ReportError(message);
        return;
    }
    const int handle = plat::DefineFont(data, static_cast<size_t>(size));
    if (handle == 0) {
        std::free(data);
        std::snprintf(message, sizeof message, "Can't define font: %s\n", FontFiles[font]);
        ReportError(message);
        return;
    }
    // The old block is given up only after the new font is defined, so a failure above leaves the
    // slot as it was.
    std::free(FontData[font]);
    FontData[font] = data;
    FontHandles[font] = static_cast<int16_t>(handle);
}

// CurrentFont and the measurements are not reset, so SelectFont has to be called again before more
// text is printed if the font in use was freed.
void FreeFont(int font) {
    ForgetButtonFaces();
    if (font == -1) {
        plat::ReleaseAllFonts();
        for (int i = 0; i < kFontSlots; ++i) {
            std::free(FontData[i]);
            FontData[i] = nullptr;
            FontHandles[i] = 0;
        }
        return;
    }
    if (font < 0 || font >= kFontSlots || FontHandles[font] == 0) return;
    plat::ReleaseFont(FontHandles[font]);
    std::free(FontData[font]);
    FontData[font] = nullptr;
    FontHandles[font] = 0;
}

// An unloaded font is reported and the previous selection stays in force.
void SelectFont(int font) {
    if (font < 0 || font >= kFontSlots || FontHandles[font] == 0) {
        char message[40];
        std::snprintf(message, sizeof message, "Font %d is not loaded\n", font);
        ReportError(message);
        return;
    }
    plat::SelectFont(FontHandles[font]);
    CurrentFont = static_cast<int16_t>(font);
    // One sample string with a capital and a descender stands for the height of every line. With a
    // height of 20 and a descent of 4 the baseline lies 16 below the top.
    TextHeight = plat::StringHeight("Mg");
    FontDescent = static_cast<int16_t>(plat::SelectedFontDescent());
    TextBaseline = static_cast<int16_t>(TextHeight - FontDescent);
}

int GetCurrentFont() { return CurrentFont; }

int CharWidth(uint8_t c) { return plat::CharAdvance(c); }
int TextWidth(const char* text) { return plat::StringWidth(text); }

void PrintText(int x, int y, const char* text) { DrawAt(x, y, TooLong(text) ? kTooLong : text); }

void PrintCentred(int x, int y, int w, const char* text) {
    if (TooLong(text)) {
        DrawAt(x, y, kTooLong);
        return;
    }
    // Text wider than w sticks out on both sides: 120 pixels in a width of 100 start at x - 10.
    DrawAt(x + (w - TextWidth(text)) / 2, y, text);
}

// Here x is the right edge; the text ends just before it.
void PrintRightAligned(int x, int y, const char* text) {
    if (TooLong(text)) {
        DrawAt(x, y, kTooLong);
        return;
    }
    DrawAt(x - TextWidth(text), y, text);
}

void PrintNumberCentred(int x, int y, int w, int n) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", n);
    PrintCentred(x, y, w, digits);
}

// Eight copies shifted by one pixel form the outline, colour + 4 to the right and below, colour +
// 8 to the left and above. The plain colour goes last to cover the middle. On return FontNormal is
// selected with spacing 0, whatever was set before, so callers must choose their font again.
void PrintOutlined(int x, int y, int w, int colour, const char* text) {
    SelectFont(FontLarge);
    plat::SetCharSpacing(2);
    static const int kLight[4][2] = {{1, -1}, {1, 1}, {1, 0}, {0, 1}};
    static const int kDark[4][2] = {{-1, -1}, {0, -1}, {-1, 0}, {-1, 1}};
    plat::SetColor(colour + 4);
    for (const auto& d : kLight) PrintCentred(x + d[0], y + d[1], w, text);
    plat::SetColor(colour + 8);
    for (const auto& d : kDark) PrintCentred(x + d[0], y + d[1], w, text);
    plat::SetColor(colour);
    PrintCentred(x, y, w, text);
    SelectFont(FontNormal);
    plat::SetCharSpacing(0);
}

int DrawWrappedText(int x, int y, int w, int align, const char* text, int* max_width, int draw) {
    const size_t len = std::strlen(text);
    const bool drawing = draw != 0 && align >= 0 && align <= 2;
    int widest = 0;
    size_t start = 0;
    // Each pass takes one line from start. With every character 10 wide and w = 35, "ab cd" is
    // scanned up to the c, steps back to the blank, gives "ab" and goes on at "cd". Empty text
    // still takes one line of height.
    for (bool last = false; !last;) {
        // Scan while the line is narrower than w.
        int sum = 0;
        size_t p = start;
        while (p < len && text[p] != '\n' && sum < w) sum += ByteWidth(static_cast<uint8_t>(text[p++]));
        size_t line_end = p;  // the line is start .. line_end - 1
        size_t brk = p;       // the byte the line breaks at
        if (sum >= w) {
            size_t q = p - 1;
            while (!IsBreakByte(text, len, q) && q > start) --q;
            if (IsBreakByte(text, len, q)) {
                // A hyphen stays at the end of its line, while a blank is dropped.
                line_end = text[q] == '-' ? q + 1 : q;
                brk = q;
            } else {
                // A word wider than the line: break it at the width, one character at least.
                line_end = p - 1 > start ? p - 1 : start + 1;
                brk = line_end;
            }
        }
        // Only blanks up to the next line end: drop them, break there.
        size_t r = brk;
        if (r < len && text[r] == ' ') {
            while (r < len && text[r] == ' ') ++r;
            if (r >= len || text[r] == '\n') brk = r;
        }
        last = brk >= len;
        // The break byte is skipped so that the next line does not begin with it; in a split word
        // there is none, and nothing may be lost.
        const bool consumed = brk < len && (text[brk] == ' ' || text[brk] == '\n' || text[brk] == '-');
        const size_t next = consumed ? brk + 1 : brk;
        // Blanks at the end of a line before its end do not count.
        size_t trimmed = line_end;
        while (trimmed > start && text[trimmed - 1] == ' ' && (brk >= len || text[brk] == '\n' || text[brk] == ' '))
            --trimmed;
        // A byte 20 anywhere in the line moves it, and those after it, down by 2 pixels.
        for (size_t i = start; i < next && i < len; ++i)
            if (text[i] == 20) y += 2;
        const bool empty_from_start = start >= len || text[start] == '\n';
        // A stretch of blanks before a wrapped word takes no height, but an empty line made by a
        // line end does.
        if (trimmed > start || empty_from_start) {
            std::string line;
            for (size_t i = start; i < trimmed; ++i)
                if (text[i] != 20 && text[i] != 13) line += text[i];
            const int lw = TextWidth(line.c_str());
            if (lw > widest) widest = lw;
            // Applies when measuring too. Lines above this one have already been drawn when -1 is
            // returned.
            if (y + FontDescent - 1 >= 480) {
                if (max_width) *max_width = widest + 1;
                return -1;
            }
            if (drawing) {
                const int lx = align == 0 ? x : (align == 1 ? x + w - lw : x + (w - lw) / 2);
                PrintText(lx, y, line.c_str());
            }
            y += TextHeight + 2;
        }
        if (next <= start && !last) break;  // cannot happen: every line moves on
        start = next;
    }
    // The extra pixel lets the widest line pass the sum < w test when the result is used as the
    // width of a second pass.
    if (max_width) *max_width = widest + 1;
    return y;
}

namespace {

void MessageBox(const char* text, int align, bool on_screen) {
    int tw = 0;
    // Measures with 5 pixels kept free on each side, in whichever font is selected.
    const int bottom = DrawWrappedText(0, 0, MessageRect.w - 10, align, text, &tw, 0);
    const int th = bottom < 0 ? 0 : bottom;
    // Centres a box of tw + 10 in MessageRect. In the default area, tw = 101 gives 189 / 2 + 169 =
    // 263. Text higher than the area makes the offset negative, and the box then grows past both
    // edges.
    const int bx = (MessageRect.w - tw - 10) / 2 + MessageRect.x;
    const int by = (MessageRect.h - th - 10) / 2 + MessageRect.y;
    const int old_target = plat::Target();
    if (on_screen) {
        // The pointer is taken off before drawing on the visible page and put back once the target
        // is restored.
        HideMouse();
        plat::SetTarget(plat::kScreen);
    } else {
        plat::SetTarget(Page1Handle);
    }
    const int x2 = bx + tw + 9, y2 = by + th + 9;
    plat::SetColor(13);
    plat::FillRect(bx, x2, by, y2);
    plat::SetColor(4);
    plat::DrawRect(bx, x2, by, y2);
    plat::DrawRect(bx + 2, x2 - 2, by + 2, y2 - 2);
    plat::SetColor(14);
    plat::DrawRect(bx + 1, x2 - 1, by + 1, y2 - 1);
    plat::SetColor(5);
    int ignored;
    DrawWrappedText(bx + 5, by + 5, tw, align, text, &ignored, 1);
    plat::SetTarget(old_target);
    if (on_screen) RestoreMouse();
}

}  // namespace

void ShowMessage(const char* text) { MessageBox(text, 0, false); }
void ShowMessageCentred(const char* text) { MessageBox(text, 2, false); }
void ShowMessageOnScreen(const char* text) { MessageBox(text, 0, true); }

// Copies the clean background from Page2 over the message area of Page1; the screen itself is not
// touched.
void ClearMessageArea() {
    SetBackground(ScreenBackground);
    CopyBufferRect(Page2Handle, MessageRect.x, MessageRect.y, MessageRect.w, MessageRect.h, Page1Handle,
                   MessageRect.x, MessageRect.y);
}

// Covers rows 332 to 454, with the left edge and width of MessageRect.
void ClearBottomPanel() {
    SetBackground(ScreenBackground);
    CopyBufferRect(Page2Handle, MessageRect.x, 332, MessageRect.w, 123, Page1Handle, MessageRect.x, 332);
}
