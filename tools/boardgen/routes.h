// Precomputed ship routes for one player count: every pair of coastal
// positions in play joined by paths of at most four intermediate positions.
#pragma once
#include <array>
#include <string>

#include "board_files.h"

namespace boardgen {

struct RouteFigures {
  int coast_pairs = 0, sea_pairs = 0;            // pairs within five steps
  int coast_kept = 0, sea_kept = 0;              // pairs written
  int coast_paths = 0, sea_paths = 0;            // paths written
  int most_paths_coast = 0, most_paths_sea = 0;  // largest pair before the cut
  int pairs_cut = 0;                             // pairs whose path list was cut at the limit
  int coast_dropped_far = 0, sea_dropped_far = 0;  // pairs left out for want of table slots
  std::array<int, 5> coast_by_steps{}, sea_by_steps{};  // pairs by the steps of their shortest path - 1
};

// in_play: positions of this player count; coastal: coastal positions (ends of routes).
// When a table has too few slots for every pair, the pairs with the longest
// shortest path are left out first, and among pairs of equal length those
// whose ends lie farthest apart on the map (where: map point of each position).
RouteFile BuildRoutes(const AdjLists& coast, const AdjLists& sea, const std::array<bool, 160>& in_play,
                      const std::array<bool, 160>& coastal, RouteFigures& figures,
                      const std::array<std::pair<int, int>, 160>* where = nullptr);

}  // namespace boardgen
