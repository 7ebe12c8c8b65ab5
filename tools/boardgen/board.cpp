/*
 * Turns the labelled pixel map and the territory table into the finished board. BuildBoard first
 * measures the box of each position, then counts contacts between neighbouring pixels to get the
 * adjacency lists, then stores shapes and outlines, and last places the markers and packs the
 * flags. The boxes limit all later scans, so they must be complete before anything else runs.
 * Markers are placed by Deepest, which relies on the distance map made by Inside. Positions index
 * both the board's arrays and table.rows, so the table must be in position order.
 */
#include "board.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <cstdio>

namespace boardgen {
namespace {

inline size_t Idx(int x, int y) { return size_t(y) * kMapW + x; }

// Inclusive bounds. A new box is inside out, so the first Add sets all four sides: after Add(5, 7)
// both x0 and x1 are 5. Until then Empty is true and loops from x0 to x1 do not run.
struct Box {
  int x0 = kMapW, y0 = kMapH, x1 = -1, y1 = -1;
  void Add(int x, int y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  bool Empty() const { return x1 < x0; }
};

// Chamfer distance (3-4) inside the pixels where in() holds, over a box.
template <class In>
std::vector<int> Inside(const Box& b, In in) {
  // The margin stays 0 and acts as the outside, so pixels on the box's edge get a small distance
  // and the passes can read all neighbours without range checks.
  const int w = b.x1 - b.x0 + 3, h = b.y1 - b.y0 + 3;  // one pixel of margin
  std::vector<int> d(size_t(w) * h, 0);
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x)
      if (in(b.x0 + x - 1, b.y0 + y - 1)) d[size_t(y) * w + x] = 1 << 20;
  // This pass carries distances from the left and from above, the next one from the right and from
  // below; both are needed. Across a tall strip five pixels wide, far from its ends, the first
  // gives 3, 6, 9, 12, 15 and the second corrects this to 3, 6, 9, 6, 3.
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) {
      int& v = d[size_t(y) * w + x];
      if (!v) continue;
      v = std::min({v, d[size_t(y) * w + x - 1] + 3, d[size_t(y - 1) * w + x] + 3, d[size_t(y - 1) * w + x - 1] + 4,
                    d[size_t(y - 1) * w + x + 1] + 4});
    }
  for (int y = h - 2; y >= 1; --y)
    for (int x = w - 2; x >= 1; --x) {
      int& v = d[size_t(y) * w + x];
      if (!v) continue;
      v = std::min({v, d[size_t(y) * w + x + 1] + 3, d[size_t(y + 1) * w + x] + 3, d[size_t(y + 1) * w + x + 1] + 4,
                    d[size_t(y + 1) * w + x - 1] + 4});
    }
  return d;
}

struct Spot {
  int x = -1, y = -1;
};

// The pixel of the set that is deepest inside it, after a penalty that
// keeps it away from points already used.
template <class In>
Spot Deepest(const Box& b, In in, const std::vector<Spot>& avoid, int avoid_radius) {
  // The result is (-1, -1) for an empty box, and also when no pixel of the box belongs to the set.
  if (b.Empty()) return {};
  const auto d = Inside(b, in);
  const int w = b.x1 - b.x0 + 3;
  Spot best;
  double best_score = -1;
  for (int y = b.y0; y <= b.y1; ++y)
    for (int x = b.x0; x <= b.x1; ++x) {
      const int v = d[size_t(y - b.y0 + 1) * w + (x - b.x0 + 1)];
      if (!v) continue;
      // A straight step costs 3, so this is the depth in pixels.
      double score = v / 3.0;
      // Near a used point the score is capped, not forbidden, so a small territory still gets a
      // spot. With a radius of 20, a pixel 10 away scores at most 1.5.
      for (Spot a : avoid) {
        const double dist = std::hypot(double(x - a.x), double(y - a.y));
        if (dist < avoid_radius) score = std::min(score, dist / avoid_radius * 3.0);
      }
      // Prefer the middle of the map frame's safe area near edges.
      if (x < 12 || y < 12 || x > kMapW - 30 || y > kMapH - 22) score *= 0.2;
      // Starting from -1 lets even a score of 0 win when nothing better exists. On a tie the first
      // pixel in reading order stays.
      if (score > best_score) {
        best_score = score;
        best = {x, y};
      }
    }
  return best;
}

int16_t Clamp16(int v, int lo, int hi) { return int16_t(std::clamp(v, lo, hi)); }

}  // namespace

bool BuildBoard(const Table& table, const BoardExtras& extras, const Regions& rg, Board& board, std::string& err) {
  // Which positions are coastal: land territories with coastal water, and every second coast.
  std::array<Box, 160> land_box, zone_box, shape_box;
  for (int y = 0; y < kMapH; ++y)
    for (int x = 0; x < kMapW; ++x) {
      const size_t i = Idx(x, y);
      const int p = rg.label[i];
      if (p < 0) continue;
      shape_box[p].Add(x, y);
      if (rg.kind[i] == kPixLand) land_box[p].Add(x, y);
      if (rg.kind[i] == kPixCoastal) zone_box[p].Add(x, y);
    }
  for (const auto& r : table.rows) {
    if (shape_box[r.pos].Empty()) {
      std::fprintf(stderr, "warning: position %d %s covers no pixel of the map\n", r.pos, r.name.c_str());
      // A box of one pixel that does not belong to the position: later scans run over it, find
      // nothing and leave one empty row.
      shape_box[r.pos] = Box{0, 0, 0, 0};
    }
    board.coastal[r.pos] = r.kind != Kind::kSea && !zone_box[r.pos].Empty();
    if (r.kind == Kind::kLand && land_box[r.pos].Empty()) {
      std::fprintf(stderr, "warning: territory %d %s has no land\n", r.pos, r.name.c_str());
      land_box[r.pos] = Box{0, 0, 0, 0};
    }
  }

  // Contacts between pixels of different positions, by kind.
  std::map<std::pair<int, int>, int> land_touch, coast_touch, sea_touch;
  auto is_open = [&](int p) { return table.rows[p].kind == Kind::kSea; };
  for (int y = 0; y < kMapH; ++y)
    for (int x = 0; x < kMapW; ++x) {
      const size_t i = Idx(x, y);
      const int a = rg.label[i];
      if (a < 0) continue;
      // Looking just right and down meets each pair of touching pixels once.
      for (int k = 0; k < 2; ++k) {
        const int nx = x + (k == 0), ny = y + (k == 1);
        if (nx >= kMapW || ny >= kMapH) continue;
        const size_t j = Idx(nx, ny);
        const int b = rg.label[j];
        if (b < 0 || b == a) continue;
        // The smaller position comes first, so contacts seen from either side are counted under
        // one key.
        const auto key = std::minmax(a, b);
        const bool la = rg.kind[i] == kPixLand, lb = rg.kind[j] == kPixLand;
        const bool za = rg.kind[i] == kPixCoastal, zb = rg.kind[j] == kPixCoastal;
        // Land touching water counts for nothing. The last case takes open sea against open sea or
        // against coastal water.
        if (la && lb) ++land_touch[key];
        else if (za && zb) ++coast_touch[key];
        else if ((za || is_open(a)) && (zb || is_open(b)) && !la && !lb) ++sea_touch[key];
      }
    }
  std::set<std::pair<int, int>> land_links, coast_links, sea_links;
  // A single pair of touching pixels is not taken as a border; it takes two.
  for (auto [k, n] : land_touch)
    if (n >= 2) land_links.insert(k);
  for (auto [k, n] : coast_touch)
    if (n >= 2) coast_links.insert(k);
  for (auto [k, n] : sea_touch)
    if (n >= 2) sea_links.insert(k);
  // Corrections from the extras come after the count, so they override the map. Removal runs after
  // adding and wins if a link is in both lists.
  for (const Link& l : extras.land_add) land_links.insert(std::minmax(l.a, l.b));
  for (const Link& l : extras.land_remove) land_links.erase(std::minmax(l.a, l.b));
  for (const Link& l : extras.coast_add) coast_links.insert(std::minmax(l.a, l.b));
  for (const Link& l : extras.coast_remove) coast_links.erase(std::minmax(l.a, l.b));

  board.land.assign(160, {});
  board.coast.assign(160, {});
  board.sea.assign(160, {});
  for (auto [a, b] : land_links) {
    board.land[a].push_back(int16_t(b));
    board.land[b].push_back(int16_t(a));
  }
  // A coastal link also serves sea movement, so corrections to the coast links reach the sea lists
  // too.
  for (auto [a, b] : coast_links) {
    board.coast[a].push_back(int16_t(b));
    board.coast[b].push_back(int16_t(a));
    board.sea[a].push_back(int16_t(b));
    board.sea[b].push_back(int16_t(a));
  }
  for (auto [a, b] : sea_links) {
    // a coast beside an open sea: the sea reaches the coast on a last point,
    // the coast enters the sea only with a sea step.
    if (is_open(a) != is_open(b)) {
      // If a is coast 12 and b is open sea 150, coast[150] gains 12 but coast[12] does not gain
      // 150; the sea lists below get both directions.
      const int s = is_open(a) ? a : b, c = is_open(a) ? b : a;
      board.coast[s].push_back(int16_t(c));
    }
    board.sea[a].push_back(int16_t(b));
    board.sea[b].push_back(int16_t(a));
  }
  for (auto* lists : {&board.land, &board.coast, &board.sea})
    for (auto& l : *lists) {
      std::sort(l.begin(), l.end());
      l.erase(std::unique(l.begin(), l.end()), l.end());
    }

  // Shapes and outlines.
  board.shapes.assign(160, Shape{});
  for (int p = 0; p < 160; ++p) {
    const Box& b = shape_box[p];
    Shape& s = board.shapes[p];
    s.first_row = b.y0;
    s.last_row = b.y1;
    // Each row is a list of inclusive runs: pixels 4, 5, 6 and 9 become (4, 6) and (9, 9). Rows
    // without pixels are kept, so row y is found at y - first_row.
    for (int y = b.y0; y <= b.y1; ++y) {
      auto& row = s.rows.emplace_back();
      for (int x = b.x0; x <= b.x1; ++x) {
        if (rg.label[Idx(x, y)] != p) continue;
        if (!row.empty() && row.back().second == x - 1) row.back().second = int16_t(x);
        else row.push_back({int16_t(x), int16_t(x)});
      }
    }
  }
  board.outlines.assign(157, Outline{});
  for (int p = 0; p < 157; ++p) {
    // An open sea is outlined as a whole, other positions around their land alone.
    const bool sea = is_open(p);
    auto mine = [&](int x, int y) {
      // Beyond the map counts as foreign, so a shape cut off by the map's edge is outlined along
      // it.
      if (x < 0 || y < 0 || x >= kMapW || y >= kMapH) return false;
      const size_t i = Idx(x, y);
      return rg.label[i] == p && (sea || rg.kind[i] == kPixLand);
    };
    const Box& b = sea ? shape_box[p] : land_box[p];
    Outline& ol = board.outlines[p];
    ol.first_row = b.y0;
    for (int y = b.y0; y <= b.y1; ++y) {
      auto& row = ol.rows.emplace_back();
      for (int x = b.x0; x <= b.x1; ++x)
        if (mine(x, y) && !(mine(x - 1, y) && mine(x + 1, y) && mine(x, y - 1) && mine(x, y + 1)))
          row.push_back(int16_t(x));
    }
  }

  // Drawing positions and flags.
  for (const auto& r : table.rows) {
    const int p = r.pos;
    TerrFlagRecord& f = board.flags[p];
    f = TerrFlagRecord{};
    const bool sea = r.kind == Kind::kSea;
    const bool second = r.kind == Kind::kSecondCoast;
    // Bit 1 marks a coast and the upper four bits hold the start nation: a coastal start of nation
    // 3 gives 0x32.
    f.terrain = uint8_t((board.coastal[p] ? 0x02 : 0) | (r.start_nation << 4));
    // The limit sits in bits 3 to 5 and is cut to 7 to fit. A limit of 4 with a city site and no
    // flood plain gives 0x60.
    f.site = uint8_t((std::min(r.pop_limit, 7) << 3) | (r.city_site ? 0x40 : 0) | (r.flood_plain ? 0x80 : 0));
    f.map_flags = r.ai_flag ? 1 : 0;
    auto land_in = [&](int x, int y) { return rg.label[Idx(x, y)] == p && rg.kind[Idx(x, y)] == kPixLand; };
    auto zone_in = [&](int x, int y) { return rg.label[Idx(x, y)] == p && rg.kind[Idx(x, y)] == kPixCoastal; };
    auto any_in = [&](int x, int y) { return rg.label[Idx(x, y)] == p; };
    Spot token = sea || second ? Deepest(shape_box[p], any_in, {}, 1) : Deepest(land_box[p], land_in, {}, 1);
    Spot ship = board.coastal[p] ? Deepest(zone_box[p], zone_in, {}, 1) : sea ? token : token;
    // In open sea both markers share the same water, so the ship is pushed away from the token
    // found above.
    if (sea) ship = Deepest(shape_box[p], any_in, {token}, 40);
    // Spots are centres, while the record holds top left corners: half the marker's size is taken
    // off and the result is kept on the map. A token centred at x = 5 gets 0, not -4.
    f.token_x = Clamp16(token.x - 9, 0, kMapW - 18);
    f.token_y = Clamp16(token.y - 9, 0, kMapH - 18);
    f.ship_x = Clamp16(ship.x - 14, 0, kMapW - 28);
    f.ship_y = Clamp16(ship.y - 9, 0, kMapH - 18);
    if (sea || second) {
      f.city_x = f.city_y = f.limit_x = f.limit_y = kNoMarker;
    } else {
      // The order matters: the city keeps away from the token, and the limit from both.
      const Spot city = Deepest(land_box[p], land_in, {token}, 20);
      const Spot limit = Deepest(land_box[p], land_in, {token, city}, 16);
      f.city_x = Clamp16(city.x - 10, 0, kMapW - 20);
      f.city_y = Clamp16(city.y - 8, 0, kMapH - 16);
      f.limit_x = Clamp16(limit.x - 6, 0, kMapW - 12);
      f.limit_y = Clamp16(limit.y - 6, 0, kMapH - 12);
    }
    const int cx = f.token_x + 9, cy = f.token_y + 9;
    // Picks the scroll column whose centre, 312 + 78 * column, is nearest to the token. For cx =
    // 700 that is 388 / 78, rounded to 5.
    f.view_col = int8_t(std::clamp(int(std::lround((cx - 312) / 78.0)), 0, 14));
    int best_row = 0;
    // Row origins are unevenly spaced, so all eight are tried. For cy = 250 the centres 230 and
    // 265 are 20 and 15 away, which gives row 3; a tie keeps the lower row.
    for (int row = 1; row < 8; ++row)
      if (std::abs(RowOriginY(row) + 159 - cy) < std::abs(RowOriginY(best_row) + 159 - cy)) best_row = row;
    f.view_row = int8_t(best_row);
    // A second coast takes these bytes from the territory it belongs to, so both are in play
    // together.
    const auto vb = VariantBytes(r.kind == Kind::kSecondCoast ? table.rows[r.coast_of] : r);
    std::copy(vb.begin(), vb.end(), f.in_play);
  }
  return true;
}

}  // namespace boardgen
