// A 5 x 7 capital font for names and numbers painted on the map.
#pragma once
#include <cstdint>

namespace boardgen {

// Rows of the glyph, bit 4 the leftmost column; nullptr for a blank.
const uint8_t* TinyGlyph(char c);
constexpr int kTinyW = 5, kTinyH = 7;

}  // namespace boardgen
