// From the divided map and the territory table to the board: adjacency
// lists, drawing positions, scroll presets, shapes and outlines.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "board_files.h"
#include "regions.h"
#include "table.h"

namespace boardgen {

struct Board {
  std::array<TerrFlagRecord, 160> flags{};
  AdjLists land, coast, sea;
  std::vector<Shape> shapes;      // 160
  std::vector<Outline> outlines;  // 157
  std::array<bool, 160> coastal{};
};

bool BuildBoard(const Table& table, const BoardExtras& extras, const Regions& regions, Board& board,
                std::string& err);

// Window origin of the map view for a scroll row.
inline int RowOriginY(int row) { return (row / 2) * 71 + (row % 2) * 35; }

}  // namespace boardgen
