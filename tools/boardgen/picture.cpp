#include "picture.h"

#include <png.h>

#include <cmath>
#include <cstdio>

#include "tinyfont.h"

namespace boardgen {
namespace {

inline size_t Idx(int x, int y) { return size_t(y) * kMapW + x; }

struct Ramp {
  int first, last;
  Rgb light, dark;
};

// The eighteen ramps, light to dark.
const Ramp kRamps[18] = {
    {15, 31, {252, 252, 252}, {16, 16, 16}},     // greys
    {32, 47, {252, 200, 188}, {96, 12, 12}},     // reds
    {48, 55, {168, 208, 236}, {72, 120, 168}},   // shallow water
    {56, 63, {236, 200, 148}, {108, 64, 28}},    // tan to brown
    {64, 79, {252, 244, 168}, {140, 100, 0}},    // yellows and golds
    {80, 87, {100, 152, 200}, {24, 52, 100}},    // open sea
    {88, 95, {140, 188, 224}, {52, 96, 148}},    // coastal water
    {96, 111, {208, 228, 164}, {40, 76, 28}},    // green lowland
    {112, 127, {228, 220, 168}, {104, 92, 48}},  // dry land
    {128, 135, {244, 228, 180}, {168, 136, 84}}, // desert sand
    {136, 143, {196, 180, 156}, {92, 76, 60}},   // unclaimed land, mountains
    {144, 159, {176, 228, 176}, {0, 84, 40}},    // greens
    {160, 175, {188, 240, 224}, {0, 100, 96}},   // teals
    {176, 191, {232, 196, 240}, {76, 20, 100}},  // purples
    {192, 207, {196, 216, 252}, {20, 36, 120}},  // blues
    {208, 223, {252, 244, 224}, {148, 120, 80}}, // parchment
    {224, 231, {96, 148, 212}, {20, 44, 100}},   // river ink
    {232, 239, {252, 200, 140}, {140, 60, 0}},   // oranges
};

uint8_t Six(double v) { return uint8_t(std::clamp(int(std::lround(v / 4.0)), 0, 63) * 4); }

// Small deterministic texture noise, 0..1.
int Noise(int x, int y, int salt) {
  uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(salt) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return int(h & 7) == 0 ? 1 : 0;
}

void PutText(std::vector<uint8_t>& px, int w, int h, const std::string& s, int cx, int cy, uint8_t ink,
             int halo = -1) {
  const int tw = int(s.size()) * (kTinyW + 1) - 1;
  const int x0 = cx - tw / 2, y0 = cy - kTinyH / 2;
  for (int pass = (halo >= 0 ? 0 : 1); pass < 2; ++pass)
    for (size_t k = 0; k < s.size(); ++k) {
      const uint8_t* g = TinyGlyph(s[k]);
      if (!g) continue;
      for (int r = 0; r < kTinyH; ++r)
        for (int c = 0; c < kTinyW; ++c) {
          if (!(g[r] & (16 >> c))) continue;
          const int x = x0 + int(k) * (kTinyW + 1) + c, y = y0 + r;
          if (pass == 0) {
            for (int dy = -1; dy <= 1; ++dy)
              for (int dx = -1; dx <= 1; ++dx) {
                const int hx = x + dx, hy = y + dy;
                if (hx >= 0 && hy >= 0 && hx < w && hy < h) px[size_t(hy) * w + hx] = uint8_t(halo);
              }
          } else if (x >= 0 && y >= 0 && x < w && y < h) {
            px[size_t(y) * w + x] = ink;
          }
        }
    }
}

bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& idx,
              const std::array<Rgb, 256>& pal, std::string& err) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    err = "cannot write " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    err = "libpng failed on " + path;
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  for (int k = 0; k < 256; ++k) colours[k] = {pal[k].r, pal[k].g, pal[k].b};
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(&idx[size_t(y) * w]));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return true;
}

}  // namespace

std::array<Rgb, 256> GamePalette() {
  std::array<Rgb, 256> p{};
  for (auto& c : p) c = {128, 128, 128};
  // Fixed colours: 0 transparent black, then the interface and nation colours.
  const Rgb fixed[15] = {{0, 0, 0},       {24, 48, 168},   {32, 136, 48},   {24, 120, 128}, {72, 64, 56},
                         {12, 12, 12},    {140, 84, 32},   {196, 196, 188}, {96, 96, 96},   {120, 104, 220},
                         {148, 220, 72},  {64, 212, 224},  {220, 40, 36},   {232, 224, 208}, {252, 220, 40}};
  for (int k = 0; k < 15; ++k) p[k] = fixed[k];
  for (const Ramp& r : kRamps) {
    const int n = r.last - r.first;
    for (int k = 0; k <= n; ++k) {
      const double t = n ? double(k) / n : 0;
      p[r.first + k] = {Six(r.light.r + (r.dark.r - r.light.r) * t), Six(r.light.g + (r.dark.g - r.light.g) * t),
                        Six(r.light.b + (r.dark.b - r.light.b) * t)};
    }
  }
  for (int k = 240; k < 256; ++k) {
    const uint8_t v = Six(16 + (k - 240) * 15);
    p[k] = {v, v, v};
  }
  for (auto& c : p) c = {Six(c.r), Six(c.g), Six(c.b)};
  return p;
}

std::vector<uint8_t> PaintMap(const Geography& geo, const Table& table, const Regions& rg, const Board& board) {
  std::vector<uint8_t> px(size_t(kMapW) * kMapH, 0);
  for (int y = 0; y < kMapH; ++y)
    for (int x = 0; x < kMapW; ++x) {
      const size_t i = Idx(x, y);
      const int p = rg.label[i];
      const int n = Noise(x, y, 1);
      switch (rg.kind[i]) {
        case kPixOpenSea: px[i] = uint8_t(81 + n); break;
        case kPixCoastal: px[i] = uint8_t(89 + n); break;
        case kPixLake: px[i] = uint8_t(89 + n); break;
        default: {
          if (p < 0) {
            px[i] = uint8_t(137 + n);
            break;
          }
          const TerritoryRow& r = table.rows[p];
          const int tone = (p * 5) % 3;
          if (r.ai_flag || r.pop_limit <= 1) px[i] = uint8_t(128 + tone / 2 + n);
          else if (r.pop_limit == 2) px[i] = uint8_t(113 + tone + n);
          else px[i] = uint8_t(98 + tone + n);
          if (r.flood_plain && rg.river[i] == 0 && ((x + y) % 5 == 0)) px[i] = uint8_t(100 + tone);
        }
      }
    }
  // Coastline, territory borders, rivers.
  std::vector<uint8_t> base = px;
  for (int y = 0; y < kMapH; ++y)
    for (int x = 0; x < kMapW; ++x) {
      const size_t i = Idx(x, y);
      if (!rg.land[i]) continue;
      bool coast = false, border = false;
      const int nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= kMapW || ny[k] >= kMapH) continue;
        const size_t j = Idx(nx[k], ny[k]);
        if (!rg.land[j]) coast = true;
        else if (rg.land_owner[j] != rg.land_owner[i] && k % 2 == 0) border = true;
      }
      if (coast) px[i] = 228;
      else if (border) px[i] = 139;
      else if (rg.river[i]) px[i] = 225;
    }
  // Drawn marks: city sites and names.
  for (const auto& r : table.rows) {
    if (r.kind != Kind::kLand) continue;
    const auto& f = board.flags[r.pos];
    if (r.city_site) {
      const int cx = f.city_x + 10, cy = f.city_y + 8;
      for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
          const int x = cx + dx, y = cy + dy;
          if (x < 0 || y < 0 || x >= kMapW || y >= kMapH) continue;
          const bool edge = std::abs(dx) == 4 || std::abs(dy) == 4;
          px[Idx(x, y)] = uint8_t(edge ? 27 : 209);
        }
    }
  }
  for (const auto& r : table.rows) {
    if (r.kind == Kind::kSecondCoast) continue;
    const auto& f = board.flags[r.pos];
    const int cx = f.token_x + 9, cy = f.token_y + 9 + (r.kind == Kind::kSea ? 0 : 15);
    PutText(px, kMapW, kMapH, r.name, cx, cy, uint8_t(r.kind == Kind::kSea ? 208 : 27),
            r.kind == Kind::kSea ? -1 : -1);
  }
  (void)geo;
  (void)base;
  return px;
}

bool WritePictures(const Geography&, const Table&, const Regions&, const Board&, const std::string&, std::string&) {
  return true;
}

bool WritePreviews(const Geography& geo, const Table& table, const Regions& rg, const Board& board,
                   const std::string& dir, std::string& err) {
  const auto pal = GamePalette();
  const auto map = PaintMap(geo, table, rg, board);
  if (!WritePng(dir + "/map.png", kMapW, kMapH, map, pal, err)) return false;
  // Shapes: each position in its own colour, numbers at the token positions.
  std::vector<uint8_t> px(size_t(kMapW) * kMapH, 0);
  static const uint8_t kFill[] = {18, 34, 50, 58, 66, 98, 114, 130, 146, 162, 178, 194, 210, 226, 234, 40, 70, 150};
  for (size_t i = 0; i < px.size(); ++i) {
    const int p = rg.label[i];
    if (p < 0) px[i] = rg.land[i] ? 140 : 86;
    else if (table.rows[p].kind == Kind::kSea) px[i] = uint8_t(82 + (p % 3));
    else if (table.rows[p].kind == Kind::kSecondCoast) px[i] = 12;
    else px[i] = kFill[(p * 7) % 18];
  }
  for (const auto& r : table.rows) {
    const auto& f = board.flags[r.pos];
    PutText(px, kMapW, kMapH, std::to_string(r.pos), f.token_x + 9, f.token_y + 9, 15, 5);
    if (board.coastal[r.pos] && r.kind != Kind::kSea)
      PutText(px, kMapW, kMapH, std::to_string(r.pos), f.ship_x + 14, f.ship_y + 9, 14, 1);
  }
  return WritePng(dir + "/shapes.png", kMapW, kMapH, px, pal, err);
}

}  // namespace boardgen
