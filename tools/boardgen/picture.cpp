/*
 * Paints the board as arrays of palette indices, one byte per pixel, and writes them out as GIF
 * pictures and PNG previews that share one palette. PaintMap turns the pixel classes and owners
 * held in Regions into a full-size map, layer over layer. SmallBoard takes such a map without
 * names, darkens what is out of play for a player count, shrinks it and redraws the thin lines.
 * WritePictures and WritePreviews drive the work: both fetch the palette, place the labels, paint
 * one map with names and one without, and stop with false at the first failure. Colour numbers are
 * written straight into the painting code, so they must stay in step with kRamps and the fixed
 * colours.
 */
#include "picture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/gif.h"
#include "tinyfont.h"

namespace boardgen {
namespace {

// Row-major index into a kMapW-wide array. The cast comes before the product so that it is
// computed in size_t; x and y must already be inside the map, as nothing is checked here.
inline size_t Idx(int x, int y) { return size_t(y) * kMapW + x; }

// A run of palette indices, both ends included, that fades evenly from light at first to dark at
// last. A higher index within a ramp is therefore a darker colour, which Darken relies on.
struct Ramp {
  int first, last;
  Rgb light, dark;
};

// The eighteen ramps, light to dark.
const Ramp kRamps[18] = {
    {15, 31, {252, 252, 252}, {16, 16, 16}},     // greys
    {32, 47, {132, 84, 44}, {20, 10, 4}},        // dark browns: caption shadows, hill marks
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

// Rounds to the nearest multiple of four and limits the result to 0..252. For example 126.9 gives
// 128, and 255 gives 252 because 64 is clamped to 63 before the multiplication. A value that has
// been through it once comes out unchanged the second time.
uint8_t Six(double v) { return uint8_t(std::clamp(int(std::lround(v / 4.0)), 0, 63) * 4); }

// Small deterministic texture noise, 0..1.
int Noise(int x, int y, int salt) {
  // The hash depends on nothing but the position and the salt, so repeated runs paint identical
  // pictures. Its low three bits decide: one value in eight yields 1 and the other seven yield 0,
  // which gives sparse specks one palette step darker.
  uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(salt) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return int(h & 7) == 0 ? 1 : 0;
}

// Draws s centred on (cx, cy), clipped pixel by pixel, so text may hang over the edge of the
// picture. A negative halo means none, and then the first pass is skipped.
void PutText(std::vector<uint8_t>& px, int w, int h, const std::string& s, int cx, int cy, uint8_t ink,
             int halo = -1, const MapFont& font = kTinyFont) {
  const int tw = font.TextWidth(s);
  const int x0 = cx - tw / 2, y0 = cy - font.h / 2;
  // The halo of the whole string is laid down before any ink. Done letter by letter, the halo of
  // one letter would eat into the ink of the letter before it.
  for (int pass = (halo >= 0 ? 0 : 1); pass < 2; ++pass)
    for (size_t k = 0; k < s.size(); ++k) {
      const uint8_t* g = font.glyph(s[k]);
      // A character without a glyph draws nothing but still takes up its place, since the position
      // is computed from k.
      if (!g) continue;
      for (int r = 0; r < font.h; ++r)
        for (int c = 0; c < font.w; ++c) {
          // Bit font.w - 1 of a glyph row is its leftmost column; in a font five wide, column 0
          // tests bit 4 and column 4 tests bit 0.
          if (!(g[r] & (1 << (font.w - 1 - c)))) continue;
          const int x = x0 + int(k) * (font.w + 1) + c, y = y0 + r;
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


uint8_t Darken(uint8_t c);
std::vector<uint8_t> DarkenedMap(const std::vector<uint8_t>& map, const Table& table, const Regions& rg, int players);
std::vector<uint8_t> Shrink(const std::vector<uint8_t>& src, int sw, int sh, int dw, int dh);

}  // namespace

// Expects at least w * h entries in idx, laid out row by row without padding.
bool WritePalettedPng(const std::string& path, int w, int h, const std::vector<uint8_t>& idx,
              const std::array<Rgb, 256>& pal, std::string& err) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    err = "cannot write " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With libpng's default error handling a failing call jumps back to this point, so the calls
  // below are not checked one by one. The structures and the file are released here before false
  // is returned; whatever was already written stays on disk.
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

// Fills the table in layers: a neutral grey, the fixed colours 0 to 14, the ramps, then a grey
// scale from 240 up. The ramps join without gaps from 15 to 239, so the neutral grey shows only if
// a ramp is later shortened or removed.
std::array<Rgb, 256> GamePalette() {
  std::array<Rgb, 256> p{};
  for (auto& c : p) c = {128, 128, 128};
  // Fixed colours: 0 transparent black, then the interface and nation colours. 13 is the bronze of
  // boxes and buttons: black message text (5) and light gold captions (67) both read on it.
  const Rgb fixed[15] = {{0, 0, 0},       {24, 48, 168},   {32, 136, 48},   {24, 120, 128}, {72, 64, 56},
                         {12, 12, 12},    {140, 84, 32},   {196, 196, 188}, {96, 96, 96},   {120, 104, 220},
                         {148, 220, 72},  {64, 212, 224},  {220, 40, 36},   {164, 124, 76},  {252, 220, 40}};
  for (int k = 0; k < 15; ++k) p[k] = fixed[k];
  for (const Ramp& r : kRamps) {
    const int n = r.last - r.first;
    for (int k = 0; k <= n; ++k) {
      // t runs from 0 at the light end to 1 at the dark end. In the ramp 48 to 55, index 51 has t
      // = 3/7, so its red is 168 - 96 * 3/7, about 126.9, stored as 128.
      const double t = n ? double(k) / n : 0;
      p[r.first + k] = {Six(r.light.r + (r.dark.r - r.light.r) * t), Six(r.light.g + (r.dark.g - r.light.g) * t),
                        Six(r.light.b + (r.dark.b - r.light.b) * t)};
    }
  }
  for (int k = 240; k < 256; ++k) {
    // Dark to light, the opposite direction to the ramps: 240 gets 16, and 255 gets 241 rounded to
    // 240.
    const uint8_t v = Six(16 + (k - 240) * 15);
    p[k] = {v, v, v};
  }
  // Brings the fixed colours to multiples of four as well; ramp colours are already rounded and do
  // not change. WriteGif divides by four and loses nothing because of this.
  for (auto& c : p) c = {Six(c.r), Six(c.g), Six(c.b)};
  return p;
}

namespace {

// Pixels within reach of a river line.
std::vector<uint8_t> NearRiver(const Regions& rg, int reach) {
  // Works outwards from the river pixels, stamping a disc around each, so the result is a 0 or 1
  // mask with the same indexing as rg.river. The reach is a straight-line distance and a pixel
  // exactly at it is included.
  std::vector<uint8_t> near(rg.river.size(), 0);
  for (int y = 0; y < kMapH; ++y)
    for (int x = 0; x < kMapW; ++x) {
      if (!rg.river[Idx(x, y)]) continue;
      for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < kMapW && ny < kMapH && dx * dx + dy * dy <= reach * reach)
            near[Idx(nx, ny)] = 1;
        }
    }
  return near;
}

// A volcano: a small dark cone with a red glow at its top.
void PaintVolcano(std::vector<uint8_t>& px, int cx, int cy) {
  // Row dy is 2 * dy + 1 pixels wide, so the cone widens from one pixel at cy - 3 to thirteen at
  // cy + 3. The slopes and the bottom row take the darker 60, the body 58.
  for (int dy = 0; dy < 7; ++dy)
    for (int dx = -dy; dx <= dy; ++dx) {
      const int x = cx + dx, y = cy - 3 + dy;
      if (x < 0 || y < 0 || x >= kMapW || y >= kMapH) continue;
      px[Idx(x, y)] = uint8_t(std::abs(dx) == dy || dy == 6 ? 60 : 58);
    }
  for (int dx = -1; dx <= 1; ++dx) {
    const int x = cx + dx, y = cy - 4;
    if (x >= 0 && y >= 0) px[Idx(x, y)] = 36;
  }
}

// Each pair is handed to geo.proj.ToMap in this order, which turns it into a map position.
const double kVolcanoes[3][2] = {{14.43, 40.82}, {15.0, 37.75}, {25.40, 36.40}};

}  // namespace

// Later layers overwrite earlier ones: ground, then coast, borders and rivers, then hills, city
// squares, volcanoes and names. Moving a step changes what stays visible. Rows of the table are
// looked up by the label in rg, so row p must describe position p.
std::vector<uint8_t> PaintMap(const Geography& geo, const Table& table, const Regions& rg, const Board& board,
                              const std::vector<MapLabel>* labels) {
  std::vector<uint8_t> px(size_t(kMapW) * kMapH, 0);
  const auto near_river = NearRiver(rg, 7);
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
          // Gives territories of the same kind one of three shades by their number, so that
          // neighbours often differ. Position 7 has 35 % 3 = 2, so with a pop_limit of 2 it is
          // painted 115, or 116 on a noise speck.
          const int tone = (p * 5) % 3;
          // ai_flag wins over the population limit. This ramp has only eight steps, so the three
          // tones are halved to two, and with noise the index stays within 128 to 130.
          if (r.ai_flag || r.pop_limit <= 1) px[i] = uint8_t(128 + tone / 2 + n);
          else if (r.pop_limit == 2) px[i] = uint8_t(113 + tone + n);
          else px[i] = uint8_t(98 + tone + n);
          // Colours one pixel in four along diagonals, so the ground shows through as a hatch, and
          // only within the seven pixels of a river that near_river marks.
          if (r.flood_plain && near_river[i] && (x + y) % 4 == 0) px[i] = uint8_t(147 + n);
        }
      }
    }
  // Shallows along the shore, the coastline, territory borders and rivers.
  for (int y = 0; y < kMapH; ++y)
    for (int x = 0; x < kMapW; ++x) {
      const size_t i = Idx(x, y);
      bool coast = false, border = false;
      const int nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= kMapW || ny[k] >= kMapH) continue;
        const size_t j = Idx(nx[k], ny[k]);
        if (rg.land[j] != rg.land[i]) coast = true;
        else if (rg.land[i] && rg.land_owner[j] != rg.land_owner[i] && k % 2 == 0) border = true;
      }
      if (!rg.land[i]) {
        // Applies to lakes as well as the sea, since only the land mask is compared.
        if (coast) px[i] = 48 + 1;
        continue;
      }
      // The order sets the precedence: a pixel that is both coast and border is drawn as coast,
      // and a river gives way to both.
      if (coast) px[i] = 228;
      else if (border) px[i] = (x + y) % 3 == 0 ? uint8_t(137) : uint8_t(140);
      else if (rg.river[i]) px[i] = 225;
    }
  // Mountain ranges: rows of small hills along their lines, on land only.
  for (const auto& range : geo.ranges) {
    double carry = 0;
    for (size_t k = 0; k + 1 < range.pts.size(); ++k) {
      const PointF a = range.pts[k], b = range.pts[k + 1];
      const double len = std::hypot(b.x - a.x, b.y - a.y);
      // A segment of no length draws nothing, because t starts at zero or more; the divisions by
      // len below are therefore never reached with zero.
      for (double t = carry; t < len; t += 7.0) {
        // The last term sets hills two pixels lower in turn: t = 0 gives no shift, t = 7 gives
        // two, t = 14 none again.
        const int hx = int(a.x + (b.x - a.x) * t / len), hy = int(a.y + (b.y - a.y) * t / len) + ((int(t) / 7) % 2) * 2;
        for (int dx = -3; dx <= 3; ++dx) {
          const int x = hx + dx, y = hy - (3 - std::abs(dx));
          // Fills each column from the slope down to the foot, four pixels high in the middle and
          // one at dx = 3. The left side takes lower, lighter indices than the right, as if lit
          // from the left.
          for (int yy = y; yy <= hy; ++yy) {
            if (x < 0 || yy < 0 || x >= kMapW || yy >= kMapH) continue;
            const size_t i = Idx(x, yy);
            // Rivers are kept clear, but coast and border pixels count as land, so a hill can
            // cover them.
            if (!rg.land[i] || rg.river[i]) continue;
            px[i] = uint8_t(yy == y ? (dx <= 0 ? 57 : 60) : (dx < 0 ? 58 : 59));
          }
        }
      }
      carry = std::fmod(carry + len, 7.0);
    }
  }
  // City sites: a framed square where the city stands.
  for (const auto& r : table.rows) {
    if (r.kind != Kind::kLand || !r.city_site) continue;
    const auto& f = board.flags[r.pos];
    // The offsets lead from the stored city position to the centre of a 9 x 9 square, whose
    // outermost pixels become the dark frame.
    const int cx = f.city_x + 10, cy = f.city_y + 8;
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx) {
        const int x = cx + dx, y = cy + dy;
        if (x < 0 || y < 0 || x >= kMapW || y >= kMapH) continue;
        const bool edge = std::abs(dx) == 4 || std::abs(dy) == 4;
        px[Idx(x, y)] = uint8_t(edge ? 27 : 209);
      }
  }
  for (const auto& v : kVolcanoes) {
    const PointF m = geo.proj.ToMap(v[0], v[1]);
    // Raised by six, so the cone's bottom row lies three pixels above the projected point.
    PaintVolcano(px, int(m.x), int(m.y) - 6);
  }
  // Names come last so that no other layer covers them. A null pointer leaves them out, which is
  // what the scaled boards need.
  if (labels)
    for (const MapLabel& l : *labels)
      PutText(px, kMapW, kMapH, l.text, l.x, l.y, uint8_t(table.rows[l.pos].kind == Kind::kSea ? 208 : 27), -1,
              l.narrow ? kNarrowFont : kTinyFont);
  return px;
}

namespace {

// A ramp colour darker by two fifths of its ramp (three steps at the least), never beyond the
// ramp's end: land out of play on the small boards reads as out of play at their scale.
uint8_t Darken(uint8_t c) {
  // Colours outside the ramps come back unchanged. A 16-step ramp moves by 6 and an 8-step one by
  // 3, so border colour 140 becomes 143; grey 27 would reach 33 and is held at 31. Without that
  // limit a colour would slip into the next ramp, which starts light.
  for (const Ramp& r : kRamps)
    if (c >= r.first && c <= r.last) return uint8_t(std::min(c + std::max(3, (r.last - r.first + 1) * 2 / 5), r.last));
  return c;
}

// A second coast follows the territory it belongs to, not its own row. The player count is used
// directly as an index, and p must be a real position, so callers test for -1 first.
bool OutOfPlay(const Table& table, int p, int players) {
  const auto& r = table.rows[p].kind == Kind::kSecondCoast ? table.rows[table.rows[p].coast_of] : table.rows[p];
  return !r.in_play_by_players[players];
}

// The map with every position out of play at this player count darkened.
std::vector<uint8_t> DarkenedMap(const std::vector<uint8_t>& map, const Table& table, const Regions& rg, int players) {
  std::vector<uint8_t> out = map;
  for (size_t i = 0; i < out.size(); ++i) {
    // Goes by label, so a territory's coastal water darkens together with its land, while lakes
    // and unclaimed land, labelled -1, keep their colours.
    const int p = rg.label[i];
    if (p >= 0 && OutOfPlay(table, p, players)) out[i] = Darken(out[i]);
  }
  return out;
}

// Scales a picture down, each target pixel the commonest colour of its block.
std::vector<uint8_t> Shrink(const std::vector<uint8_t>& src, int sw, int sh, int dw, int dh) {
  std::vector<uint8_t> out(size_t(dw) * dh);
  std::array<int, 256> count{};
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x) {
      // Each block ends where the next begins, so rounding neither skips nor repeats source pixels
      // when scaling down. From 1716 to 154 columns, target 0 covers 0 to 10 and target 6 covers
      // 66 to 77. The max keeps a block at least one pixel wide.
      const int x0 = x * sw / dw, x1 = std::max(x0 + 1, (x + 1) * sw / dw);
      const int y0 = y * sh / dh, y1 = std::max(y0 + 1, (y + 1) * sh / dh);
      count.fill(0);
      int best = src[size_t(y0) * sw + x0];
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) {
          const int c = src[size_t(yy) * sw + xx];
          if (++count[c] > count[best]) best = c;
        }
      out[size_t(y) * dw + x] = uint8_t(best);
    }
  return out;
}

// A player count's board scaled down to w x h: the map without its names (they would be noise at
// this scale), out-of-play land darkened, and the coastline and the borders drawn again a pixel
// wide where the scaling would break them up.
std::vector<uint8_t> SmallBoard(const std::vector<uint8_t>& ground, const Table& table, const Regions& rg, int players,
                                int w, int h) {
  auto out = Shrink(DarkenedMap(ground, table, rg, players), kMapW, kMapH, w, h);
  // Maps a small pixel to the map pixel at the middle of its block: at width 154, x = 0 gives 1716
  // / 308 = 5, the centre of columns 0 to 10.
  auto sample = [&](int x, int y) {
    return Idx(std::min((2 * x + 1) * kMapW / (2 * w), kMapW - 1), std::min((2 * y + 1) * kMapH / (2 * h), kMapH - 1));
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = sample(x, y);
      if (!rg.land[i]) continue;
      bool coast = false, border = false;
      // Neighbours are taken in the small picture and each is sampled back to the map, so a line
      // comes out one small pixel wide whatever the scale.
      const int nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
        const size_t j = sample(nx[k], ny[k]);
        if (!rg.land[j]) coast = true;
        else if (k % 2 == 0 && rg.land_owner[j] != rg.land_owner[i]) border = true;
      }
      if (!coast && !border) continue;
      uint8_t c = coast ? 228 : 140;
      // The lines are drawn after the darkening and shrinking, so they have to be darkened here on
      // their own.
      if (rg.label[i] >= 0 && OutOfPlay(table, rg.label[i], players)) c = Darken(c);
      out[size_t(y) * w + x] = c;
    }
  return out;
}

bool WriteGif(const std::string& path, const std::vector<uint8_t>& px, int w, int h, const std::array<Rgb, 256>& pal,
              std::string& err) {
  uint8_t six[768];
  for (int k = 0; k < 256; ++k) {
    // Brings the components down to the 0..63 range of a six-bit palette; 252 becomes 63.
    six[3 * k] = uint8_t(pal[k].r / 4);
    six[3 * k + 1] = uint8_t(pal[k].g / 4);
    six[3 * k + 2] = uint8_t(pal[k].b / 4);
  }
  const auto bytes = plat::EncodeGif(px.data(), w, h, six);
  // An empty result is taken as the encoder's sign of failure.
  if (bytes.empty()) {
    err = "cannot encode " + path;
    return false;
  }
  return WriteFile(path, bytes, err);
}

}  // namespace

// Files are written one after another, so a failure leaves the earlier ones in the directory. The
// labels are placed once and serve both the text file and the big map, which keeps the two in
// agreement.
bool WritePictures(const Geography& geo, const Table& table, const Regions& rg, const Board& board,
                   const std::string& out_dir, std::string& err) {
  const auto pal = GamePalette();
  // The palette file: a small picture of every colour, carrying the palette.
  std::vector<uint8_t> swatch(256 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 256; ++x) swatch[size_t(y) * 256 + x] = uint8_t(x);
  if (!WriteGif(out_dir + "/pal.pal", swatch, 256, 16, pal, err)) return false;
  std::vector<MapLabel> labels;
  if (!PlaceLabels(table, rg, board, labels, err)) return false;
  const std::string text = LabelFileText(labels);
  if (!WriteFile(out_dir + "/maplabel.txt", std::vector<uint8_t>(text.begin(), text.end()), err)) return false;
  const auto map = PaintMap(geo, table, rg, board, &labels);
  if (!WriteGif(out_dir + "/map&pal.gif", map, kMapW, kMapH, pal, err)) return false;
  const auto ground = PaintMap(geo, table, rg, board, nullptr);
  // Mini-maps of each player count's board, at the places the game cuts them from.
  const int mini_at[9][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {161, 0}, {0, 57}, {161, 57}, {0, 117}, {0, 117}};
  const int mw = 315, mh = 168;
  std::vector<uint8_t> mini(size_t(mw) * mh, 0);
  for (int players = 3; players <= 8; ++players) {
    const auto small = SmallBoard(ground, table, rg, players, 154, 51);
    for (int y = 0; y < 51; ++y)
      for (int x = 0; x < 154; ++x)
        mini[size_t(mini_at[players][1] + y) * mw + mini_at[players][0] + x] = small[size_t(y) * 154 + x];
  }
  if (!WriteGif(out_dir + "/minimap.gif", mini, mw, mh, pal, err)) return false;
  // Overview pictures, scaled as the overview positions are (x * 624 / 1716, y * 319 / 568).
  const std::pair<int, const char*> zooms[] = {{3, "zoom3.gif"}, {4, "zoom4.gif"}, {5, "zoom5.gif"},
                                               {6, "zoom6.gif"}, {8, "zoom78.gif"}};
  for (auto [players, name] : zooms) {
    const auto small = SmallBoard(ground, table, rg, players, 624, 319);
    if (!WriteGif(out_dir + "/" + name, small, 624, 319, pal, err)) return false;
  }
  return true;
}

bool WritePreviews(const Geography& geo, const Table& table, const Regions& rg, const Board& board,
                   const std::string& dir, std::string& err) {
  const auto pal = GamePalette();
  std::vector<MapLabel> labels;
  if (!PlaceLabels(table, rg, board, labels, err)) return false;
  const auto map = PaintMap(geo, table, rg, board, &labels);
  const auto ground = PaintMap(geo, table, rg, board, nullptr);
  if (!WritePalettedPng(dir + "/map.png", kMapW, kMapH, map, pal, err)) return false;
  // The map with the room of the pieces outlined in red and the names' boxes in yellow, and with
  // QV_BOARD_CROP=x,y,w,h that part of it (and of the map) at double size.
  auto pieces = map;
  auto outline = [&](const MapRect& q, uint8_t c) {
    // x1 and y1 belong to the rectangle. Each side is clipped separately, so a box partly off the
    // map still shows the sides that lie on it.
    for (int x = std::max(q.x0, 0); x <= std::min(q.x1, kMapW - 1); ++x)
      for (int y : {q.y0, q.y1})
        if (y >= 0 && y < kMapH) pieces[Idx(x, y)] = c;
    for (int y = std::max(q.y0, 0); y <= std::min(q.y1, kMapH - 1); ++y)
      for (int x : {q.x0, q.x1})
        if (x >= 0 && x < kMapW) pieces[Idx(x, y)] = c;
  };
  for (const auto& r : table.rows)
    for (const MapRect& q : PieceRoom(board.flags[r.pos], r.kind == Kind::kLand)) outline(q, 12);
  for (const MapLabel& l : labels) outline(l.box, 14);
  if (!WritePalettedPng(dir + "/pieces.png", kMapW, kMapH, pieces, pal, err)) return false;
  if (const char* crop = std::getenv("QV_BOARD_CROP")) {
    int cx = 0, cy = 0, cw = 400, ch = 250;
    // Numbers that cannot be read leave their defaults in place, so "100,50" crops 400 x 250 from
    // there.
    std::sscanf(crop, "%d,%d,%d,%d", &cx, &cy, &cw, &ch);
    cx = std::clamp(cx, 0, kMapW - 1);
    cy = std::clamp(cy, 0, kMapH - 1);
    // Must follow the clamping of cx: only then is kMapW - cx at least 1 and the range valid. With
    // cx = 1700 the width is cut to 16.
    cw = std::clamp(cw, 1, kMapW - cx);
    ch = std::clamp(ch, 1, kMapH - cy);
    std::vector<uint8_t> part(size_t(cw) * ch * 4);
    for (int y = 0; y < ch * 2; ++y)
      for (int x = 0; x < cw * 2; ++x) part[size_t(y) * cw * 2 + x] = map[Idx(cx + x / 2, cy + y / 2)];
    if (!WritePalettedPng(dir + "/crop.png", cw * 2, ch * 2, part, pal, err)) return false;
    for (int y = 0; y < ch * 2; ++y)
      for (int x = 0; x < cw * 2; ++x) part[size_t(y) * cw * 2 + x] = pieces[Idx(cx + x / 2, cy + y / 2)];
    if (!WritePalettedPng(dir + "/crop_pieces.png", cw * 2, ch * 2, part, pal, err)) return false;
  }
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
    // A second number at the ship position, for coastal positions other than seas, in yellow with
    // a blue halo to tell it from the token's number.
    if (board.coastal[r.pos] && r.kind != Kind::kSea)
      PutText(px, kMapW, kMapH, std::to_string(r.pos), f.ship_x + 14, f.ship_y + 9, 14, 1);
  }
  if (!WritePalettedPng(dir + "/shapes.png", kMapW, kMapH, px, pal, err)) return false;
  // The overview of a five-player board, out-of-play land darkened.
  const auto zoom = SmallBoard(ground, table, rg, 5, 624, 319);
  if (!WritePalettedPng(dir + "/zoom5.png", 624, 319, zoom, pal, err)) return false;
  // The mini-maps of all player counts, one under the other.
  std::vector<uint8_t> minis(size_t(154) * 51 * 6);
  for (int players = 3; players <= 8; ++players) {
    const auto small = SmallBoard(ground, table, rg, players, 154, 51);
    // Each board is as wide as the sheet, so it can be copied as one block; three players go to
    // the top and eight to the bottom.
    std::copy(small.begin(), small.end(), minis.begin() + ptrdiff_t(small.size()) * (players - 3));
  }
  return WritePalettedPng(dir + "/minimaps.png", 154, 51 * 6, minis, pal, err);
}

}  // namespace boardgen
