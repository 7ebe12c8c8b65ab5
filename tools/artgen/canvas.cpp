/*
 * Draws pictures as palette indices, one byte a pixel, without blending. The basic shapes clip at
 * the edges, either through Put or for themselves, so callers may pass coordinates outside the
 * canvas. Textures, carved edges and ornaments are built on them, and the grain comes from Hash,
 * so equal arguments give equal pixels. Nearest and Shade turn colours into indices and never
 * answer 0, the index that Paste can leave out.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

#include "picture.h"
#include "tinyfont.h"

namespace artgen {

const std::array<Rgb, 256>& Palette() {
  static const std::array<Rgb, 256> pal = [] {
    std::array<Rgb, 256> p{};
    const auto g = boardgen::GamePalette();
    for (int k = 0; k < 256; ++k) p[k] = {g[k].r, g[k].g, g[k].b};
    return p;
  }();
  return pal;
}

void Palette6(uint8_t out[768]) {
  const auto& p = Palette();
  for (int k = 0; k < 256; ++k) {
    // Brings 0..255 down to 0..63, so 255 becomes 63.
    out[3 * k] = uint8_t(p[k].r / 4);
    out[3 * k + 1] = uint8_t(p[k].g / 4);
    out[3 * k + 2] = uint8_t(p[k].b / 4);
  }
}

// Finds the least weighted squared distance: an error of 10 costs 300 in red, 400 in green and 200
// in blue. On a tie the lower index stays.
uint8_t Nearest(Rgb c) {
  const auto& p = Palette();
  int best = 1;
  long bd = -1;
  for (int k = 1; k < 256; ++k) {
    const long dr = p[k].r - c.r, dg = p[k].g - c.g, db = p[k].b - c.b;
    const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (bd < 0 || d < bd) bd = d, best = k;
  }
  return uint8_t(best);
}

uint8_t Shade(uint8_t c, double f) {
  const Rgb p = Palette()[c];
  auto s = [f](int v) { return std::clamp(int(std::lround(v * f)), 0, 255); };
  return Nearest({s(p.r), s(p.g), s(p.b)});
}

// Clips the rectangle first, so the inner loop can write without a test; a zero or negative size
// draws nothing.
void Canvas::Fill(int x, int y, int rw, int rh, uint8_t c) {
  for (int j = std::max(0, y); j < std::min(h, y + rh); ++j)
    for (int i = std::max(0, x); i < std::min(w, x + rw); ++i) px[size_t(j) * w + i] = c;
}

void Canvas::Frame(int x, int y, int rw, int rh, uint8_t c) {
  Fill(x, y, rw, 1, c);
  Fill(x, y + rh - 1, rw, 1, c);
  Fill(x, y, 1, rh, c);
  Fill(x + rw - 1, y, 1, rh, c);
}

void Canvas::Line(int x0, int y0, int x1, int y1, uint8_t c) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // Bresenham's line: err balances the steps in x against those in y, and one pass may take both.
  // (0, 0) to (3, 1) gives (0, 0), (1, 0), (2, 1), (3, 1).
  int err = dx + dy;
  for (;;) {
    Put(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void Canvas::Disc(double cx, double cy, double rx, double ry, uint8_t c) {
  for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
    for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
      // Tests the middle of the pixel, so a whole-number centre lies on a pixel corner: radius 1
      // at (5, 5) covers columns and rows 4 and 5.
      const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
      if (u * u + v * v <= 1.0) Put(x, y, c);
    }
}

void Canvas::Polygon(const std::vector<std::pair<double, double>>& pts, uint8_t c) {
  if (pts.size() < 3) return;
  double y0 = pts[0].second, y1 = y0;
  for (const auto& p : pts) y0 = std::min(y0, p.second), y1 = std::max(y1, p.second);
  for (int y = int(std::floor(y0)); y <= int(std::ceil(y1)); ++y) {
    const double sy = y + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < pts.size(); ++i) {
      const auto& a = pts[i];
      const auto& b = pts[(i + 1) % pts.size()];
      // The half-open test keeps a corner on the scan line from being miscounted, so crossings
      // come in pairs, and it passes over level edges, which would divide by zero below.
      if ((a.second <= sy) != (b.second <= sy))
        xs.push_back(a.first + (sy - a.second) * (b.first - a.first) / (b.second - a.second));
    }
    std::sort(xs.begin(), xs.end());
    // Fills the pixels whose middle lies from one crossing up to but not including the next: 2.0
    // to 5.0 gives 2, 3 and 4. Shapes that share an edge therefore do not overlap.
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = int(std::ceil(xs[i] - 0.5)); x < int(std::ceil(xs[i + 1] - 0.5)); ++x) Put(x, y, c);
  }
}

int Canvas::TextWidth(const std::string& s) { return s.empty() ? 0 : int(s.size()) * (boardgen::kTinyW + 1) - 1; }

int Canvas::Text(int x, int y, const std::string& s, uint8_t c) {
  for (size_t k = 0; k < s.size(); ++k) {
    const uint8_t* g = boardgen::TinyGlyph(s[k]);
    // A character without a glyph still keeps its place, in step with TextWidth.
    if (!g) continue;
    for (int r = 0; r < boardgen::kTinyH; ++r)
      for (int q = 0; q < boardgen::kTinyW; ++q)
        if (g[r] & (16 >> q)) Put(x + int(k) * (boardgen::kTinyW + 1) + q, y + r, c);
  }
  return TextWidth(s);
}

// At answers 0 outside the canvas, so a crop that reaches over the edge is filled up with index 0.
Canvas Canvas::Crop(int x, int y, int rw, int rh) const {
  Canvas out(rw, rh);
  for (int j = 0; j < rh; ++j)
    for (int i = 0; i < rw; ++i) out.px[size_t(j) * rw + i] = At(x + i, y + j);
  return out;
}

void Canvas::Paste(const Canvas& src, int x, int y, bool transparent) {
  for (int j = 0; j < src.h; ++j)
    for (int i = 0; i < src.w; ++i) {
      const uint8_t c = src.px[size_t(j) * src.w + i];
      if (!transparent || c) Put(x + i, y + j, c);
    }
}

uint32_t Hash(int x, int y, int salt) {
  uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(salt) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

// Blends the hashed values at the corners of a grid whose cells are scale pixels wide; scale must
// not be 0. The weight 3tt - 2ttt is flat at both ends, so neighbouring cells join without a
// crease.
double Smooth(double x, double y, double scale, int salt) {
  const double fx = x / scale, fy = y / scale;
  const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
  const double tx = fx - ix, ty = fy - iy;
  auto v = [&](int a, int b) { return (Hash(a, b, salt) & 0xffff) / 65535.0; };
  const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const double top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * sx;
  const double bot = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * sx;
  return top + (bot - top) * sy;
}

void Textured(Canvas& c, int x, int y, int w, int h, Texture t, int salt) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      // The three weights add up to 1, which keeps n within 0..1. The noise follows the canvas
      // position, so adjoining areas with the same salt run on without a seam. For stone, n 0.5
      // gives int(2.4) and entry 138.
      const double n = 0.55 * Smooth(i, j, 23, salt) + 0.3 * Smooth(i, j, 7, salt + 1) + 0.15 * Smooth(i, j, 2, salt + 2);
      const uint32_t speck = Hash(i, j, salt + 3) % 97;
      int k = 0;
      switch (t) {
        case Texture::Stone:  // warm grey stone, 136..141, with pits
          k = 136 + std::clamp(int(n * 6.0 - 0.6), 0, 4);
          if (speck == 0) k = 142;
          if (speck == 1) k = 136;
          break;
        case Texture::Papyrus: {  // parchment with horizontal fibres
          // Multiplying j by 6 squeezes the noise vertically, which leaves long level streaks.
          const double f = 0.6 * Smooth(i, j * 6.0, 31, salt + 5) + 0.4 * n;
          k = 209 + std::clamp(int(f * 5.0 - 1.0), 0, 3);
          break;
        }
        case Texture::Bronze: {  // brushed bronze, oranges 234..238
          const double f = 0.7 * Smooth(i * 0.2, j * 3.0, 9, salt + 6) + 0.3 * n;
          k = 234 + std::clamp(int(f * 6.0 - 1.0), 0, 4);
          break;
        }
        case Texture::Slate:  // dark grey-brown recesses
          k = 141 + std::clamp(int(n * 3.0), 0, 2);
          break;
        case Texture::Sea:  // the painted sea of the boards
          k = 89 + std::clamp(int(n * 3.0), 0, 2);
          break;
        case Texture::Terracotta:  // fired clay
          k = 235 + std::clamp(int(n * 4.0 - 0.5), 0, 3);
          break;
      }
      c.Put(i, j, uint8_t(k));
    }
}

void Carve(Canvas& c, int x, int y, int w, int h, int d, bool sunken) {
  // Light edge 136 / highlight 209, shadow 143 / 27.
  const uint8_t hi = sunken ? 27 : 210, lo = sunken ? 210 : 27;
  const uint8_t hi2 = sunken ? 143 : 136, lo2 = sunken ? 136 : 143;
  // The rings lie outside the rectangle and grow outwards. The bottom and right sides are drawn
  // last and take the corners they share with the others.
  for (int k = 1; k <= d; ++k) {
    const uint8_t a = k == 1 ? hi : hi2, b = k == 1 ? lo : lo2;
    const int x0 = x - k, y0 = y - k, x1 = x + w - 1 + k, y1 = y + h - 1 + k;
    c.Fill(x0, y0, x1 - x0 + 1, 1, a);
    c.Fill(x0, y0, 1, y1 - y0 + 1, a);
    c.Fill(x0, y1, x1 - x0 + 1, 1, b);
    c.Fill(x1, y0, 1, y1 - y0 + 1, b);
  }
}

void BronzeBand(Canvas& c, int x, int y, int w, int h, int d) {
  // Lit from the top left: the upper and left sides bright, the lower and right sides dark.
  for (int k = 1; k <= d; ++k) {
    // At d 1 the single ring counts as inner; at d 3 the lit sides are 237, 66, 235 from the
    // inside out.
    const bool inner = k == 1, outer = k == d && d > 1;
    const uint8_t lit = inner ? 237 : outer ? 235 : 66, shade = inner ? 239 : outer ? 238 : 236;
    const int x0 = x - k, y0 = y - k, x1 = x + w - 1 + k, y1 = y + h - 1 + k;
    c.Fill(x0, y0, x1 - x0 + 1, 1, lit);
    c.Fill(x0, y0, 1, y1 - y0 + 1, lit);
    c.Fill(x0, y1, x1 - x0 + 1, 1, shade);
    c.Fill(x1, y0 + 1, 1, y1 - y0, shade);
  }
}

void Meander(Canvas& c, int x, int y, int w, int h, uint8_t ink, uint8_t ground) {
  c.Fill(x, y, w, h, ground);
  // One key of the running fret, 6 x 5 cells; the bottom row runs on into the next key.
  static const char* const kKey[5] = {"#####.", "#...#.", "#.###.", "#.#...", "#.####"};
  // At 100 x 17 a cell is 3 pixels, five keys fill 90 and a margin of 5 is left at either end.
  const int cell = std::max(1, (h - 2) / 5);
  const int oy = y + (h - 5 * cell) / 2;
  const int keys = w / (6 * cell);
  const int ox = x + (w - keys * 6 * cell) / 2;
  for (int k = 0; k < keys; ++k)
    for (int r = 0; r < 5; ++r)
      for (int q = 0; q < 6; ++q)
        if (kKey[r][q] == '#') c.Fill(ox + (6 * k + q) * cell, oy + r * cell, cell, cell, ink);
}

void Rosette(Canvas& c, int cx, int cy, int r, uint8_t ink, uint8_t ground) {
  c.Disc(cx, cy, r, r, ground);
  for (int k = 0; k < 8; ++k) {
    const double a = k * M_PI / 4;
    // The petals reach from 0.25 r to 0.85 r, so the middle disc just meets their inner ends.
    c.Disc(cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.55, r * 0.3, r * 0.3, ink);
  }
  c.Disc(cx, cy, r * 0.25, r * 0.25, ground);
}

void Column(Canvas& c, int x, int y, int w, int h) {
  // A cap of at least 4 gives its wide slab two rows or more, room for a light line above a dark
  // one. The shaft shows when h exceeds twice the cap.
  const int cap = std::max(4, w / 3), shaft_x = x + w / 6, shaft_w = w - 2 * (w / 6);
  // Shaft: flutes lit from the left.
  for (int i = 0; i < shaft_w; ++i) {
    // At w 24 the shaft is 16 wide and a flute 5: f runs 0, 1, 2, 3, 4 and starts again, for the
    // tones 137, 137, 138, 138, 140 between the edge pixels.
    const int f = (i * 6 / std::max(1, shaft_w / 3)) % 6;
    const uint8_t col = uint8_t(i < 2 ? 136 : i >= shaft_w - 2 ? 142 : 137 + (f < 2 ? 0 : f < 4 ? 1 : 3));
    c.Fill(shaft_x + i, y + cap, 1, h - 2 * cap, col);
  }
  // Capital and base: stepped slabs.
  for (int k = 0; k < 2; ++k) {
    const int cy = k == 0 ? y : y + h - cap;
    c.Fill(x, cy + (k == 0 ? 0 : cap / 2), w, cap / 2, 137);
    c.Fill(x + w / 12, cy + (k == 0 ? cap / 2 : 0), w - w / 6, cap - cap / 2, 138);
    c.Fill(x, cy + (k == 0 ? 0 : cap / 2), w, 1, 136);
    c.Fill(x, cy + (k == 0 ? cap / 2 - 1 : cap - 1), w, 1, 143);
  }
  // Volutes of the capital.
  c.Disc(x + cap / 3.0, y + cap * 0.6, cap / 3.0, cap / 3.0, 141);
  c.Disc(x + w - cap / 3.0, y + cap * 0.6, cap / 3.0, cap / 3.0, 141);
}

}  // namespace artgen
