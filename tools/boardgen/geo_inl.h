/*
 * Visits the pixels around each segment in turn, so a pixel near a joint can reach fn twice and fn
 * must tolerate repeats.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace boardgen {

template <class Fn>
void ForEachPixelNear(const Polyline& line, double width, Fn fn) {
  const double r = width / 2.0;
  for (size_t i = 0; i + 1 < line.pts.size(); ++i) {
    const PointF a = line.pts[i], b = line.pts[i + 1];
    const int x0 = std::max(0, int(std::floor(std::min(a.x, b.x) - r - 1)));
    const int x1 = std::min(kMapW - 1, int(std::ceil(std::max(a.x, b.x) + r + 1)));
    const int y0 = std::max(0, int(std::floor(std::min(a.y, b.y) - r - 1)));
    const int y1 = std::min(kMapH - 1, int(std::ceil(std::max(a.y, b.y) + r + 1)));
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
        // Position of the nearest point along the segment; clamping it to 0..1 gives round ends,
        // and a zero-length segment becomes a disc instead of dividing by zero.
        double t = len2 > 0 ? (px * dx + py * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = px - t * dx, ey = py - t * dy;
        if (ex * ex + ey * ey <= r * r) fn(x, y);
      }
  }
}

}  // namespace boardgen
