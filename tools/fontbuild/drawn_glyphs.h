// Glyphs drawn by hand that replace rendered ones: the figures where an outline font's small
// sizes blur them into letters, and characters the fonts lack or that the game draws its own way.
//
// A glyph file holds blocks of
//   glyph C          (C: the one character, 32..126)
//   ...#..           (the cell's rows from the top: "#" ink, "." paper)
// Every row of a block has the same length, the glyph's advance; a block has exactly as many
// rows as the font's cell. Lines beginning "# " and empty lines are comments.
#pragma once

#include <string>

#include "rasterise.h"

namespace fontbuild {

// Replaces the glyphs the file draws. False with "file:line: reason" in *error when the file
// cannot be read or a block does not fit the cell; nothing is replaced then.
bool ApplyDrawnGlyphs(const std::string& path, RasterResult* result, std::string* error);
// The same from the text of a glyph file; name stands for the file in messages.
bool ApplyDrawnGlyphText(const std::string& text, const std::string& name, RasterResult* result, std::string* error);

}  // namespace fontbuild
