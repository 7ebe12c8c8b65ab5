// The board files in the byte layouts the game loads: the territory flag
// file, shapes, outlines, adjacency lists and route files. Writers for the
// generator and careful readers for the validator.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace boardgen {

#pragma pack(push, 1)
struct TerrFlagRecord {
  uint8_t terrain;    // bit 1 coastal; bits 4-7 start nation
  uint8_t site;       // bits 3-5 population limit; bit 6 city site; bit 7 flood plain
  uint8_t map_flags;  // bit 0 ai flag (bits 1, 2 are set by the loader)
  int16_t token_x, token_y, ship_x, ship_y, city_x, city_y, limit_x, limit_y;
  int8_t view_col, view_row;
  uint8_t in_play[14];
};
#pragma pack(pop)
static_assert(sizeof(TerrFlagRecord) == 35, "territory flag record is 35 bytes");

constexpr int16_t kTerrFlagVersion = 3;
constexpr int16_t kNoMarker = 5000;

// One shape: rows first_row..last_row, each with one or more runs. An empty
// row is written as a run whose end lies before its start.
struct Shape {
  int first_row = 0, last_row = -1;
  std::vector<std::vector<std::pair<int16_t, int16_t>>> rows;  // runs per row
};

// One outline: points per row, rows start_row+1 .. (start_row is one above the first).
struct Outline {
  int first_row = 0;
  std::vector<std::vector<int16_t>> rows;  // x values per row, ascending
};

using AdjLists = std::vector<std::vector<int16_t>>;  // 160 lists

struct RouteEntry {
  uint8_t from, to;
  std::vector<std::array<uint8_t, 4>> paths;  // intermediate positions, 255 unused
};

struct RouteFile {
  std::vector<RouteEntry> coast, sea;
};

constexpr int kCoastRouteSlots = 1040;
constexpr int kSeaRouteSlots = 2760;
constexpr int kMaxPathsPerPair = 350;
constexpr uint32_t kMaxBlockWords = 65535;

// Byte images of the files.
std::vector<uint8_t> EncodeTerrFlags(const std::array<TerrFlagRecord, 160>& recs);
std::vector<uint8_t> EncodeShapes(const std::vector<Shape>& shapes);
std::vector<uint8_t> EncodeOutlines(const std::vector<Outline>& outlines, int first, int last);
std::vector<uint8_t> EncodeAdjacency(const AdjLists& lists);
std::vector<uint8_t> EncodeRoutes(const RouteFile& routes);

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& err);
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& err);

// Readers: every count and index is checked; false with a message on a bad file.
bool DecodeTerrFlags(const std::vector<uint8_t>& b, std::array<TerrFlagRecord, 160>& recs, std::string& err);
bool DecodeShapes(const std::vector<uint8_t>& b, std::vector<Shape>& shapes, std::string& err);
bool DecodeOutlines(const std::vector<uint8_t>& b, int count, std::vector<Outline>& outlines, std::string& err);
bool DecodeAdjacency(const std::vector<uint8_t>& b, AdjLists& lists, std::string& err);
bool DecodeRoutes(const std::vector<uint8_t>& b, RouteFile& routes, std::string& err);

}  // namespace boardgen
