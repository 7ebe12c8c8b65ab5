// Bitmap fonts: the registrations, the selected font, measuring and drawing.
#include "platform/font.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/video.h"

namespace plat {
namespace {

struct FontSlot {
    std::vector<uint8_t> image;  // empty: free
    int descent = 0;
};

FontSlot g_fonts[kMaxFonts + 1];  // index = handle; 0 unused
int g_selected = 0;
int g_spacing = 0;

constexpr int kGlyphA = 'A' - kFontFirstChar;

// Blank rows at the bottom of the glyph of "A".
int DescentOf(const uint8_t* image) {
    const int w = FontGlyphWidth(image, kGlyphA), h = FontGlyphHeight(image, kGlyphA);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x)
            if (FontGlyphBit(image, kGlyphA, x, y)) return h - 1 - y;
    return 0;
}

const uint8_t* Selected() { return g_selected ? g_fonts[g_selected].image.data() : nullptr; }

// Glyph index of a byte that is drawn, else -1.
int GlyphOf(uint8_t c) { return (c >= kFontFirstChar && c < 127) ? c - kFontFirstChar : -1; }

struct Clip {
    uint8_t* pixels;
    int stride;
    int x1, x2, y1, y2;
};

static_assert(std::endian::native == std::endian::little, "the ink masks are laid out in memory order");

// kInkMask[b]: the eight pixels of glyph byte b as bytes in memory order, 0xFF where a bit is set
// (the most significant bit is the leftmost pixel, the lowest address).
constexpr std::array<uint64_t, 256> kInkMask = [] {
    std::array<uint64_t, 256> t{};
    for (unsigned b = 0; b < 256; ++b)
        for (int j = 0; j < 8; ++j)
            if (b & (0x80u >> j)) t[b] |= 0xFFull << (8 * j);
    return t;
}();

// Draws glyph k with its left column at px and its bottom row at bottom; returns whether any
// part of it lay inside the clip.
bool DrawGlyph(const uint8_t* image, int k, int px, int bottom, uint8_t colour, const Clip& clip) {
    const int w = FontGlyphWidth(image, k), h = FontGlyphHeight(image, k);
    const int top = bottom - h + 1;
    const int xa = std::max(px, clip.x1), xb = std::min(px + w - 1, clip.x2);
    const int ya = std::max(top, clip.y1), yb = std::min(bottom, clip.y2);
    if (xa > xb || ya > yb) return false;
    const uint8_t* glyph = image + kFontHeaderBytes + static_cast<size_t>(k) * FontSlotBytes(image);
    const int row_bytes = FontRowBytes(w);
    const int c0 = xa - px, c1 = xb - px;  // the glyph columns inside the clip
    const uint64_t fill = colour * 0x0101010101010101ull;
    for (int y = ya; y <= yb; ++y) {
        const uint8_t* row = glyph + (y - top) * row_bytes;
        uint8_t* out = clip.pixels + static_cast<size_t>(y) * clip.stride;
        // A byte at a time (column 8i + j is bit 7 - j): eight pixels at once through a mask
        // where they lie within the row, else only the ink bits one by one.
        for (int i = c0 >> 3; i <= c1 >> 3; ++i) {
            unsigned bits = row[i];
            if (8 * i < c0) bits &= 0xFFu >> (c0 - 8 * i);
            if (8 * i + 7 > c1) bits &= 0xFFu << (8 * i + 7 - c1);
            if (bits == 0) continue;
            const int col = px + 8 * i;
            if (col >= 0 && col + 8 <= clip.stride) {
                uint64_t pixels;
                std::memcpy(&pixels, out + col, 8);
                const uint64_t mask = kInkMask[bits];
                pixels = (pixels & ~mask) | (fill & mask);
                std::memcpy(out + col, &pixels, 8);
                continue;
            }
            while (bits != 0) {
                const int j = std::countl_zero(static_cast<uint8_t>(bits));
                out[col + j] = colour;
                bits &= ~(0x80u >> j);
            }
        }
    }
    return true;
}

}  // namespace

int DefineFont(const uint8_t* image, size_t size, FontError* error) {
    FontError result = CheckFontImage(image, size);
    int handle = 0;
    if (result == FontError::kNone) {
        for (int h = 1; h <= kMaxFonts && !handle; ++h)
            if (g_fonts[h].image.empty()) handle = h;
        if (!handle) result = FontError::kNoFreeSlot;
    }
    if (error) *error = result;
    if (!handle) return 0;
    g_fonts[handle].image.assign(image, image + size);
    g_fonts[handle].descent = DescentOf(image);
    return handle;
}

void ReleaseFont(int handle) {
    if (!FontDefined(handle)) return;
    g_fonts[handle] = {};
    if (g_selected == handle) g_selected = 0;
}

void ReleaseAllFonts() {
    for (int h = 1; h <= kMaxFonts; ++h) g_fonts[h] = {};
    g_selected = 0;
}

bool FontDefined(int handle) { return handle >= 1 && handle <= kMaxFonts && !g_fonts[handle].image.empty(); }

bool SelectFont(int handle) {
    if (!FontDefined(handle)) return false;
    g_selected = handle;
    return true;
}

int SelectedFont() { return g_selected; }

void SetCharSpacing(int pixels) { g_spacing = std::max(pixels, 0); }
int CharSpacing() { return g_spacing; }

int CharAdvance(uint8_t c) {
    const uint8_t* image = Selected();
    const int k = GlyphOf(c);
    return (image && k >= 0) ? FontGlyphWidth(image, k) + g_spacing : 0;
}

int StringWidth(std::string_view text) {
    int width = 0;
    for (char c : text) width += CharAdvance(static_cast<uint8_t>(c));
    return width;
}

int StringHeight(std::string_view text) {
    const uint8_t* image = Selected();
    if (!image) return 0;
    int height = 0;
    for (char c : text) {
        const int k = GlyphOf(static_cast<uint8_t>(c));
        if (k >= 0) height = std::max(height, FontGlyphHeight(image, k));
    }
    return height;
}

int SelectedFontDescent() { return g_selected ? g_fonts[g_selected].descent : 0; }

void DrawString(std::string_view text) {
    const uint8_t* image = Selected();
    if (!image) return;
    const int handle = Target();
    Clip clip{BufferPixels(handle), BufferWidth(handle), 0, 0, 0, 0};
    if (!clip.pixels) return;
    GetClip(&clip.x1, &clip.x2, &clip.y1, &clip.y2);
    const int bottom = CursorY() + g_fonts[g_selected].descent;
    int pen = CursorX();
    bool drew = false;
    for (char ch : text) {
        const uint8_t c = static_cast<uint8_t>(ch);
        if (c >= 128) {
            SetColor(c - 128);
            continue;
        }
        const int k = GlyphOf(c);
        if (k < 0) continue;
        drew |= DrawGlyph(image, k, pen, bottom, static_cast<uint8_t>(Color()), clip);
        pen += FontGlyphWidth(image, k) + g_spacing;
    }
    MoveTo(pen, CursorY());
    if (drew && handle == kScreen) MarkScreenDirty();
}

}  // namespace plat
