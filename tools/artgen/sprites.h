// The small pictures of the sprite sheets, each drawn to fill its rectangle.
#pragma once
#include <string>

#include "canvas.h"

namespace artgen {

// The colour of nation 1..13 and a darker and a lighter shade of it.
uint8_t NationColour(int n);
uint8_t NationDark(int n);
uint8_t NationLight(int n);

// Draws sprite kind into (x, y, w, h) of c with argument a (nation, digit value, card id ...).
// False when the kind is unknown.
bool DrawSprite(Canvas& c, const std::string& kind, int x, int y, int w, int h, int a);

}  // namespace artgen
