// Bitmap font files: checking, reading and writing the ".fgf" layout.
#include "platform/font_file.h"

#include <algorithm>

namespace plat {
namespace {

// The width bytes of glyphs 0..95 fill offsets 2..97 and the height bytes 98..193, so "A" (k = 33)
// has its width at 35 and its height at 131.
constexpr size_t kWidthTable = 2;
constexpr size_t kHeightTable = 2 + kFontGlyphs;

size_t SlotBytes(const uint8_t* data) { return static_cast<size_t>(data[0]) * data[1]; }

}  // namespace

const char* FontErrorText(FontError error) {
    switch (error) {
        case FontError::kNone: return "no error";
        case FontError::kTooShort: return "font data is short";
        case FontError::kTooLong: return "font data is longer than its header says";
        case FontError::kBadSlotSize: return "font glyph slot size is zero";
        case FontError::kGlyphTooLarge: return "a glyph does not fit its slot";
        case FontError::kNoFreeSlot: return "no free font registration";
    }
    return "unknown font error";
}

// The order of the tests matters: the length is compared with the header size before any byte is
// read, and the slot factors are known to be non-zero before the expected size is built from them.
FontError CheckFontImage(const uint8_t* data, size_t size) {
    if (!data || size < kFontHeaderBytes) return FontError::kTooShort;
    if (data[0] == 0 || data[1] == 0) return FontError::kBadSlotSize;
    const size_t slot = SlotBytes(data);
    const size_t expected = kFontHeaderBytes + kFontGlyphs * slot;
    if (size < expected) return FontError::kTooShort;
    if (size > expected) return FontError::kTooLong;
    for (int k = 0; k < kFontGlyphs; ++k) {
        // A glyph 9 wide and 16 high needs 2 * 16 = 32 bytes. A zero width or height needs none
        // and passes with any slot.
        const size_t bytes = static_cast<size_t>(data[kHeightTable + k]) * FontRowBytes(data[kWidthTable + k]);
        if (bytes > slot) return FontError::kGlyphTooLarge;
    }
    return FontError::kNone;
}

int FontSlotBytes(const uint8_t* image) { return static_cast<int>(SlotBytes(image)); }
// k is not checked here: 96 would read the first height instead of a width.
int FontGlyphWidth(const uint8_t* image, int k) { return image[kWidthTable + k]; }
int FontGlyphHeight(const uint8_t* image, int k) { return image[kHeightTable + k]; }
int FontRowBytes(int width) { return (width + 7) / 8; }

bool FontGlyphBit(const uint8_t* image, int k, int x, int y) {
    if (k < 0 || k >= kFontGlyphs) return false;
    const int w = FontGlyphWidth(image, k), h = FontGlyphHeight(image, k);
    if (x < 0 || x >= w || y < 0 || y >= h) return false;
    // Slots lie a fixed distance apart, but rows inside one are packed by the glyph's own width.
    // With width 12, pixel (10, 3) is in byte 3 * 2 + 1 = 7, shifted right by 5.
    const uint8_t* glyph = image + kFontHeaderBytes + static_cast<size_t>(k) * SlotBytes(image);
    return (glyph[y * FontRowBytes(w) + x / 8] >> (7 - x % 8)) & 1;
}

std::vector<uint8_t> EncodeFontImage(const std::array<FontGlyph, kFontGlyphs>& glyphs) {
    // Starting from 1 keeps both slot factors non-zero when every glyph is empty, as
    // CheckFontImage demands; such an image is 194 + 96 = 290 bytes.
    int max_row_bytes = 1, max_height = 1;
    // The last glyph is left out here and below, so its contents can neither fail the call nor
    // enlarge the slot.
    for (int k = 0; k < kFontGlyphs - 1; ++k) {
        const FontGlyph& g = glyphs[k];
        if (g.width < 0 || g.width > 255 || g.height < 0 || g.height > 255) return {};
        // The range test above must come first, since a negative size would turn into a huge count
        // in this cast.
        if (g.pixels.size() != static_cast<size_t>(g.width) * g.height) return {};
        max_row_bytes = std::max(max_row_bytes, FontRowBytes(g.width));
        max_height = std::max(max_height, g.height);
    }
    // a * b must stay within one byte each; a glyph of 255 x 255 pixels needs a = 32, b = 255.
    const size_t slot = static_cast<size_t>(max_row_bytes) * max_height;
    // The zero fill supplies the empty last glyph and the padding, and lets the loop below only
    // set ink bits.
    std::vector<uint8_t> out(kFontHeaderBytes + kFontGlyphs * slot, 0);
    out[0] = static_cast<uint8_t>(max_row_bytes);
    out[1] = static_cast<uint8_t>(max_height);
    for (int k = 0; k < kFontGlyphs - 1; ++k) {
        const FontGlyph& g = glyphs[k];
        out[kWidthTable + k] = static_cast<uint8_t>(g.width);
        out[kHeightTable + k] = static_cast<uint8_t>(g.height);
        uint8_t* slot_bytes = out.data() + kFontHeaderBytes + k * slot;
        // This must be the glyph's own row length, not max_row_bytes, because FontGlyphBit steps
        // through rows the same way.
        const int row_bytes = FontRowBytes(g.width);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                if (g.pixels[static_cast<size_t>(y) * g.width + x])
                    slot_bytes[y * row_bytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    return out;
}

}  // namespace plat
