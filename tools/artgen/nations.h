// The nation pictures of the nation-choice board: land shapes, plain crops and highlights.
#pragma once
#include <string>

#include "canvas.h"

namespace artgen {

// A nation's land inside its rectangle (board coordinates), its shape fixed by the name:
// 1 inside, 0 outside, w x h.
std::vector<uint8_t> LandMask(const std::string& name, int w, int h);
// Paints the land of nation n at (x, y) of c, plain (earth and ink) or highlighted (its colours).
void PaintLand(Canvas& c, const std::string& name, int n, int x, int y, int w, int h, bool highlight);

}  // namespace artgen
