#include "nations.h"

#include "sprites.h"

namespace artgen {

Canvas HighlightNation(const Canvas& crop, const std::vector<uint8_t>& mask, int n) {
  Canvas out(crop.w, crop.h, 0);
  auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < crop.w && y < crop.h ? mask[size_t(y) * crop.w + x] : 0; };
  const auto& pal = Palette();
  for (int y = 0; y < crop.h; ++y)
    for (int x = 0; x < crop.w; ++x) {
      const int m = at(x, y);
      if (m != 2) continue;
      const bool edge = at(x - 1, y) != 2 || at(x + 1, y) != 2 || at(x, y - 1) != 2 || at(x, y + 1) != 2;
      const Rgb c = pal[crop.At(x, y)];
      const int lum = (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
      uint8_t col = lum > 150 ? NationLight(n) : lum > 95 ? NationColour(n) : NationDark(n);
      if (edge) col = 15;
      out.Put(x, y, col);
    }
  return out;
}

}  // namespace artgen
