// Turns the characters 32..126 of a font file that FreeType reads (TrueType, OpenType, BDF, PCF)
// into one-bit glyphs of a fixed cell.
#pragma once

#include <array>
#include <string>

#include "platform/font_file.h"

namespace fontbuild {

struct RasterOptions {
    std::string source;   // font file
    int face_index = 0;   // face inside the file
    int size = 0;         // pixels per em; a bitmap font needs a strike of this height
    int cell_height = 0;  // rows of every glyph; 0: ascent plus the deepest descender
    int ascent = 0;       // rows from the top of the cell down to the baseline row, inclusive;
                          // 0: the tallest ink above the baseline
    int extra_width = 0;  // pixels added to every advance (may be negative, never below the ink)
};

struct RasterResult {
    std::array<plat::FontGlyph, plat::kFontGlyphs> glyphs;
    int ascent = 0;
    int cell_height = 0;
    std::string warnings;  // one line per note: missing characters, ink cut off by the cell
};

// Fills result; false with a message in *error when the font cannot be read at that size.
bool Rasterise(const RasterOptions& options, RasterResult* result, std::string* error);

}  // namespace fontbuild
