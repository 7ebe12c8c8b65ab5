/*
 * Lays out every picture not marked external on one canvas and writes it as a paletted PNG.
 * Pictures at least 600 wide go into a grid of fixed cells, and the rest are packed in rows. Their
 * positions are worked out before the canvas is made, because its height depends on them. Each
 * picture is then placed with its regions outlined and its name in capitals below.
 */
#include "contact.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "picture.h"

namespace artgen {
namespace {

bool WritePng(const std::string& path, const Canvas& c, std::string& err) {
  std::array<boardgen::Rgb, 256> pal;
  for (int k = 0; k < 256; ++k)
    pal[k] = {uint8_t(Palette()[k].r), uint8_t(Palette()[k].g), uint8_t(Palette()[k].b)};
  return boardgen::WritePalettedPng(path, c.w, c.h, c.px, pal, err);
}

// Sprite sheets show colour 0 as a checker so that transparent pixels stand out.
void Place(Canvas& out, const Picture& p, int x, int y) {
  for (int j = 0; j < p.canvas.h; ++j)
    for (int i = 0; i < p.canvas.w; ++i) {
      uint8_t c = p.canvas.px[size_t(j) * p.canvas.w + i];
      // Squares of four pixels: in row 0, column 3 becomes 246 and column 4 becomes 244. The
      // picture itself keeps its 0.
      if (c == 0 && p.sheet) c = ((i / 4 + j / 4) % 2) ? 244 : 246;
      out.Put(x + i, y + j, c);
    }
  // The outline runs one pixel outside the region: x 10 and w 20 give columns 9 and 30.
  for (const Region& r : p.regions) {
    const uint8_t ink = r.kind == "plain" ? 12 : 10;
    // Dashed, so that the frames drawn around the region still show.
    const int x0 = x + r.x - 1, y0 = y + r.y - 1, x1 = x + r.x + r.w, y1 = y + r.y + r.h;
    for (int i = x0; i <= x1; ++i)
      if ((i - x0) % 6 < 3) out.Put(i, y0, ink), out.Put(i, y1, ink);
    for (int j = y0; j <= y1; ++j)
      if ((j - y0) % 6 < 3) out.Put(x0, j, ink), out.Put(x1, j, ink);
  }
}

}  // namespace

bool WriteContactSheet(const Art& art, const std::string& png_path, std::string& err) {
  // Full-size pictures four to a row, then the small pictures packed in rows.
  const int cell_w = 660, cell_h = 500;
  std::vector<const Picture*> big, small;
  for (const auto& p : art.pictures)
    if (!p.external) (p.canvas.w >= 600 ? big : small).push_back(&p);
  const int cols = std::clamp(int(big.size()), 1, 4);
  // Rounded up: five big pictures make four columns and two rows. With none, cols is still 1, so
  // the division is valid and gives 0 rows.
  const int big_rows = (int(big.size()) + cols - 1) / cols;
  // Lay out the small ones to know the height.
  const int width = std::max(cols * cell_w + 10, 700);
  int x = 10, y = big_rows * cell_h + 10, row_h = 0;
  std::vector<std::pair<int, int>> at;
  for (const Picture* p : small) {
    if (x + p->canvas.w + 10 > width) x = 10, y += row_h + 20, row_h = 0;
    at.push_back({x, y});
    x += p->canvas.w + 12;
    row_h = std::max(row_h, p->canvas.h);
  }
  Canvas out(width, y + row_h + 20, 20);
  for (size_t k = 0; k < big.size(); ++k) {
    const int px = 10 + int(k % cols) * cell_w, py = 10 + int(k / cols) * cell_h;
    Place(out, *big[k], px, py);
    std::string label;
    for (char ch : big[k]->name) label += char(std::toupper(uint8_t(ch)));
    out.Text(px, py + big[k]->canvas.h + 3, label, 15);
  }
  for (size_t k = 0; k < small.size(); ++k) {
    Place(out, *small[k], at[k].first, at[k].second);
    std::string label;
    for (char ch : small[k]->name) label += char(std::toupper(uint8_t(ch)));
    // The next picture starts 12 pixels after this one, so a label up to 10 pixels wider stays
    // clear of it. A longer label is left out.
    if (Canvas::TextWidth(label) <= small[k]->canvas.w + 10)
      out.Text(at[k].first, at[k].second + small[k]->canvas.h + 3, label, 15);
  }
  return WritePng(png_path, out, err);
}

}  // namespace artgen
