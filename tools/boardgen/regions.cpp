/*
 * Decides for each map pixel whether it is land, open sea, coastal water or lake, and which
 * position it belongs to. BuildRegions does this in a fixed order: territories grow from their
 * seeds over land, the finished owners are carried out over the water as shore distances, open
 * seas fill the deep water that is left, and second coasts finally take over parts of the coastal
 * water. Grow, Snap and Components are the shared tools for spreading owners, moving a point to
 * suitable ground and finding connected areas. The per-pixel arrays share one row-major index, and
 * later steps read what earlier ones left in them.
 */
#include "regions.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <queue>
#include <algorithm>

namespace boardgen {
namespace {

// Means "not reached yet" in a distance array. Grow adds step costs only to distances of queued
// pixels, so this value never takes part in a sum and cannot overflow.
constexpr int kUnset = std::numeric_limits<int>::max();
// Land claimed by nobody. It spreads from seeds like a real owner and so holds ground against the
// territories, and it differs from -1, which means no owner has been set.
constexpr int16_t kVoid = -2;

inline size_t Idx(int x, int y) { return size_t(y) * kMapW + x; }

// An entry of the growth queue. Equal distances are ordered by seq, first queued first, so a pixel
// equally far from two seeds gets the same owner on each run.
struct QItem {
  int dist;
  uint32_t seq;
  uint32_t pix;
  bool operator>(const QItem& o) const { return dist != o.dist ? dist > o.dist : seq > o.seq; }
};

// Multi-source 8-neighbour Dijkstra over the pixels where pass(pix) holds.
template <class Pass>
void Grow(std::vector<int>& dist, std::vector<int16_t>& owner, std::vector<std::pair<uint32_t, int16_t>> sources,
          Pass pass) {
  std::priority_queue<QItem, std::vector<QItem>, std::greater<QItem>> q;
  uint32_t seq = 0;
  for (auto [pix, who] : sources) {
    // When two sources fall on the same pixel, the first in the list keeps it.
    if (dist[pix] == 0) continue;
    dist[pix] = 0;
    owner[pix] = who;
    q.push({0, seq++, pix});
  }
  static const int dx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
  static const int dy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  // Steps cost ten times their length, with 14 standing for a diagonal, so distances are in tenths
  // of a pixel and stay whole numbers.
  static const int cost[8] = {10, 10, 10, 10, 14, 14, 14, 14};
  while (!q.empty()) {
    const QItem it = q.top();
    q.pop();
    // A pixel is queued again whenever a shorter way to it is found; the older, longer entry is
    // dropped here.
    if (it.dist != dist[it.pix]) continue;
    const int x = int(it.pix % kMapW), y = int(it.pix / kMapW);
    for (int k = 0; k < 8; ++k) {
      const int nx = x + dx[k], ny = y + dy[k];
      if (nx < 0 || ny < 0 || nx >= kMapW || ny >= kMapH) continue;
      const uint32_t n = uint32_t(Idx(nx, ny));
      if (!pass(n)) continue;
      const int nd = it.dist + cost[k];
      if (nd < dist[n]) {
        dist[n] = nd;
        owner[n] = owner[it.pix];
        q.push({nd, seq++, n});
      }
    }
  }
}

// Nearest pixel of the wanted sort to p within radius, or -1.
template <class Want>
long Snap(PointF p, int radius, Want want) {
  // Searches the square around the point but accepts only pixels within the circle. At equal
  // distance the first in row order wins, so the result does not vary.
  const int cx = int(std::floor(p.x)), cy = int(std::floor(p.y));
  long best = -1;
  int best_d = kUnset;
  for (int y = cy - radius; y <= cy + radius; ++y)
    for (int x = cx - radius; x <= cx + radius; ++x) {
      if (x < 0 || y < 0 || x >= kMapW || y >= kMapH) continue;
      const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      if (d <= radius * radius && d < best_d && want(Idx(x, y))) {
        best_d = d;
        best = long(Idx(x, y));
      }
    }
  return best;
}

std::string Where(const TerritoryRow& r) { return std::to_string(r.pos) + " " + r.name; }

// 4-connected components of the pixels where in(pix) holds; returns the
// component number per pixel (-1 outside) and the count.
template <class In>
int Components(std::vector<int>& comp, In in) {
  comp.assign(size_t(kMapW) * kMapH, -1);
  int count = 0;
  std::vector<uint32_t> stack;
  for (uint32_t s = 0; s < comp.size(); ++s) {
    if (comp[s] >= 0 || !in(s)) continue;
    // Pixels are numbered when they are pushed, not when they are popped, so none enters the stack
    // twice. The explicit stack keeps large areas from exhausting the call stack.
    comp[s] = count;
    stack.push_back(s);
    while (!stack.empty()) {
      const uint32_t p = stack.back();
      stack.pop_back();
      const int x = int(p % kMapW), y = int(p / kMapW);
      const int nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= kMapW || ny[k] >= kMapH) continue;
        const uint32_t n = uint32_t(Idx(nx[k], ny[k]));
        if (comp[n] < 0 && in(n)) {
          comp[n] = count;
          stack.push_back(n);
        }
      }
    }
    ++count;
  }
  return count;
}

}  // namespace

// err must be empty on entry, since the checks between steps take any text in it as a failure. Bad
// points are collected and reported together, one per line, before the function gives up. After a
// false return, out may be only partly filled.
bool BuildRegions(const Geography& geo, const Table& table, const BoardExtras& extras, Regions& out,
                  std::string& err) {
  const size_t N = size_t(kMapW) * kMapH;
  out.land = RasteriseLand(geo);
  // Lake is the starting value for all pixels; water that no later step claims simply keeps it,
  // with label -1.
  out.kind.assign(N, kPixLake);
  out.label.assign(N, -1);
  out.river.assign(N, 0);
  for (const auto& r : geo.rivers)
    ForEachPixelNear(r, r.width, [&](int x, int y) {
      // River lines may run on into the sea, but only their land pixels are marked.
      if (out.land[Idx(x, y)]) out.river[Idx(x, y)] = 1;
    });
  const auto& land = out.land;

  // 1. Land territories grow from their seeds over land.
  std::vector<std::pair<uint32_t, int16_t>> sources;
  auto add_land_seed = [&](PointF p, int16_t who, const std::string& what) {
    const long pix = Snap(p, 6, [&](size_t i) { return land[i] != 0; });
    if (pix < 0) {
      err += what + ": seed point at map (" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) +
             ") is not on land\n";
      return false;
    }
    sources.push_back({uint32_t(pix), who});
    return true;
  };
  for (const auto& r : table.rows) {
    if (r.kind != Kind::kLand) continue;
    for (PointF p : r.seeds) add_land_seed(p, int16_t(r.pos), "territory " + Where(r));
  }
  // Added after the territories, so a territory's seed wins if both land on the same pixel.
  for (PointF p : extras.void_seeds) add_land_seed(p, kVoid, "unclaimed land");
  if (!err.empty()) return false;
  std::vector<int> dist(N, kUnset);
  std::vector<int16_t> owner(N, -1);
  Grow(dist, owner, sources, [&](uint32_t i) { return land[i] != 0; });

  // Islands no seed reaches go to the nearest seed close enough, else to nobody.
  std::vector<int> comp;
  // Picks out the land the growth could not reach. Growth steps diagonally while these components
  // do not, so two pieces touching only at a corner count as separate here.
  const int ncomp = Components(comp, [&](uint32_t i) { return land[i] && dist[i] == kUnset; });
  if (ncomp > 0) {
    std::vector<double> sx(ncomp, 0), sy(ncomp, 0), cnt(ncomp, 0);
    for (size_t i = 0; i < N; ++i)
      if (comp[i] >= 0) {
        sx[comp[i]] += double(i % kMapW);
        sy[comp[i]] += double(i / kMapW);
        cnt[comp[i]] += 1;
      }
    for (int c = 0; c < ncomp; ++c) {
      const double cx = sx[c] / cnt[c], cy = sy[c] / cnt[c];
      // Squared limit: a seed must lie less than 22 pixels from the island's centre of gravity,
      // and the nearest one wins. With none that close the island stays unclaimed.
      double best = 22.0 * 22.0;
      int16_t who = kVoid;
      for (auto [pix, w] : sources) {
        const double dx = double(pix % kMapW) - cx, dy = double(pix / kMapW) - cy;
        if (dx * dx + dy * dy < best) {
          best = dx * dx + dy * dy;
          who = w;
        }
      }
      // From here on sx holds the chosen owner of each island; the coordinate sums are no longer
      // needed.
      sx[c] = who;
    }
    for (size_t i = 0; i < N; ++i)
      if (comp[i] >= 0) owner[i] = int16_t(sx[comp[i]]);
  }
  // A territory grown from several seeds may come apart where another grew
  // between them: a stray piece on the same land goes to the neighbour it
  // borders most. Pieces on islands of their own stay.
  for (int round = 0; round < 4; ++round) {
    bool changed = false;
    std::vector<int> piece;
    const int npieces = Components(piece, [&](uint32_t i) { return land[i] && owner[i] >= 0; });
    // Components() joins across owners; split by owner with a second pass.
    std::vector<int> pid(N, -1);
    std::vector<int> size;
    std::vector<int16_t> whose;
    std::vector<uint32_t> st;
    for (uint32_t s = 0; s < N; ++s) {
      // Unclaimed land gets no piece number, so each value in whose is a real position and can be
      // used as an index.
      if (pid[s] >= 0 || !land[s] || owner[s] < 0) continue;
      const int id = int(size.size());
      size.push_back(0);
      whose.push_back(owner[s]);
      pid[s] = id;
      st.push_back(s);
      while (!st.empty()) {
        const uint32_t i = st.back();
        st.pop_back();
        ++size[id];
        const int x = int(i % kMapW), y = int(i / kMapW);
        const int nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
        for (int k = 0; k < 4; ++k) {
          if (nx[k] < 0 || ny[k] < 0 || nx[k] >= kMapW || ny[k] >= kMapH) continue;
          const uint32_t j = uint32_t(Idx(nx[k], ny[k]));
          if (pid[j] < 0 && land[j] && owner[j] == owner[i]) {
            pid[j] = id;
            st.push_back(j);
          }
        }
      }
    }
    (void)npieces;
    // The biggest piece of each territory is its main body and never moves; between equal sizes
    // the one met first in the scan is kept.
    std::vector<int> largest(kPositions, -1);
    for (int id = 0; id < int(size.size()); ++id)
      if (largest[whose[id]] < 0 || size[id] > size[largest[whose[id]]]) largest[whose[id]] = id;
    // border lengths of each stray piece with other territories
    std::vector<std::vector<int>> border(size.size());
    for (int y = 0; y < kMapH; ++y)
      for (int x = 0; x < kMapW; ++x) {
        const size_t i = Idx(x, y);
        if (pid[i] < 0 || pid[i] == largest[whose[pid[i]]]) continue;
        const int nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
        for (int k = 0; k < 4; ++k) {
          if (nx[k] < 0 || ny[k] < 0 || nx[k] >= kMapW || ny[k] >= kMapH) continue;
          const size_t j = Idx(nx[k], ny[k]);
          // Water does not count as a border. A piece on its own island therefore has an empty
          // list and stays with its owner.
          if (!land[j] || owner[j] == owner[i]) continue;
          auto& b = border[pid[i]];
          if (b.empty()) b.assign(kPositions + 1, 0);
          // The extra last slot collects the border with unclaimed land. The choice below does not
          // look at it, so a piece is never given to nobody.
          ++b[owner[j] >= 0 ? owner[j] : kPositions];
        }
      }
    std::vector<int16_t> give(size.size(), -1);
    for (int id = 0; id < int(size.size()); ++id) {
      if (border[id].empty()) continue;
      int best = -1;
      // The longest shared border wins and a tie goes to the lower position: 12 pixel edges with 5
      // and 8 with 9 give the piece to 5.
      for (int q = 0; q < kPositions; ++q)
        if (border[id][q] > 0 && (best < 0 || border[id][q] > border[id][best])) best = q;
      if (best >= 0) give[id] = int16_t(best);
    }
    // Ownership changes only after all pieces have been judged, so the outcome does not depend on
    // the order in which they are visited.
    for (size_t i = 0; i < N; ++i)
      if (pid[i] >= 0 && give[pid[i]] >= 0) {
        owner[i] = give[pid[i]];
        changed = true;
      }
    if (!changed) break;
  }

  out.land_owner.assign(N, -1);
  for (size_t i = 0; i < N; ++i)
    if (land[i]) {
      out.kind[i] = kPixLand;
      // Outside this function unclaimed land is plain -1; the kVoid mark stays in owner, where the
      // shore step still needs it.
      out.land_owner[i] = owner[i] >= 0 ? owner[i] : -1;
      out.label[i] = out.land_owner[i];
    }

  // 2. Navigable water: the water bodies holding an open-sea seed or a marker.
  const int nwater = Components(comp, [&](uint32_t i) { return !land[i]; });
  std::vector<bool> navigable(nwater, false);
  auto mark_water = [&](PointF p, const std::string& what) {
    const long pix = Snap(p, 4, [&](size_t i) { return !land[i]; });
    if (pix < 0) {
      err += what + ": point at map (" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) +
             ") is not in water\n";
      return -1L;
    }
    // One point opens the whole connected body of water it lies in, so a single marker is enough
    // for an inland sea.
    navigable[comp[pix]] = true;
    return pix;
  };
  std::vector<std::pair<uint32_t, int16_t>> sea_sources;
  for (const auto& r : table.rows) {
    if (r.kind != Kind::kSea) continue;
    for (PointF p : r.seeds) {
      const long pix = mark_water(p, "open sea " + Where(r));
      if (pix >= 0) sea_sources.push_back({uint32_t(pix), int16_t(r.pos)});
    }
  }
  for (PointF p : extras.navigable) mark_water(p, "navigable water");
  if (!err.empty()) return false;
  // Reads the water numbering in comp, so comp must not be refilled until the open seas are
  // labelled. The second coasts reuse it only after that.
  auto is_nav = [&](size_t i) { return !land[i] && navigable[comp[i]]; };

  // 3. Distance from the shore over navigable water, with the nearest shore's owner.
  std::vector<std::pair<uint32_t, int16_t>> shore;
  for (int y = 0; y < kMapH; ++y)
    for (int x = 0; x < kMapW; ++x) {
      const size_t i = Idx(x, y);
      if (!land[i]) continue;
      const int nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= kMapW || ny[k] >= kMapH) continue;
        if (is_nav(Idx(nx[k], ny[k]))) {
          // The source is the land pixel itself, at distance 0, so the first water pixel straight
          // off the shore has distance 10. The break lists each shore pixel once.
          shore.push_back({uint32_t(i), owner[i] >= 0 ? owner[i] : kVoid});
          break;
        }
      }
    }
  std::vector<int> wdist(N, kUnset);
  std::vector<int16_t> wowner(N, -1);
  Grow(wdist, wowner, shore, [&](uint32_t i) { return is_nav(i); });

  // 4. Open seas grow from their seeds over deep water.
  std::vector<int> sdist(N, kUnset);
  std::vector<int16_t> sowner(N, -1);
  // Water exactly kCoastalWaterWidth straight steps from the shore still counts as coastal. Off
  // unclaimed land there is no coastal strip, and open sea reaches up to the shore.
  auto deep = [&](size_t i) { return is_nav(i) && (wdist[i] > kCoastalWaterWidth * 10 || wowner[i] == kVoid); };
  for (auto& [pix, who] : sea_sources) {
    // Grow does not test its sources, so a seed left in coastal water would be claimed as open sea
    // and spread from there. It is moved in place, by up to 16 pixels.
    if (deep(pix)) continue;
    // a seed near the coast moves to the nearest deep water
    const long moved = Snap({double(pix % kMapW) + 0.5, double(pix / kMapW) + 0.5}, 16,
                            [&](size_t i) { return deep(i); });
    if (moved < 0)
      err += "open sea " + Where(table.rows[who]) + ": the seed at map (" + std::to_string(pix % kMapW) + ", " +
             std::to_string(pix / kMapW) + ") lies in coastal water\n";
    else
      pix = uint32_t(moved);
  }
  if (!err.empty()) return false;
  Grow(sdist, sowner, sea_sources, deep);
  for (size_t i = 0; i < N; ++i) {
    if (land[i] || !is_nav(i)) continue;
    if (sowner[i] >= 0) {
      out.kind[i] = kPixOpenSea;
      out.label[i] = sowner[i];
    } else if (wowner[i] >= 0) {
      out.kind[i] = kPixCoastal;
      out.label[i] = wowner[i];
    } else {
      out.kind[i] = kPixOpenSea;  // far water nobody owns
      out.label[i] = -1;
    }
  }

  // 5. Second coasts: the parts of a territory's coastal water near their seeds.
  for (const auto& r : table.rows) {
    if (r.kind != Kind::kSecondCoast) continue;
    const int t = r.coast_of;
    // Only water still labelled with the main territory is taken, so pixels already given to an
    // earlier second coast are left alone.
    const int nz = Components(comp, [&](uint32_t i) { return out.kind[i] == kPixCoastal && out.label[i] == t; });
    // Each part of the territory's coastal water goes to the nearer of its
    // two coasts' points.
    const std::vector<PointF>* anchor = nullptr;
    for (const auto& [who, pts] : extras.main_coast)
      if (who == t) anchor = &pts;
    if (!anchor) {
      err = "second coast " + Where(r) + ": extras give no maincoast points for " + Where(table.rows[t]);
      return false;
    }
    auto nearest = [&](const std::vector<PointF>& pts, std::vector<double>& near) {
      // Squared distance from each water part to its closest point in pts. With no points the huge
      // starting value stands, and that coast loses to any real distance.
      near.assign(nz, 1e18);
      for (size_t i = 0; i < N; ++i) {
        if (comp[i] < 0) continue;
        const double x = double(i % kMapW) + 0.5, y = double(i / kMapW) + 0.5;
        for (PointF s : pts)
          near[comp[i]] = std::min(near[comp[i]], (x - s.x) * (x - s.x) + (y - s.y) * (y - s.y));
      }
    };
    std::vector<double> near_second, near_first;
    nearest(r.seeds, near_second);
    nearest(*anchor, near_first);
    std::vector<bool> take(nz, false);
    // A connected part goes over whole or not at all, and a tie leaves it with the main coast.
    for (int c = 0; c < nz; ++c) take[c] = near_second[c] < near_first[c];
    int taken = 0, kept = 0;
    for (size_t i = 0; i < N; ++i)
      if (comp[i] >= 0) {
        if (take[comp[i]]) {
          out.label[i] = int16_t(r.pos);
          ++taken;
        } else {
          ++kept;
        }
      }
    // One coast ending up without water is reported but does not stop the build.
    if (taken == 0 || kept == 0)
      std::fprintf(stderr, "warning: second coast %s takes %d and leaves %d pixels of the coastal water of %s\n",
                   Where(r).c_str(), taken, kept, Where(table.rows[t]).c_str());
  }
  return true;
}

}  // namespace boardgen
