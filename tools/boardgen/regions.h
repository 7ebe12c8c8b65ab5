// Divides the map into positions: land territories grown from their seed
// points over land, coastal waters given to the nearest shore, open seas
// grown from their seeds over deep water, second coasts cut out of the
// coastal waters of their territories.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "geo.h"
#include "table.h"

namespace boardgen {

// Water within this distance (pixels) of a shore is coastal water.
constexpr int kCoastalWaterWidth = 6;

enum PixelKind : uint8_t { kPixLand = 0, kPixLake = 1, kPixCoastal = 2, kPixOpenSea = 3 };

struct Regions {
  std::vector<uint8_t> land;    // 1 land
  std::vector<uint8_t> kind;    // PixelKind
  std::vector<int16_t> label;   // position of the pixel, -1 none
  std::vector<int16_t> land_owner;  // land pixels: territory, -1 unclaimed
  std::vector<uint8_t> river;   // 1 on a river line
  int At(int x, int y) const { return label[size_t(y) * kMapW + x]; }
};

bool BuildRegions(const Geography& geo, const Table& table, const BoardExtras& extras, Regions& out,
                  std::string& err);

}  // namespace boardgen
