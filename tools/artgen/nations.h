// The nation pictures of the nation-choice board: a nation's land highlighted.
#pragma once
#include <vector>

#include "canvas.h"

namespace artgen {

// The highlighted picture of nation n over a crop of the board. Mask value 2 marks the nation's
// starting land (its colours, light and shade kept, outlined in white); everything else is
// colour 0, the board showing through.
Canvas HighlightNation(const Canvas& crop, const std::vector<uint8_t>& mask, int n);

}  // namespace artgen
