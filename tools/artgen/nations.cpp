#include "nations.h"

#include <cmath>

#include "sprites.h"

namespace artgen {

std::vector<uint8_t> LandMask(const std::string& name, int w, int h) {
  int salt = 17;
  for (char ch : name) salt = salt * 31 + ch;
  std::vector<uint8_t> m(size_t(w) * h, 0);
  const double cx = w / 2.0, cy = h / 2.0;
  const double rx = w / 2.0 - 1.5, ry = h / 2.0 - 1.5;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
      // A rounded box with a ragged coast.
      const double d = std::pow(std::abs(u), 3.0) + std::pow(std::abs(v), 3.0);
      const double coast = 0.72 + 0.28 * Smooth(x, y, 9, salt) + 0.1 * Smooth(x, y, 3, salt + 1);
      m[size_t(y) * w + x] = d <= coast ? 1 : 0;
    }
  return m;
}

void PaintLand(Canvas& c, const std::string& name, int n, int x, int y, int w, int h, bool highlight) {
  const auto m = LandMask(name, w, h);
  auto in = [&](int i, int j) { return i >= 0 && j >= 0 && i < w && j < h && m[size_t(j) * w + i]; };
  const uint8_t ink = highlight ? 15 : 60;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      if (!in(i, j)) continue;
      const bool edge = !in(i - 1, j) || !in(i + 1, j) || !in(i, j - 1) || !in(i, j + 1);
      const double t = Smooth(x + i, y + j, 11, 5);
      uint8_t col;
      if (edge) col = ink;
      else if (highlight) col = t < 0.5 ? NationColour(n) : NationLight(n);
      else col = uint8_t(t < 0.5 ? 114 : 115);
      // A faint hatching of fields inside the plain land.
      if (!edge && !highlight && (i + 2 * j) % 9 == 0) col = 116;
      c.Put(x + i, y + j, col);
    }
}

}  // namespace artgen
