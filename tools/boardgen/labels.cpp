#include "labels.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <cstdio>

#include "tinyfont.h"

namespace boardgen {
namespace {

// The room the game's pieces take from their flag positions: a token stack with the frame of a
// selected stack, a ship, a city, a population-limit marker.
constexpr int kTokenRoom = 20, kShipRoomW = 28, kShipRoomH = 18, kCityRoom = 15, kLimitRoom = 13;
// How far beyond its territory a name may reach.
constexpr int kReach = 48;
// The ways of setting a name, tried in turn until one finds room: the font, the share of the box
// that must be the territory's own ground (inside it; partly inside; none, beside it, where its
// pieces fill a small territory), and the share that must be ground of its kind (land for a land
// territory, water for a sea). Beside its territory a name goes to the nearest free place, on its
// kind of ground where that is near: the name of an island its pieces fill stands on the water
// beside its shore.
struct Way {
  bool narrow;
  double own, ground;
};
constexpr Way kWays[] = {{false, 0.6, 0.9}, {true, 0.6, 0.9}, {false, 0.25, 0.9}, {true, 0.25, 0.9}, {true, 0.0, 0.0}};
// The names that fit in or on their territories are all placed before any name is set beside
// its territory, so that those do not take their neighbours' room.
constexpr int kFirstBesideWay = 4;
// What standing wholly off its kind of ground costs a name set beside its territory, in pixels of
// distance from the territory.
constexpr double kOffGroundPenalty = 20.0;

MapRect BoxAt(int cx, int cy, const std::string& text, const MapFont& font) {
  const int tw = font.TextWidth(text);
  const int x0 = cx - tw / 2, y0 = cy - font.h / 2;
  return {x0 - 1, y0 - 1, x0 + tw, y0 + font.h};
}

// Sums over rectangles of a 0/1 grid.
struct Integral {
  int w = 0, h = 0;
  std::vector<int> s;  // (w + 1) x (h + 1)
  template <class F>
  void Build(int width, int height, F at) {
    w = width;
    h = height;
    s.assign(size_t(w + 1) * (h + 1), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        s[size_t(y + 1) * (w + 1) + x + 1] =
            at(x, y) + s[size_t(y) * (w + 1) + x + 1] + s[size_t(y + 1) * (w + 1) + x] - s[size_t(y) * (w + 1) + x];
  }
  int Sum(const MapRect& r) const {  // r inside the grid
    auto v = [&](int x, int y) { return s[size_t(y) * (w + 1) + x]; };
    return v(r.x1 + 1, r.y1 + 1) - v(r.x0, r.y1 + 1) - v(r.x1 + 1, r.y0) + v(r.x0, r.y0);
  }
};

}  // namespace

std::vector<MapRect> PieceRoom(const TerrFlagRecord& f, bool land) {
  std::vector<MapRect> room;
  if (land) room.push_back({f.token_x, f.token_y, f.token_x + kTokenRoom - 1, f.token_y + kTokenRoom - 1});
  if (f.terrain & 0x02) room.push_back({f.ship_x, f.ship_y, f.ship_x + kShipRoomW - 1, f.ship_y + kShipRoomH - 1});
  if (f.city_x < kNoMarker) room.push_back({f.city_x, f.city_y, f.city_x + kCityRoom - 1, f.city_y + kCityRoom - 1});
  if (f.limit_x < kNoMarker) room.push_back({f.limit_x, f.limit_y, f.limit_x + kLimitRoom - 1, f.limit_y + kLimitRoom - 1});
  return room;
}

bool PlaceLabels(const Table& table, const Regions& rg, const Board& board, std::vector<MapLabel>& out,
                 std::string& err) {
  out.clear();
  // Pixels no name may cover: the pieces' room, then every name placed.
  std::vector<uint8_t> blocked(size_t(kMapW) * kMapH, 0);
  auto block = [&](const MapRect& r) {
    for (int y = std::max(r.y0, 0); y <= std::min(r.y1, kMapH - 1); ++y)
      for (int x = std::max(r.x0, 0); x <= std::min(r.x1, kMapW - 1); ++x) blocked[size_t(y) * kMapW + x] = 1;
  };
  for (const auto& r : table.rows) {
    const TerrFlagRecord& f = board.flags[r.pos];
    for (const MapRect& q : PieceRoom(f, r.kind == Kind::kLand)) block(q);
  }
  // The hardest first: land from the smallest territory, then the seas.
  std::vector<size_t> area(kPositions, 0);
  std::vector<MapRect> extent(kPositions, MapRect{kMapW, kMapH, -1, -1});
  for (size_t i = 0; i < rg.label.size(); ++i) {
    const int p = rg.land[i] ? rg.land_owner[i] : rg.label[i];
    if (p < 0) continue;
    ++area[size_t(p)];
    MapRect& e = extent[size_t(p)];
    const int x = int(i % kMapW), y = int(i / kMapW);
    e = {std::min(e.x0, x), std::min(e.y0, y), std::max(e.x1, x), std::max(e.y1, y)};
  }
  std::vector<int> order;
  for (const auto& r : table.rows)
    if (r.kind != Kind::kSecondCoast) order.push_back(r.pos);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const bool sa = table.rows[a].kind == Kind::kSea, sb = table.rows[b].kind == Kind::kSea;
    if (sa != sb) return sb;
    return area[a] < area[b];
  });
  std::vector<int> beside;
  for (int pass = 0; pass < 2; ++pass)
  for (int pos : pass == 0 ? order : beside) {
    const TerritoryRow& r = table.rows[pos];
    const bool sea = r.kind == Kind::kSea;
    const TerrFlagRecord& f = board.flags[pos];
    const int cx = f.token_x + 9, cy = f.token_y + 9;
    // The window searched, in map pixels, and its grids: ground the name may stand on, its own
    // ground, and what is taken.
    const MapRect& e = extent[size_t(pos)];
    const MapRect win{std::max(std::min(e.x0, cx) - kReach, 0), std::max(std::min(e.y0, cy) - kReach, 0),
                      std::min(std::max(e.x1, cx) + kReach, kMapW - 1), std::min(std::max(e.y1, cy) + kReach, kMapH - 1)};
    const int ww = win.x1 - win.x0 + 1, wh = win.y1 - win.y0 + 1;
    auto at = [&](int x, int y) { return size_t(win.y0 + y) * kMapW + win.x0 + x; };
    Integral ground, own, taken;
    ground.Build(ww, wh, [&](int x, int y) { return int(bool(rg.land[at(x, y)]) != sea); });
    own.Build(ww, wh, [&](int x, int y) {
      const size_t i = at(x, y);
      return int(sea ? !rg.land[i] && rg.label[i] == pos : rg.land[i] && rg.land_owner[i] == pos);
    });
    taken.Build(ww, wh, [&](int x, int y) { return int(blocked[at(x, y)]); });
    // Steps from each pixel of the window to the territory's own ground.
    std::vector<int> reach(size_t(ww) * wh, ww + wh);
    std::vector<size_t> front;
    for (int y = 0; y < wh; ++y)
      for (int x = 0; x < ww; ++x)
        if (own.Sum({x, y, x, y})) reach[size_t(y) * ww + x] = 0, front.push_back(size_t(y) * ww + x);
    for (size_t k = 0; k < front.size(); ++k) {
      const int x = int(front[k] % size_t(ww)), y = int(front[k] / size_t(ww));
      const int nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
      for (int d = 0; d < 4; ++d) {
        if (nx[d] < 0 || ny[d] < 0 || nx[d] >= ww || ny[d] >= wh) continue;
        const size_t j = size_t(ny[d]) * ww + nx[d];
        if (reach[j] > reach[front[k]] + 1) reach[j] = reach[front[k]] + 1, front.push_back(j);
      }
    }
    MapLabel pick;
    for (int w = pass == 0 ? 0 : kFirstBesideWay; w < (pass == 0 ? kFirstBesideWay : int(std::size(kWays))); ++w) {
      const Way& way = kWays[w];
      const MapFont& font = way.narrow ? kNarrowFont : kTinyFont;
      double best = -1e18;
      for (int y = win.y0; y <= win.y1; ++y)
        for (int x = win.x0; x <= win.x1; ++x) {
          const MapRect b = BoxAt(x, y, r.name, font);
          if (b.x0 < win.x0 || b.y0 < win.y0 || b.x1 > win.x1 || b.y1 > win.y1) continue;
          const MapRect local{b.x0 - win.x0, b.y0 - win.y0, b.x1 - win.x0, b.y1 - win.y0};
          if (taken.Sum(local)) continue;
          const double cells = (b.x1 - b.x0 + 1) * (b.y1 - b.y0 + 1);
          const double mine = own.Sum(local) / cells;
          if (mine < way.own || ground.Sum(local) < way.ground * cells) continue;
          // Inside: the more its own and the nearer its pieces the better; beside: the nearer
          // its territory the better, on its kind of ground rather than off it.
          const double score = pass == 0 ? 100.0 * mine - std::hypot(x - cx, 1.5 * (y - cy))
                                         : -reach[size_t(y - win.y0) * ww + (x - win.x0)] -
                                               kOffGroundPenalty * (1.0 - ground.Sum(local) / cells);
          if (score > best) {
            best = score;
            pick = {pos, r.name, x, y, way.narrow, b};
          }
        }
      if (pick.pos >= 0) break;
    }
    if (pick.pos < 0 && pass == 0) {
      beside.push_back(pos);
      continue;
    }
    if (pick.pos < 0) {
      err += (err.empty() ? "no room for the name of " : ", ") + std::to_string(pos) + " " + r.name;
      continue;
    }
    out.push_back(pick);
    block(pick.box);
  }
  if (!err.empty()) return false;
  std::sort(out.begin(), out.end(), [](const MapLabel& a, const MapLabel& b) { return a.pos < b.pos; });
  return true;
}

std::string LabelFileText(const std::vector<MapLabel>& labels) {
  std::ostringstream s;
  s << "# The names painted on the map: position, box x0 y0 x1 y1 (inclusive), name.\n";
  for (const MapLabel& l : labels)
    s << l.pos << ' ' << l.box.x0 << ' ' << l.box.y0 << ' ' << l.box.x1 << ' ' << l.box.y1 << ' ' << l.text << '\n';
  return s.str();
}

bool ParseLabelFile(const std::string& text, std::vector<MapLabel>& out, std::string& err) {
  out.clear();
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    MapLabel l;
    if (!(fields >> l.pos >> l.box.x0 >> l.box.y0 >> l.box.x1 >> l.box.y1) || l.pos < 0 || l.pos >= kPositions ||
        l.box.x1 < l.box.x0 || l.box.y1 < l.box.y0) {
      err = "label line " + std::to_string(n) + " is malformed";
      return false;
    }
    std::getline(fields >> std::ws, l.text);
    out.push_back(l);
  }
  return true;
}

std::vector<std::string> LabelOverlaps(const std::vector<MapLabel>& labels, const std::array<TerrFlagRecord, 160>& flags,
                                       const std::array<bool, 160>& land) {
  std::vector<std::string> problems;
  auto name = [](const MapLabel& l) { return std::to_string(l.pos) + " " + l.text; };
  for (size_t i = 0; i < labels.size(); ++i) {
    for (size_t j = i + 1; j < labels.size(); ++j)
      if (labels[i].box.Hits(labels[j].box))
        problems.push_back("the name of " + name(labels[i]) + " lies over the name of " + name(labels[j]));
    for (int p = 0; p < kPositions; ++p)
      for (const MapRect& q : PieceRoom(flags[size_t(p)], land[size_t(p)]))
        if (labels[i].box.Hits(q))
          problems.push_back("the name of " + name(labels[i]) + " lies over a piece of position " + std::to_string(p));
  }
  return problems;
}

}  // namespace boardgen
