// The capital fonts of the names and numbers painted on the map: 5 x 7, and 3 x 5 narrow.
#pragma once
#include <cstdint>
#include <string>

namespace boardgen {

// Rows of the glyph, bit 4 the leftmost column; nullptr for a blank.
const uint8_t* TinyGlyph(char c);
constexpr int kTinyW = 5, kTinyH = 7;

// The same for the narrow 3 x 5 capitals (bit 2 the leftmost column), for long names in small
// territories.
const uint8_t* NarrowGlyph(char c);
constexpr int kNarrowW = 3, kNarrowH = 5;

// One of the two fonts: glyph rows have bit w - 1 as their leftmost column; a column of space
// follows every glyph.
struct MapFont {
  int w, h;
  const uint8_t* (*glyph)(char);
  int TextWidth(const std::string& s) const { return int(s.size()) * (w + 1) - 1; }
};
inline const MapFont kTinyFont{kTinyW, kTinyH, TinyGlyph};
inline const MapFont kNarrowFont{kNarrowW, kNarrowH, NarrowGlyph};

}  // namespace boardgen
