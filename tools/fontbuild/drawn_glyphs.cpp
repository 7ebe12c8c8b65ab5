/*
 * Replaces glyphs of a rasterised font with ones drawn as text, where '#' is a set pixel and '.' a
 * clear one. The text is parsed into blocks, every block is checked against the cell height, and
 * only then are glyphs overwritten, so a faulty file leaves the result unchanged.
 */
#include "drawn_glyphs.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace fontbuild {
namespace {

struct Block {
    int character = 0;
    int line = 0;  // of the "glyph" line
    std::vector<std::string> rows;
};

bool IsRow(const std::string& s) { return !s.empty() && s.find_first_not_of(".#") == std::string::npos; }

}  // namespace

bool ApplyDrawnGlyphText(const std::string& text, const std::string& name, RasterResult* result, std::string* error) {
    std::vector<Block> blocks;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto fail = [&](const std::string& why) {
            *error = name + ":" + std::to_string(number) + ": " + why;
            return false;
        };
        // A comment is '#' alone or followed by a space; "##.." has neither form and is read as a
        // row.
        if (line.empty() || line.rfind("# ", 0) == 0 || line == "#") continue;
        if (line.rfind("glyph ", 0) == 0) {
            // Six characters of "glyph " and the one to draw make seven, so line[6] is the
            // character.
            if (line.size() != 7) return fail("\"glyph\" takes one character");
            const int c = static_cast<unsigned char>(line[6]);
            if (c < plat::kFontFirstChar || c > 126) return fail("no glyph for that character");
            blocks.push_back({c, number, {}});
            continue;
        }
        if (!IsRow(line)) return fail("a row holds only \"#\" and \".\"");
        if (blocks.empty()) return fail("a row before the first \"glyph\" line");
        Block& b = blocks.back();
        if (!b.rows.empty() && line.size() != b.rows.front().size()) return fail("the rows of a glyph differ in width");
        if (line.size() > 255) return fail("wider than 255 pixels");
        b.rows.push_back(line);
    }
    // A block without rows is also caught here when the cell has a height, before front() is used
    // on it below.
    for (const Block& b : blocks) {
        if (static_cast<int>(b.rows.size()) != result->cell_height) {
            *error = name + ":" + std::to_string(b.line) + ": " + std::to_string(b.rows.size()) +
                     " rows where the cell has " + std::to_string(result->cell_height);
            return false;
        }
    }
    // Blocks are applied in file order, so a character drawn twice keeps its last drawing. Rows
    // ".#" and "##" become the pixels 0, 1, 1, 1.
    for (const Block& b : blocks) {
        plat::FontGlyph& g = result->glyphs[static_cast<size_t>(b.character - plat::kFontFirstChar)];
        g.width = static_cast<int>(b.rows.front().size());
        g.height = result->cell_height;
        g.pixels.clear();
        for (const std::string& row : b.rows)
            for (char c : row) g.pixels.push_back(c == '#');
    }
    return true;
}

bool ApplyDrawnGlyphs(const std::string& path, RasterResult* result, std::string* error) {
    std::ifstream file(path);
    if (!file) {
        *error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return ApplyDrawnGlyphText(text.str(), path, result, error);
}

}  // namespace fontbuild
