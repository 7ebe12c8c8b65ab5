// Bitmap fonts: registration, measuring and drawing text at the graphics cursor.
//
// A font is registered from a font image in memory (layout in platform/font_file.h); the layer
// keeps its own copy, so the caller may free or reuse its bytes at once. Up to kMaxFonts fonts are
// registered at a time. One of them is selected; every operation below works on the selected font
// and does nothing (measures 0) while none is.
//
// Characters 32..126 have glyphs (a font may leave some of them 0 pixels wide; such a character
// still takes the character spacing). Bytes below 32 and byte 127 are neither drawn nor measured.
// A byte 128..255 is a colour code: the text after it is drawn in colour (byte - 128) and the
// colour stays in force after the string ends; a code has no width.
//
// Placement: the graphics cursor's y is the baseline row. Each glyph is drawn with its left column
// at the pen and its bottom row SelectedFontDescent() rows below the cursor's y, so a glyph of
// height h covers rows y + descent - h + 1 .. y + descent. With descent 0 the bottom row of every
// glyph lies on the cursor's row. The descent is the number of blank rows at the bottom of the
// glyph of "A" (0 when that glyph has no ink). After each glyph the pen moves right by the glyph's
// width plus the character spacing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/font_file.h"

namespace plat {

constexpr int kMaxFonts = 32;

// Checks and registers a font image. Returns its handle 1..kMaxFonts, or 0 when the image is
// refused or every registration is taken; *error (when given) tells why.
int DefineFont(const uint8_t* image, size_t size, FontError* error = nullptr);
// Releases one registration; the selected font, when released, leaves no font selected.
void ReleaseFont(int handle);
void ReleaseAllFonts();
bool FontDefined(int handle);

// Makes a registered font current; false (and nothing changes) for any other handle.
bool SelectFont(int handle);
int SelectedFont();  // 0 when none

// Extra pixels after every glyph: 0 normally, 2 for spaced titles. Negative values count as 0.
void SetCharSpacing(int pixels);
int CharSpacing();

int StringWidth(std::string_view text);   // sum of the advances of the drawn glyphs
int StringHeight(std::string_view text);  // rows of the tallest glyph in text
int CharAdvance(uint8_t c);               // advance of one character (0 for codes and 127)
int SelectedFontDescent();

// Draws text at the graphics cursor in the current colour, colour codes applied, clipped to the
// clip region of the current target, and moves the cursor right by StringWidth(text).
void DrawString(std::string_view text);

}  // namespace plat
