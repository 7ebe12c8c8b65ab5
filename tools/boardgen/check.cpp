/*
 * Checks a finished board data set against the rules its parts must keep together and returns one
 * line of text per problem; an empty list means it passed. CheckBoard decodes the data files into
 * a Checker and stops there if one cannot be read, because the rule methods index the tables
 * freely. Otherwise it runs the rule groups, which report and mostly carry on, so that one run
 * shows many problems. Geometry comes before Positions, which reads the pixel map it fills. Route
 * files, name labels and pictures are loaded and checked last.
 */
#include "check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>

#include "board_files.h"
#include "labels.h"
#include "platform/gif.h"

namespace boardgen {
namespace {

constexpr int kW = 1716, kH = 568;
const std::array<int, 8> kOpenSeas = {17, 35, 51, 60, 77, 89, 125, 134};
const std::array<int, 11> kIslands = {49, 50, 58, 59, 75, 76, 78, 84, 85, 90, 91};
// Each pair is a second coast and the territory it belongs to.
const std::array<std::pair<int, int>, 3> kSecondCoasts = {{{157, 57}, {158, 13}, {159, 135}}};
// Scroll limits of the view, in columns of 78 pixels, indexed by VariantOf. The largest column,
// 14, puts the right edge of a 624 pixel view at 14 * 78 + 624 = 1716, the map width.
const int kMinCol[14] = {5, 5, 11, 11, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0};
const int kMaxCol[14] = {8, 8, 14, 14, 14, 14, 14, 8, 8, 8, 12, 12, 14, 14};
// Opening view by nation. Entry 0 stands in for nation 2 when there are more than three players;
// see Starts.
const int kViewCol[10] = {0, 4, 4, 4, 8, 10, 12, 14, 14, 11};
const int kViewRow[10] = {2, 8, 0, 0, 0, 4, 0, 0, 2, 8};

// Starting territories of the play-by-email lists, by nation.
const std::vector<std::vector<int>> kStartAreas = {
    {}, {155, 100, 103, 105}, {140, 145, 150}, {129, 0}, {1}, {84, 85}, {2, 3}, {4, 5}, {6, 31, 48},
    {108, 128, 114, 118, 119, 120}};
// These carry nation 2 in the flag file but count as its starts with three players alone.
const std::vector<int> kItalyStarts = {18, 14, 7};
const std::vector<std::vector<int>> kRivers = {
    {138, 143}, {18, 19}, {9, 126, 16}, {48, 47, 46, 68, 71, 69, 70}, {111, 115, 112, 113, 114}};
const std::vector<int> kVolcanoTerritories = {52, 127, 76, 78, 83};
const std::vector<std::vector<int>> kKeyCities = {
    {155, 74, 101, 75}, {149, 151, 143, 144}, {33, 127, 53, 36}, {36, 16, 23, 38}, {126, 23, 16, 38},
    {84, 80, 85, 81},   {42, 24, 41, 43},     {29, 45, 66, 65},  {48, 70, 69, 67}, {111, 112, 113, 118}};
const std::vector<int> kPirateCities = {102, 100, 73, 76};

// Nations taking part for a player count. Three and four players share one set, and the default
// covers seven and eight.
std::vector<int> NationsFor(int players) {
  switch (players) {
    case 3:
    case 4: return {1, 2, 3, 4, 5};
    case 5: return {1, 2, 3, 4, 5, 6};
    case 6: return {1, 2, 3, 4, 5, 6, 7, 9};
    default: return {1, 2, 3, 4, 5, 6, 7, 8, 9};
  }
}
// Maps 3 to 1 and 4..8 to 9..13. The result indexes in_play and the scroll limits, which both have
// 14 entries.
int VariantOf(int players) { return players == 3 ? 1 : 7 + players - 2; }

bool Has(const std::vector<int16_t>& l, int v) { return std::find(l.begin(), l.end(), v) != l.end(); }
template <class C>
bool In(const C& c, int v) {
  return std::find(c.begin(), c.end(), v) != c.end();
}

// Holds the decoded data set and the problems found so far. CheckBoard must fill the tables before
// it calls the rule methods, since they do not test for missing entries.
struct Checker {
  std::vector<std::string> names;
  std::vector<std::string> problems;
  std::array<TerrFlagRecord, 160> f{};
  std::vector<Shape> shapes;
  std::vector<Outline> outlines;
  AdjLists land, coast, sea;
  // Row by row, kW * kH entries, -1 where no shape lies. Geometry fills it.
  std::vector<int16_t> owner;  // which shape holds each pixel

  // Adds the name when there is one, and copes with numbers outside the name list.
  std::string Pos(int p) const {
    return "position " + std::to_string(p) + (p >= 0 && p < int(names.size()) && !names[p].empty() ? " " + names[p] : "");
  }
  // Records a problem and returns, so the caller decides whether to go on. A negative p leaves out
  // the position, for rules about a whole file or nation.
  void Fail(const std::string& rule, int p, const std::string& what) {
    problems.push_back("rule " + rule + ": " + (p >= 0 ? Pos(p) + ": " : "") + what);
  }
  bool Sea(int p) const { return In(kOpenSeas, p); }
  bool Coastal(int p) const { return (f[p].terrain & 0x02) != 0; }
  // The nation is the upper half of the byte: 0x22 is nation 2 with the coastal bit set.
  int Start(int p) const { return f[p].terrain >> 4; }
  // Bits 3 to 5: site 0x58 gives limit 3, and its bit 6 marks a city site.
  int Pop(int p) const { return (f[p].site >> 3) & 7; }
  bool InPlay(int p, int players) const { return f[p].in_play[VariantOf(players)] != 0; }
  // Turns a second coast into its territory, 157 into 57; other positions come back as they are.
  int Territory(int p) const {
    for (auto [c, t] : kSecondCoasts)
      if (c == p) return t;
    return p;
  }

  // Checks that flags, markers and lists fit the kind of position: open sea, land, island or
  // second coast. The first loop ends at 156 because second coasts have rules of their own below.
  void Kinds() {
    for (int p = 0; p < 157; ++p) {
      if (Sea(p)) {
        if (Pop(p) != 0) Fail("sea-population", p, "an open sea has population limit 0");
        if (Start(p) != 0) Fail("sea-start", p, "an open sea is no starting territory");
        if (!land[p].empty()) Fail("sea-land-list", p, "an open sea has no land neighbours");
        // Coordinates from kNoMarker up mean that there is no marker.
        if (f[p].city_x < kNoMarker) Fail("sea-city", p, "an open sea has no city position");
        if (sea[p].empty()) Fail("sea-reachable", p, "an open sea has sea neighbours");
      } else {
        if (Pop(p) < 1 || Pop(p) > 5) Fail("land-population", p, "population limit must be 1..5 on land");
        if (f[p].city_x >= kNoMarker) Fail("land-city", p, "land needs a city position");
        if (f[p].limit_x >= kNoMarker) Fail("land-limit", p, "land needs a population-limit position");
      }
    }
    for (int p : kIslands) {
      if (!Coastal(p)) Fail("island-coast", p, "an island is coastal");
      for (int q : land[p])
        if (!In(kIslands, q)) Fail("island-land", p, "an island reaches the mainland by land (" + Pos(q) + ")");
    }
    for (auto [c, t] : kSecondCoasts) {
      if (!Coastal(c) || !Coastal(t)) Fail("second-coast-bit", c, "a second coast and its territory are coastal");
      // Compares all 14 variants, including those VariantOf does not return.
      if (!std::equal(std::begin(f[c].in_play), std::end(f[c].in_play), std::begin(f[t].in_play)))
        Fail("second-coast-play", c, "in play exactly where " + Pos(t) + " is");
      if (coast[c].empty()) Fail("second-coast-links", c, "a second coast has coast neighbours");
      if (Start(c) != 0 || Pop(c) != 0) Fail("second-coast-flags", c, "no start nation and no population");
    }
  }

  // Checks the three neighbour lists against each other and the flags. The decoder has already
  // limited entries to 0..159, so each one can be used as an index here.
  void Lists() {
    for (int p = 0; p < 160; ++p) {
      for (int q : land[p]) {
        if (q > 156 || p > 156) Fail("land-range", p, "land lists hold only 0..156 (" + Pos(q) + ")");
        if (Sea(q) || Sea(p)) Fail("land-sea", p, "an open sea in a land list (" + Pos(q) + ")");
        if (!Has(land[q], p)) Fail("land-symmetric", p, "lists " + Pos(q) + " by land, not the other way");
        if (q == p) Fail("land-self", p, "lists itself");
      }
      for (int q : sea[p]) {
        if (!Has(sea[q], p)) Fail("sea-symmetric", p, "lists " + Pos(q) + " by sea, not the other way");
        if (q == p) Fail("sea-self", p, "lists itself");
      }
      for (int q : coast[p]) {
        // Coast steps are a subset of sea steps. Variants relies on this when it walks the land
        // and sea lists alone.
        if (!Has(sea[p], q)) Fail("coast-in-sea", p, "a coast step to " + Pos(q) + " is missing from the sea list");
        // Coast lists may be one-way from an open sea: it can list a coastal territory, but that
        // territory must not list the sea back.
        if (!Sea(p)) {
          if (Sea(q)) Fail("coast-open-sea", p, "a coast step enters the open sea " + Pos(q));
          else if (!Has(coast[q], p)) Fail("coast-symmetric", p, "lists " + Pos(q) + " by coast, not the other way");
        }
        if (!Coastal(q)) Fail("coast-target", p, Pos(q) + " in a coast list is not coastal");
      }
      if (p < 157 && !Sea(p)) {
        if (!Coastal(p) && (!coast[p].empty() || !sea[p].empty()))
          Fail("inland-lists", p, "an inland territory has coast or sea neighbours");
        if (Coastal(p) && sea[p].empty()) Fail("coastal-lists", p, "a coastal territory has sea neighbours");
        // A set, so that a neighbour by both land and coast counts once: 6 by land and 5 by coast
        // with 2 in common make 9.
        std::set<int> all(land[p].begin(), land[p].end());
        all.insert(coast[p].begin(), coast[p].end());
        if (all.size() > 10)
          Fail("neighbour-count", p, std::to_string(all.size()) + " land and coast neighbours, at most 10");
      }
      // An open sea must repeat its non-sea neighbours in its coast list, so the two lists agree
      // on where a sea move can end.
      if (Sea(p))
        for (int q : sea[p])
          if (!Sea(q) && !Has(coast[p], q)) Fail("sea-last-point", p, "reaches " + Pos(q) + " but not on a last point");
    }
  }

  // First compares the stored start nations with the lists above, then works out the starts for
  // each player count and checks that they are in play and visible in the opening view.
  void Starts() {
    std::array<int, 160> want{};
    for (int n = 1; n <= 9; ++n)
      for (int p : kStartAreas[n]) want[p] = n;
    // Added after the main lists because the flag file stores nation 2 for these positions as
    // well.
    for (int p : kItalyStarts) want[p] = 2;
    for (int p = 0; p < 160; ++p)
      if (Start(p) != want[p])
        Fail("start-nation", p, "start nation " + std::to_string(Start(p)) + ", expected " + std::to_string(want[p]));
    for (int players = 3; players <= 8; ++players) {
      const auto nations = NationsFor(players);
      const int v = VariantOf(players);
      for (int n = 1; n <= 9; ++n) {
        std::vector<int> starts;
        for (int p = 0; p < 157; ++p) {
          int s = Start(p);
          // The stored nation is adjusted by player count. With three players, 155 is no start and
          // 73 belongs to nation 1; the lines below drop further positions for other counts.
          if (players == 3 && p == 155) s = 0;
          if (players == 3 && p == 73) s = 1;
          if (players > 3 && In(kItalyStarts, p)) s = 0;
          if (players == 6 && (p == 5 || p == 120)) s = 0;
          if (s == n) starts.push_back(p);
        }
        // With three players, nation 2 keeps just the Italian positions and loses its other stored
        // starts.
        if (players == 3 && n == 2)
          starts.erase(std::remove_if(starts.begin(), starts.end(), [](int p) { return !In(kItalyStarts, p); }),
                       starts.end());
        const bool chosen = In(nations, n);
        if (starts.size() > 6) Fail("start-count", -1, "nation " + std::to_string(n) + " has more than six starts");
        for (int p : starts) {
          if (chosen && !InPlay(p, players))
            Fail("start-in-play", p, "a start of nation " + std::to_string(n) + " is out of play with " +
                                         std::to_string(players) + " players");
          // The homes of a nation that takes no part must be out of play; the view test below does
          // not concern them.
          if (!chosen && InPlay(p, players))
            Fail("absent-nation", p, "home of nation " + std::to_string(n) + ", absent with " +
                                         std::to_string(players) + " players, is in play");
          if (!chosen) continue;
          const int idx = (n == 2 && players > 3) ? 0 : n;
          // Held within the limits of the variant: nation 7 with six players asks for column 14
          // but gets 12, so its view starts at x = 936.
          const int col = std::clamp(kViewCol[idx], kMinCol[v], kMaxCol[v]);
          const int row = std::clamp(kViewRow[idx], 0, 7);
          // Two rows are 71 pixels and an odd row adds 35, so row 5 starts at 2 * 71 + 35 = 177.
          // Row 7 starts at 248, and the 319 pixel view ends at 567, within the map.
          const int ox = col * 78, oy = (row / 2) * 71 + (row % 2) * 35;
          const int tx = f[p].token_x, ty = f[p].token_y;
          // The whole 18 pixel token stack has to lie in the view, not just its corner.
          if (tx < ox || tx + 18 > ox + 624 || ty < oy || ty + 18 > oy + 319)
            Fail("homeland-view", p, "the view of nation " + std::to_string(n) + " with " + std::to_string(players) +
                                         " players does not show its token position");
        }
      }
    }
  }

  // Checks fixed facts about named groups of positions against the site and coastal bits.
  void Facts() {
    for (const auto& river : kRivers)
      for (int p : river)
        if (!(f[p].site & 0x80)) Fail("flood-plain", p, "a river territory is a flood plain");
    for (int p : kVolcanoTerritories)
      if (Sea(p) || !(f[p].site & 0x40)) Fail("volcano", p, "a volcano territory is land with a city site");
    for (const auto& row : kKeyCities)
      for (int p : row)
        if (!(f[p].site & 0x40)) Fail("key-city-site", p, "a key city territory has a city site");
    for (int p : kPirateCities)
      if (!Coastal(p)) Fail("pirate-coast", p, "a pirate city territory is coastal");
    // The computer players' mark: marginal land, which keeps one token; a city site of that
    // limit is such land too.
    for (int p = 0; p < 157; ++p) {
      // The mark implies limit 1, but the other way holds for city sites alone: land of limit 1
      // without a city site may stay unmarked.
      const bool marked = (f[p].map_flags & 0x01) != 0;
      if (marked && Pop(p) != 1) Fail("marked-limit", p, "a territory marked for the computer players has limit 1");
      if (!Sea(p) && (f[p].site & 0x40) && Pop(p) == 1 && !marked)
        Fail("marked-site", p, "a city site of limit 1 is marked for the computer players");
    }
  }

  // Checks that markers lie on the map, that tokens and ships sit on their own pixels, and that
  // the stored view of each position shows it for each player count. Needs the pixel map from
  // Geometry.
  void Positions() {
    for (int p = 0; p < 160; ++p) {
      const auto& r = f[p];
      // The whole box must fit: an 18 pixel token may start at x = 1698 at most.
      auto inside = [&](int x, int y, int w, int h) { return x >= 0 && y >= 0 && x + w <= kW && y + h <= kH; };
      if (!inside(r.token_x, r.token_y, 18, 18)) Fail("token-position", p, "token stack lies outside the map");
      if (!inside(r.ship_x, r.ship_y, 28, 18)) Fail("ship-position", p, "ship lies outside the map");
      if (r.city_x < kNoMarker && !inside(r.city_x, r.city_y, 20, 16)) Fail("city-position", p, "city lies outside the map");
      if (r.limit_x < kNoMarker && !inside(r.limit_x, r.limit_y, 12, 12))
        Fail("limit-position", p, "limit marker lies outside the map");
      // Tests the centre of the token stack, 9 pixels in from its corner, so its edges may hang
      // over a neighbour.
      if (p < 157 && !Sea(p) && owner[size_t(r.token_y + 9) * kW + r.token_x + 9] != p)
        Fail("token-inside", p, "the token position lies outside the territory");
      if (Coastal(p) || Sea(p)) {
        // The centre of the 28 by 18 ship box.
        const int sx = r.ship_x + 14, sy = r.ship_y + 9;
        if (owner[size_t(sy) * kW + sx] != p) Fail("ship-inside", p, "the ship position lies outside its water");
      }
      for (int players = 3; players <= 8; ++players) {
        if (!InPlay(p, players)) continue;
        const int v = VariantOf(players);
        // A second coast is viewed with the preset of its territory, not one of its own.
        const auto& t = f[Territory(p)];
        const int col = std::clamp(int(t.view_col), kMinCol[v], kMaxCol[v]);
        const int row = std::clamp(int(t.view_row), 0, 7);
        const int ox = col * 78, oy = (row / 2) * 71 + (row % 2) * 35;
        // Open seas and second coasts are judged by the ship position, the rest by the token
        // position.
        const int x = (p >= 157 || Sea(p)) ? r.ship_x : r.token_x, y = (p >= 157 || Sea(p)) ? r.ship_y : r.token_y;
        // First asks whether any allowed scroll position can show it. With four players the
        // columns are 0..8, so x must lie within 0..1248. The preset is tested only if that holds,
        // which gives one message per case.
        if (x < kMinCol[v] * 78 || x + 18 > kMaxCol[v] * 78 + 624)
          Fail("scroll-reach", p, "in play with " + std::to_string(players) + " players but beyond the scroll limits");
        else if (x < ox || x + 18 > ox + 624 || y < oy || y + 18 > oy + 319)
          Fail("scroll-preset", p, "its scroll preset does not show it with " + std::to_string(players) + " players");
      }
    }
  }

  // Paints each shape into owner, which shows up overlaps, and then checks the outlines. Must run
  // before Positions.
  void Geometry() {
    owner.assign(size_t(kW) * kH, -1);
    for (int p = 0; p < 160; ++p) {
      const Shape& s = shapes[p];
      if (s.first_row < 0 || s.last_row >= kH) {
        Fail("shape-rows", p, "shape rows outside the map");
        continue;
      }
      size_t pixels = 0;
      for (size_t k = 0; k < s.rows.size(); ++k) {
        const int y = s.first_row + int(k);
        // Starting at -2 lets the first run begin at column 0. Later runs need a gap: after one
        // that ends at 20, the next may start at 22, while 21 would touch it and fails.
        int last = -2;
        for (auto [a, b] : s.rows[k]) {
          if (a < 0 || b >= kW || a <= last + 1) {
            Fail("shape-spans", p, "spans out of order or outside the map on row " + std::to_string(y));
            break;
          }
          last = b;
          for (int x = a; x <= b; ++x) {
            int16_t& o = owner[size_t(y) * kW + x];
            if (o >= 0) {
              Fail("shape-overlap", p, "shares pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") with " + Pos(o));
              // Leaves the whole method, outline checks included: two overlapping shapes could
              // share thousands of pixels and give a message for each.
              return;
            }
            o = int16_t(p);
            ++pixels;
          }
        }
      }
      if (pixels == 0) Fail("shape-empty", p, "the shape holds no pixel");
    }
    for (int p = 0; p < 157; ++p) {
      size_t n = 0;
      for (const auto& row : outlines[p].rows) n += row.size();
      if (n == 0) Fail("outline-empty", p, "the outline holds no point");
      // first_row plus the number of rows is one past the last row, so it may equal the map
      // height.
      if (outlines[p].first_row < 0 || outlines[p].first_row + int(outlines[p].rows.size()) > kH)
        Fail("outline-rows", p, "outline rows outside the map");
    }
  }

  // Checks each player count as a board of its own, by walking from one position in play to its
  // neighbours in play.
  void Variants() {
    for (int players = 3; players <= 8; ++players) {
      // ARMENIA loses its coastal bit with 5 and 6 nations: its coast must lead nowhere then.
      if ((players == 5 || players == 6) && InPlay(12, players))
        for (int q : sea[12])
          if (InPlay(q, players))
            Fail("armenia-coast", 12, "with " + std::to_string(players) + " players it is inland but reaches " + Pos(q));
      // Each board is one piece: every position in play reaches every other.
      std::vector<int> stack;
      std::array<bool, 160> seen{};
      int start = -1, count = 0;
      for (int p = 0; p < 160; ++p)
        if (InPlay(p, players)) {
          ++count;
          // The walk starts from the lowest position in play; any other would do, since the board
          // has to be one piece.
          if (start < 0) start = p;
        }
      if (start < 0) {
        Fail("variant-empty", -1, "no position in play with " + std::to_string(players) + " players");
        continue;
      }
      stack.push_back(start);
      seen[start] = true;
      int reached = 1;
      while (!stack.empty()) {
        const int p = stack.back();
        stack.pop_back();
        // Coast lists can be left out because Lists requires their steps to be in the sea lists
        // too.
        for (const auto* lists : {&land, &sea})
          for (int q : (*lists)[p])
            if (InPlay(q, players) && !seen[q]) {
              // Marked when pushed, so that each position is counted once and reached can be
              // compared with count.
              seen[q] = true;
              ++reached;
              stack.push_back(q);
            }
      }
      if (reached != count)
        for (int p = 0; p < 160; ++p)
          if (InPlay(p, players) && !seen[p])
            Fail("variant-connected", p, "cut off from the rest of the board with " + std::to_string(players) + " players");
    }
  }

  // Checks the route file of each player count: order and grouping of the pairs, and every path
  // step against the neighbour lists. An unreadable file is reported and the next one is tried.
  void Routes(const std::string& dir) {
    for (int players = 3; players <= 8; ++players) {
      const std::string name = std::to_string(players) + ".RL";
      std::vector<uint8_t> bytes;
      std::string err;
      RouteFile rf;
      if (!ReadFile(dir + "/" + name, bytes, err) || !DecodeRoutes(bytes, rf, err)) {
        Fail("route-file", -1, name + ": " + err);
        continue;
      }
      auto table = [&](const std::vector<RouteEntry>& entries, const AdjLists& adj, const char* what) {
        std::set<std::pair<int, int>> pairs;
        std::set<int> froms_done;
        int last_from = -1;
        for (const auto& e : entries) {
          const std::string where = name + " " + what + " " + std::to_string(e.from) + "-" + std::to_string(e.to);
          if (e.from >= e.to || e.to >= 160) Fail("route-order", e.from, where + ": from must be below to");
          // Entries with the same from must form one block: 3, 3, 7 is fine, 3, 7, 3 is not. The
          // blocks themselves need not ascend.
          if (e.from != last_from) {
            if (froms_done.count(e.from)) Fail("route-grouped", e.from, where + ": entries of one from lie together");
            froms_done.insert(e.from);
            last_from = e.from;
          }
          if (!pairs.insert({e.from, e.to}).second) Fail("route-unique", e.from, where + ": pair listed twice");
          if (e.paths.empty() || e.paths.size() > size_t(kMaxPathsPerPair))
            Fail("route-paths", e.from, where + ": 1..350 paths per pair");
          // The limit of 159 keeps the lookup within the records when to is out of range, which
          // the order rule has already reported.
          if (!InPlay(e.from, players) || !InPlay(std::min<int>(e.to, 159), players))
            Fail("route-in-play", e.from, where + ": both ends are in play");
          size_t last_len = 0;
          for (const auto& path : e.paths) {
            // Puts both ends around the intermediate stops, so a path of 40, 52, 255, 255 is
            // checked as from, 40, 52, to, which is three steps.
            std::vector<int> stops{e.from};
            size_t len = 0;
            bool gap = false;
            for (uint8_t v : path) {
              if (v == 255) {
                gap = true;
                continue;
              }
              // Once a 255 has been seen, a later stop is an error, though it still joins the path
              // for the step checks.
              if (gap) Fail("route-padding", e.from, where + ": unused places come last");
              stops.push_back(v);
              ++len;
            }
            stops.push_back(e.to);
            // Lengths may repeat but not fall from one path of a pair to the next.
            if (len < last_len) Fail("route-shortest-first", e.from, where + ": paths shortest first");
            last_len = len;
            for (size_t k = 0; k + 1 < stops.size(); ++k) {
              // The range is tested first, because the stop is then used to index the flags and
              // the neighbour list.
              if (stops[k] >= 160 || !InPlay(stops[k], players)) {
                Fail("route-in-play", e.from, where + ": passes a position out of play");
                break;
              }
              if (!Has(adj[stops[k]], stops[k + 1])) {
                Fail("route-step", e.from, where + ": step " + std::to_string(stops[k]) + "-" +
                                              std::to_string(stops[k + 1]) + " is not in its list");
                // Ends this path after its first bad step; the next path is still checked.
                break;
              }
            }
          }
        }
      };
      // Coast routes must follow coast steps and sea routes sea steps, so each table gets its own
      // lists.
      table(rf.coast, coast, "coast");
      table(rf.sea, sea, "sea");
    }
  }
};

}  // namespace

// Loads the set from dir and runs the checks. Names are used in messages alone and may be empty.
std::vector<std::string> CheckBoard(const std::string& dir, const std::vector<std::string>& names) {
  Checker c;
  c.names = names;
  // Reads and decodes one file. A failure is recorded under the file name with the message from
  // the reader or decoder.
  auto load = [&](const std::string& file, auto decode) {
    std::vector<uint8_t> bytes;
    std::string err;
    if (!ReadFile(dir + "/" + file, bytes, err) || !decode(bytes, err)) {
      c.Fail("file-" + file, -1, err);
      return false;
    }
    return true;
  };
  bool ok = load("terrflag.dat", [&](auto& b, auto& e) { return DecodeTerrFlags(b, c.f, e); });
  // Joined with &= rather than &&, so the remaining files are still tried and one run reports each
  // unreadable one.
  ok &= load("mapdataz.dat", [&](auto& b, auto& e) { return DecodeShapes(b, c.shapes, e); });
  std::vector<Outline> o1, o2;
  ok &= load("borders1.dat", [&](auto& b, auto& e) { return DecodeOutlines(b, 65, o1, e); });
  ok &= load("borders2.dat", [&](auto& b, auto& e) { return DecodeOutlines(b, 92, o2, e); });
  ok &= load("landadj.dat", [&](auto& b, auto& e) { return DecodeAdjacency(b, c.land, e); });
  ok &= load("coastadj.dat", [&](auto& b, auto& e) { return DecodeAdjacency(b, c.coast, e); });
  ok &= load("seaadj.dat", [&](auto& b, auto& e) { return DecodeAdjacency(b, c.sea, e); });
  if (!ok) return c.problems;
  // Joins the 65 and 92 outlines into one list of 157, so that an outline can be found by its
  // position number.
  c.outlines = o1;
  c.outlines.insert(c.outlines.end(), o2.begin(), o2.end());
  c.Geometry();
  c.Kinds();
  c.Lists();
  c.Starts();
  c.Facts();
  c.Positions();
  c.Variants();
  c.Routes(dir);
  // Names on the map picture: none over another name or over a piece.
  {
    std::vector<uint8_t> bytes;
    std::string err;
    std::vector<MapLabel> labels;
    if (!ReadFile(dir + "/maplabel.txt", bytes, err) ||
        !ParseLabelFile(std::string(bytes.begin(), bytes.end()), labels, err)) {
      c.Fail("labels", -1, "maplabel.txt is missing or malformed");
    } else {
      std::array<bool, 160> land{};
      // Second coasts stay false, as do the open seas.
      for (int p = 0; p < 157; ++p) land[size_t(p)] = !c.Sea(p);
      for (const std::string& problem : LabelOverlaps(labels, c.f, land)) c.Fail("labels", -1, problem);
    }
  }
  // Pictures: sizes the game cuts and shows them at, each with the 256-colour palette.
  const struct {
    // A width of 0 means that the size is not checked, as for pal.pal, which is read for its
    // colour table.
    const char* name;
    int w, h;
  } pictures[] = {{"pal.pal", 0, 0},        {"map&pal.gif", 1716, 568}, {"minimap.gif", 315, 168},
                  {"zoom3.gif", 624, 319},  {"zoom4.gif", 624, 319},    {"zoom5.gif", 624, 319},
                  {"zoom6.gif", 624, 319},  {"zoom78.gif", 624, 319}};
  for (const auto& pic : pictures) {
    std::vector<uint8_t> bytes;
    std::string err;
    plat::GifInfo info;
    if (!ReadFile(dir + "/" + pic.name, bytes, err) || !plat::ReadGifInfo(bytes.data(), bytes.size(), &info)) {
      c.Fail("picture", -1, std::string(pic.name) + " is missing or no GIF");
      continue;
    }
    if (!info.global_colour_table || info.colour_table_size != 256)
      c.Fail("picture", -1, std::string(pic.name) + " does not carry the 256-colour palette");
    // The minimap, known by its width of 315, may be larger than listed; the other sized pictures
    // must match exactly.
    if (pic.w && (info.width < pic.w || info.height < pic.h || (pic.w != 315 && (info.width != pic.w || info.height != pic.h))))
      c.Fail("picture", -1, std::string(pic.name) + " has the wrong size");
  }
  return c.problems;
}

}  // namespace boardgen
