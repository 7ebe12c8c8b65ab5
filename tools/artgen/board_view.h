// The nation-choice boards as the board generator drew them, and which land each pixel shows.
#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "canvas.h"

namespace artgen {

// Reads a GIF picture written by the board generator; false with a message when it cannot.
bool ReadBoardGif(const std::string& path, Canvas& out, std::string& err);

// Per pixel of a 624 x 319 board picture: the land territory it shows, -1 for sea and
// unclaimed land, and the land territory whose land or coastal waters it shows; the land on the
// full map the pictures are scaled from; and each territory's starting nation (0 none) and name.
struct BoardLand {
  int w = 624, h = 319;
  std::vector<int> owner, zone;
  int map_w = 0, map_h = 0;
  std::vector<int> map_owner;
  std::array<int, 160> start_nation{};
  std::map<std::string, int> territory;  // name -> territory
};

// Builds the land of the board from the readable sources (data/geo, data/board).
bool LoadBoardLand(const std::string& data_src_dir, BoardLand& out, std::string& err);

}  // namespace artgen
