#include "homeland.h"

#include <algorithm>
#include <array>
#include <map>

namespace artgen {

namespace {

constexpr uint8_t kShore = 228;    // the board's coastline
constexpr uint8_t kShallow = 90;   // the board's coastal water
constexpr uint8_t kBorder = 140, kBorderDark = 137;  // its territory borders
constexpr double kMaxStretch = 4.0;

}  // namespace

bool PlaceHomeland(const Canvas& board, const BoardLand& land, const std::vector<int>& terrs, int bx, int by,
                   int bw, int bh, Canvas& dst, HomelandMap& map) {
  if (map.owner.empty()) map.w = dst.w, map.h = dst.h, map.owner.assign(size_t(dst.w) * dst.h, -1);
  auto wanted = [&](int t) { return std::find(terrs.begin(), terrs.end(), t) != terrs.end(); };
  // The shapes come from the full map, the colours from the board picture scaled from it.
  auto source = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < land.map_w && y < land.map_h ? land.map_owner[size_t(y) * land.map_w + x] : -1;
  };
  int x0 = land.map_w, y0 = land.map_h, x1 = -1, y1 = -1;
  for (int y = 0; y < land.map_h; ++y)
    for (int x = 0; x < land.map_w; ++x)
      if (const int t = source(x, y); t >= 0 && wanted(t))
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  if (x1 < 0 || bw <= 0 || bh <= 0) return false;
  // Scale factors from the source to the box, their ratio kept within the stretch allowed.
  double sx = double(bw) / (x1 - x0 + 1), sy = double(bh) / (y1 - y0 + 1);
  if (sx > sy * kMaxStretch) sx = sy * kMaxStretch;
  if (sy > sx * kMaxStretch) sy = sx * kMaxStretch;
  const int w = std::max(1, int(sx * (x1 - x0 + 1) + 0.5)), h = std::max(1, int(sy * (y1 - y0 + 1) + 0.5));
  const int left = map.ox + bx + (bw - w) / 2, top = map.oy + by + (bh - h) / 2;
  // Each territory in the colour the board picture shows most of it in (its names, cities and
  // borders left out, since they would come out stretched).
  std::map<int, uint8_t> tint;
  for (int t : terrs) {
    std::array<int, 256> count{};
    for (size_t i = 0; i < land.owner.size() && i < board.px.size(); ++i)
      if (land.owner[i] == t) ++count[board.px[i]];
    tint[t] = uint8_t(std::max_element(count.begin(), count.end()) - count.begin());
  }
  // The shapes, each pixel from the middle of its source block.
  std::vector<int> shape(size_t(w) * h, -1);
  for (int v = 0; v < h; ++v)
    for (int u = 0; u < w; ++u) {
      const int t = source(x0 + int((u + 0.5) / sx), y0 + int((v + 0.5) / sy));
      if (t >= 0 && wanted(t)) shape[size_t(v) * w + u] = t;
    }
  auto at = [&](int u, int v) { return u >= 0 && v >= 0 && u < w && v < h ? shape[size_t(v) * w + u] : -1; };
  auto in_shape = [&](int u, int v) { return at(u, v) >= 0; };
  // Shallows two pixels wide around the shapes, leaving the homelands placed before.
  for (int v = -2; v < h + 2; ++v)
    for (int u = -2; u < w + 2; ++u) {
      if (in_shape(u, v) || map.At(left + u, top + v) >= 0) continue;
      bool near = false;
      for (int dv = -2; dv <= 2 && !near; ++dv)
        for (int du = -2; du <= 2 && !near; ++du) near = in_shape(u + du, v + dv);
      if (near) dst.Put(left + u, top + v, kShallow);
    }
  for (int v = 0; v < h; ++v)
    for (int u = 0; u < w; ++u) {
      if (!in_shape(u, v)) continue;
      const bool edge = !in_shape(u - 1, v) || !in_shape(u + 1, v) || !in_shape(u, v - 1) || !in_shape(u, v + 1);
      const int px = left + u, py = top + v;
      if (!dst.In(px, py)) continue;
      const int t = at(u, v);
      const bool border = (in_shape(u + 1, v) && at(u + 1, v) != t) || (in_shape(u, v + 1) && at(u, v + 1) != t);
      dst.Put(px, py, edge ? kShore : border ? ((px + py) % 3 == 0 ? kBorderDark : kBorder) : tint[t]);
      map.owner[size_t(py) * map.w + px] = shape[size_t(v) * w + u];
    }
  return true;
}

}  // namespace artgen
