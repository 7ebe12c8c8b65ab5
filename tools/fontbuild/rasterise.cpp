// One-bit rendering of characters 32..126 through FreeType, hinted for monochrome output.
#include "rasterise.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <vector>

namespace fontbuild {
namespace {

// A face belongs to its library and must go first: FT_Done_FreeType frees the faces it still
// holds, so the other order would release a dead one. Either pointer can be null when Rasterise
// leaves early.
struct Library {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    ~Library() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
};

// The glyph as FreeType drew it: ink pixels relative to the pen on the baseline.
struct Ink {
    int advance = 0;
    int left = 0;  // column of the first bitmap column, from the pen
    int top = 0;   // rows of the bitmap above the baseline (the baseline row counts as 1)
    int width = 0, rows = 0;
    std::vector<uint8_t> pixels;  // width * rows, 1 = ink
    bool missing = false;
};

// Outline fonts are set to the size asked for; bitmap fonts offer only their strikes, and the
// first match wins. y_ppem is in 64ths of a pixel, so 768 counts as (768 + 32) / 64 = 12.
bool PickSize(FT_Face face, int size, std::string* error) {
    if (FT_IS_SCALABLE(face)) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) == 0) return true;
        *error = "cannot set the size " + std::to_string(size);
        return false;
    }
    std::string sizes;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        const FT_Bitmap_Size& s = face->available_sizes[i];
        if (s.height == size || (s.y_ppem + 32) / 64 == size) return FT_Select_Size(face, i) == 0;
        sizes += " " + std::to_string(s.height);
    }
    *error = "bitmap font has no strike of " + std::to_string(size) + " pixels; it has:" + sizes;
    return false;
}

// A missing character returns true with the flag set, so that one gap does not end the run; false
// is kept for glyphs that FreeType cannot load or draw, or whose pixel format is not handled.
bool Render(FT_Face face, int c, Ink* ink) {
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
    ink->missing = index == 0;
    if (ink->missing) return true;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    // Rounds 64ths to whole pixels: 416, which is 6.5 pixels, gives 448 >> 6 = 7.
    ink->advance = static_cast<int>((slot->advance.x + 32) >> 6);
    ink->left = slot->bitmap_left;
    ink->top = slot->bitmap_top;
    ink->width = static_cast<int>(bm.width);
    ink->rows = static_cast<int>(bm.rows);
    ink->pixels.assign(static_cast<size_t>(ink->width) * ink->rows, 0);
    for (int y = 0; y < ink->rows; ++y) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < ink->width; ++x) {
            bool on = false;
            // The leftmost pixel is the highest bit of its byte: x = 10 is bit 5 of byte 1.
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) on = (row[x >> 3] >> (7 - (x & 7))) & 1;
            else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) on = row[x] >= 128;
            else return false;
            ink->pixels[static_cast<size_t>(y) * ink->width + x] = on;
        }
    }
    return true;
}

}  // namespace

// Renders all characters before placing any, because the cell may depend on the tallest and the
// deepest of them. result is filled along the way, so use it only after a return of true.
bool Rasterise(const RasterOptions& options, RasterResult* result, std::string* error) {
    Library ft;
    if (FT_Init_FreeType(&ft.lib) != 0) {
        *error = "cannot start FreeType";
        return false;
    }
    if (FT_New_Face(ft.lib, options.source.c_str(), options.face_index, &ft.face) != 0) {
        *error = "cannot read the font " + options.source;
        return false;
    }
    if (options.size <= 0 || !PickSize(ft.face, options.size, error)) {
        if (error->empty()) *error = "the size must be positive";
        return false;
    }

    std::vector<Ink> inks(plat::kFontGlyphs - 1);
    int max_top = 0, max_below = 0;
    for (int k = 0; k < plat::kFontGlyphs - 1; ++k) {
        Ink& ink = inks[k];
        if (!Render(ft.face, plat::kFontFirstChar + k, &ink)) {
            *error = "cannot render character " + std::to_string(plat::kFontFirstChar + k);
            return false;
        }
        if (ink.missing) {
            result->warnings += "character " + std::to_string(plat::kFontFirstChar + k) + " is missing\n";
            continue;
        }
        if (ink.rows == 0) continue;
        max_top = std::max(max_top, ink.top);
        // A glyph of 10 rows with top 7 reaches 3 rows below the baseline.
        max_below = std::max(max_below, ink.rows - ink.top);
    }

    // An option of zero or less means measure: tops up to 11 and depths up to 3 give ascent 11 and
    // height 14. A font without any ink, and no ascent given, ends with ascent 0 and is refused
    // below.
    const int ascent = options.ascent > 0 ? options.ascent : max_top;
    const int height = options.cell_height > 0 ? options.cell_height : ascent + max_below;
    if (ascent <= 0 || height <= 0 || height > 255) {
        *error = "the cell (" + std::to_string(height) + " rows, ascent " + std::to_string(ascent) + ") is unusable";
        return false;
    }
    result->ascent = ascent;
    result->cell_height = height;

    for (int k = 0; k < plat::kFontGlyphs - 1; ++k) {
        const Ink& ink = inks[k];
        plat::FontGlyph& g = result->glyphs[k];
        if (ink.missing) continue;
        // Ink that starts left of the pen moves right to it; a glyph is always as wide as its ink.
        const int shift = std::max(0, -ink.left);
        // With left -1, ink width 5 and advance 4, shift is 1 and ink_right 5, so the glyph is 5
        // wide even if extra_width is negative.
        const int ink_right = ink.width ? ink.left + shift + ink.width : 0;
        g.width = std::max({ink.advance + options.extra_width, ink_right, 0});
        g.height = height;
        if (g.width > 255) {
            *error = "character " + std::to_string(plat::kFontFirstChar + k) + " is wider than 255 pixels";
            return false;
        }
        g.pixels.assign(static_cast<size_t>(g.width) * g.height, 0);
        int cut = 0;
        // With ascent 11 and top 7, bitmap row 0 lands in cell row 4 and row 6 in cell row 10, the
        // baseline.
        for (int y = 0; y < ink.rows; ++y) {
            // Bitmap row y lies top - 1 - y rows above the baseline row; the baseline row is cell
            // row ascent - 1.
            const int row = ascent - ink.top + y;
            for (int x = 0; x < ink.width; ++x) {
                if (!ink.pixels[static_cast<size_t>(y) * ink.width + x]) continue;
                // Happens only when a given ascent or cell height is too small for the ink, since
                // measured ones cover it. The lost pixels lead to a warning, not a failure.
                if (row < 0 || row >= height) {
                    ++cut;
                    continue;
                }
                // The column stays inside the glyph because g.width is at least ink_right.
                g.pixels[static_cast<size_t>(row) * g.width + ink.left + shift + x] = 1;
            }
        }
        if (cut) {
            result->warnings += "character " + std::to_string(plat::kFontFirstChar + k) + ": " +
                                std::to_string(cut) + " ink pixels fall outside the cell\n";
        }
    }
    return true;
}

}  // namespace fontbuild
