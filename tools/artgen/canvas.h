// A palette-indexed drawing surface and the primitives every picture is made of.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Rgb {
  int r, g, b;
};

// The game palette as 8-bit components, and the nearest entry (1..255) to a colour.
const std::array<Rgb, 256>& Palette();
void Palette6(uint8_t out[768]);
uint8_t Nearest(Rgb c);
// The palette entry nearest to c scaled by f (0.6 a shade darker, 1.3 lighter).
uint8_t Shade(uint8_t c, double f);

struct Canvas {
  int w = 0, h = 0;
  std::vector<uint8_t> px;

  Canvas() = default;
  Canvas(int width, int height, uint8_t fill = 0) : w(width), h(height), px(size_t(width) * height, fill) {}
  bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  uint8_t At(int x, int y) const { return In(x, y) ? px[size_t(y) * w + x] : 0; }
  void Put(int x, int y, uint8_t c) {
    if (In(x, y)) px[size_t(y) * w + x] = c;
  }
  void Fill(int x, int y, int rw, int rh, uint8_t c);
  void Frame(int x, int y, int rw, int rh, uint8_t c);
  void Line(int x0, int y0, int x1, int y1, uint8_t c);
  void Disc(double cx, double cy, double rx, double ry, uint8_t c);
  void Polygon(const std::vector<std::pair<double, double>>& pts, uint8_t c);
  // 5 x 7 capitals and digits; returns the width drawn.
  int Text(int x, int y, const std::string& s, uint8_t c);
  static int TextWidth(const std::string& s);
  Canvas Crop(int x, int y, int rw, int rh) const;
  void Paste(const Canvas& src, int x, int y, bool transparent);
};

// Deterministic hash noise.
uint32_t Hash(int x, int y, int salt);
double Smooth(double x, double y, double scale, int salt);  // 0..1 value noise

// Textures: a ramp range first..last (light to dark) filled by noise.
enum class Texture { Stone, Papyrus, Bronze, Slate, Terracotta, Sea };
void Textured(Canvas& c, int x, int y, int w, int h, Texture t, int salt);
// A carved edge around the rectangle: light at the top-left, dark at the bottom-right, d pixels.
void Carve(Canvas& c, int x, int y, int w, int h, int d, bool sunken);
// A bronze band of width d just outside the rectangle.
void BronzeBand(Canvas& c, int x, int y, int w, int h, int d);
// A meander (key) frieze filling the rectangle.
void Meander(Canvas& c, int x, int y, int w, int h, uint8_t ink, uint8_t ground);
void Rosette(Canvas& c, int cx, int cy, int r, uint8_t ink, uint8_t ground);
// A fluted column with capital and base filling the rectangle.
void Column(Canvas& c, int x, int y, int w, int h);

}  // namespace artgen
