// The nation pictures of the nation-choice board: a nation's land highlighted.
#pragma once
#include <vector>

#include "canvas.h"

namespace artgen {

// The highlighted picture of nation n over a crop of the board. Mask values: 0 sea (colour 0
// in the picture), 1 other land (a veil of the nation's colour every other pixel, the board
// showing through), 2 the nation's starting land (its colours, light and shade kept, outlined
// in white).
Canvas HighlightNation(const Canvas& crop, const std::vector<uint8_t>& mask, int n);

}  // namespace artgen
