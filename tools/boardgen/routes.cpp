/*
 * Turns adjacency lists into ship routes by a depth-first search, run once over the coast lists
 * and once over the sea lists. For each coastal start in play, Table has Walk gather the paths to
 * higher-numbered ends, orders and trims them per pair, and then thins out the pairs if they
 * outnumber the slots. Figures are filled along the way: some are assigned, but path totals, cut
 * pairs and step counts are added to, so BuildRoutes needs a RouteFigures that starts at zero.
 */
#include "routes.h"

#include <algorithm>
#include <map>
#include <vector>

namespace boardgen {
namespace {

using Path = std::vector<int>;  // intermediate positions

// All simple paths from a to every b > a with at most four intermediates,
// along the given lists, restricted to positions in play.
void Walk(int a, const AdjLists& adj, const std::array<bool, 160>& in_play, const std::array<bool, 160>& coastal,
          std::map<int, std::vector<Path>>& out) {
  // The stack holds the start and the intermediates of the current path, and on marks the same
  // positions, so no path visits a position twice. Both are undone after each recursive call.
  std::vector<int> stack{a};
  std::array<bool, 160> on{};
  on[a] = true;
  auto rec = [&](auto&& self, int at) -> void {
    for (int n : adj[at]) {
      if (!in_play[n] || on[n]) continue;
      // Recorded before n is pushed, so a path holds neither of its ends; a direct neighbour gets
      // an empty path. Taking just n > a keeps a pair from being found again from its other end.
      // The search still goes on through n, which can be an end and an intermediate alike.
      if (n > a && coastal[n]) out[n].push_back(Path(stack.begin() + 1, stack.end()));
      if (stack.size() < 5) {  // start + up to four intermediates before the next step
        stack.push_back(n);
        on[n] = true;
        self(self, n);
        on[n] = false;
        stack.pop_back();
      }
    }
  };
  rec(rec, a);
}

std::vector<RouteEntry> Table(const AdjLists& adj, const std::array<bool, 160>& in_play,
                              const std::array<bool, 160>& coastal, int slots, int& pairs, int& kept, int& paths,
                              int& most, int& cut, int& dropped, std::array<int, 5>& by_steps,
                              const std::array<std::pair<int, int>, 160>* where) {
  struct Cand {
    RouteEntry e;
    size_t shortest;
  };
  std::vector<Cand> all;
  for (int a = 0; a < 160; ++a) {
    if (!in_play[a] || !coastal[a]) continue;
    std::map<int, std::vector<Path>> found;
    Walk(a, adj, in_play, coastal, found);
    for (auto& [b, list] : found) {
      // Shortest first, then by position numbers, so the cut below removes the longest paths and
      // the result does not depend on the order of the adjacency lists.
      std::stable_sort(list.begin(), list.end(), [](const Path& x, const Path& y) {
        return x.size() != y.size() ? x.size() < y.size() : x < y;
      });
      most = std::max(most, int(list.size()));
      if (list.size() > size_t(kMaxPathsPerPair)) {
        list.resize(kMaxPathsPerPair);
        ++cut;
      }
      Cand c;
      c.e.from = uint8_t(a);
      c.e.to = uint8_t(b);
      c.shortest = list.front().size();
      for (const Path& p : list) {
        // Unused places hold 255, which no position reaches. With 3 next to 10 and 10 next to 7,
        // the pair 3 to 7 gets the row 10, 255, 255, 255 and counts under by_steps[1].
        std::array<uint8_t, 4> row{255, 255, 255, 255};
        for (size_t k = 0; k < p.size(); ++k) row[k] = uint8_t(p[k]);
        c.e.paths.push_back(row);
      }
      all.push_back(std::move(c));
    }
  }
  pairs = int(all.size());
  for (const auto& c : all) ++by_steps[c.shortest];
  // Too many pairs for the table: the farthest pairs go first (they are the
  // least likely to be sailed within one movement phase).
  if (int(all.size()) > slots) {
    std::vector<size_t> order(all.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    auto apart = [&](const Cand& c) {
      // Without map points all distances are equal, and the stable sort then keeps pairs of equal
      // length in order of from and to.
      if (!where) return 0L;
      const long dx = (*where)[c.e.from].first - (*where)[c.e.to].first;
      const long dy = (*where)[c.e.from].second - (*where)[c.e.to].second;
      return dx * dx + dy * dy;
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
      if (all[x].shortest != all[y].shortest) return all[x].shortest < all[y].shortest;
      return apart(all[x]) < apart(all[y]);
    });
    // Marking the survivors instead of copying them in sorted order leaves the table ascending by
    // from, then to.
    std::vector<bool> keep(all.size(), false);
    for (int k = 0; k < slots; ++k) keep[order[k]] = true;
    std::vector<Cand> kept_list;
    for (size_t k = 0; k < all.size(); ++k)
      if (keep[k]) kept_list.push_back(std::move(all[k]));
    dropped = int(all.size()) - slots;
    all = std::move(kept_list);
  }
  std::vector<RouteEntry> entries;
  for (auto& c : all) {
    paths += int(c.e.paths.size());
    entries.push_back(std::move(c.e));
  }
  kept = int(entries.size());
  return entries;
}

}  // namespace

RouteFile BuildRoutes(const AdjLists& coast, const AdjLists& sea, const std::array<bool, 160>& in_play,
                      const std::array<bool, 160>& coastal, RouteFigures& f,
                      const std::array<std::pair<int, int>, 160>* where) {
  RouteFile rf;
  rf.coast = Table(coast, in_play, coastal, kCoastRouteSlots, f.coast_pairs, f.coast_kept, f.coast_paths,
                   f.most_paths_coast, f.pairs_cut, f.coast_dropped_far, f.coast_by_steps, where);
  rf.sea = Table(sea, in_play, coastal, kSeaRouteSlots, f.sea_pairs, f.sea_kept, f.sea_paths, f.most_paths_sea,
                 f.pairs_cut, f.sea_dropped_far, f.sea_by_steps, where);
  return rf;
}

}  // namespace boardgen
