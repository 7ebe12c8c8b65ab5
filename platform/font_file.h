// Bitmap font files (".fgf"): layout, checking and writing.
//
// Layout, little-endian, offsets in bytes:
//   0     1        a: first factor of the glyph slot size
//   1     1        b: second factor; every glyph slot is a * b bytes
//   2     96       width of the glyphs of characters 32..127, in pixels
//   98    96       height of the same glyphs, in rows
//   194   96*a*b   the glyph slots in character order 32..127
// Glyph k (character 32 + k) uses the first height[k] * ceil(width[k] / 8) bytes of its slot: its
// rows from the top down, each row ceil(width[k] / 8) bytes, one bit per pixel, the most
// significant bit of a byte the leftmost pixel; a set bit is ink.
//
// Rules of this layer where the layout alone leaves room:
// - A file is exactly 194 + 96 * a * b bytes, with a and b at least 1; every glyph fits its slot.
//   Anything else is refused.
// - Bits past a row's width and slot bytes past a glyph are ignored when reading and written as 0.
// - Character 127 is written as an empty glyph (width 0, height 0) and is never drawn.
// - The writer makes a the bytes per row of the widest glyph and b the rows of the tallest one.
// - Glyphs of one font written by the font builder all have the height of the font's cell, so
//   that their bottom rows line up; see platform/font.h for how rows land on the page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

constexpr int kFontFirstChar = 32;
constexpr int kFontGlyphs = 96;  // characters 32..127
constexpr size_t kFontHeaderBytes = 2 + 2 * kFontGlyphs;  // 194

enum class FontError {
    kNone = 0,
    kTooShort,      // shorter than the header, or than the header says
    kTooLong,       // longer than the header says
    kBadSlotSize,   // a or b is 0
    kGlyphTooLarge, // a glyph's bytes do not fit its slot
    kNoFreeSlot,    // every font registration is taken
};
const char* FontErrorText(FontError error);

// Checks a font image completely; kNone when every field is sound.
FontError CheckFontImage(const uint8_t* data, size_t size);

// Read access to an image that passed CheckFontImage.
int FontSlotBytes(const uint8_t* image);  // a * b
int FontGlyphWidth(const uint8_t* image, int k);
int FontGlyphHeight(const uint8_t* image, int k);
int FontRowBytes(int width);  // ceil(width / 8)
bool FontGlyphBit(const uint8_t* image, int k, int x, int y);  // false outside the glyph

// One glyph before it is written: width x height pixels, one byte per pixel (non-zero is ink),
// rows from the top.
struct FontGlyph {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Writes a font image from the glyphs of characters 32..127. Glyph 127 is always written empty.
// Returns an empty vector when a glyph is larger than 255 in either direction or its pixel count
// does not match its size.
std::vector<uint8_t> EncodeFontImage(const std::array<FontGlyph, kFontGlyphs>& glyphs);

}  // namespace plat
