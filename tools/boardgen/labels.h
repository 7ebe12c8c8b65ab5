// The territory names painted on the map picture: where each one goes, the file that records the
// places, and the check that no name lies under another or under a piece the game draws.
//
// A name lies inside its own territory, or beside it on land (a sea's name on water), clear of
// every other name and of the token, ship, city and population-limit positions of the territory
// flag file, with the room those pieces take on the screen. A name too long for its territory is
// set in the narrow font; an island too small for its name has it on the water beside it.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "board.h"
#include "regions.h"
#include "table.h"

namespace boardgen {

// A rectangle of map pixels, corners inclusive.
struct MapRect {
  int x0, y0, x1, y1;
  bool Hits(const MapRect& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

// One painted name: the text is centred on (x, y), in the narrow font when narrow; box is the
// text with a pixel of margin around it.
struct MapLabel {
  int pos = -1;
  std::string text;
  int x = 0, y = 0;
  bool narrow = false;
  MapRect box{};
};

// The room of the pieces at a position's flag positions: a token stack on land, a ship where the
// flag record is coastal, a city and a population-limit marker where it has them.
std::vector<MapRect> PieceRoom(const TerrFlagRecord& f, bool land);

// Places every name of the table (second coasts have none). False with err naming the territory
// that finds no place.
bool PlaceLabels(const Table& table, const Regions& rg, const Board& board, std::vector<MapLabel>& out,
                 std::string& err);

// "maplabel.txt": one line per name, "pos x0 y0 x1 y1 name".
std::string LabelFileText(const std::vector<MapLabel>& labels);
bool ParseLabelFile(const std::string& text, std::vector<MapLabel>& out, std::string& err);

// Problems of a label file against the flag file: a name box over another or over a piece.
// land: the positions that hold token stacks.
std::vector<std::string> LabelOverlaps(const std::vector<MapLabel>& labels, const std::array<TerrFlagRecord, 160>& flags,
                                       const std::array<bool, 160>& land);

}  // namespace boardgen
