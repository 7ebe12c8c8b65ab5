// The computer players' precomputed sea routes ("%s%d.RL") and their indexes, and the loading of
// the adjacency lists with the route file for a board set-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/state/territory.h"

constexpr int kCoastRouteSlots = 1040;
constexpr int kSeaRouteSlots = 2760;
constexpr size_t kRouteHeaderBytes = 30412;  // blob size, both tables
// The most paths one pair may have: the computer players' route list holds no more.
constexpr int kMaxPathsPerPair = 350;

#pragma pack(push, 1)
struct RouteTableEntry {
    uint8_t from;         // the lower position
    uint8_t to;           // the higher
    int16_t path_count;
    int32_t first_path;   // row in the path blob
};
template <int Slots>
struct RouteTable {
    int32_t count;
    RouteTableEntry entries[Slots];
};
#pragma pack(pop)
static_assert(sizeof(RouteTableEntry) == 8);
static_assert(sizeof(RouteTable<kCoastRouteSlots>) == 8324);
static_assert(sizeof(RouteTable<kSeaRouteSlots>) == 22084);

extern RouteTable<kCoastRouteSlots> CoastRouteTable;  // nations without Astronomy
extern RouteTable<kSeaRouteSlots> SeaRouteTable;      // nations holding it
// Rows of four intermediate positions, 255 in unused places.
extern std::vector<uint8_t> RoutePaths;
extern int16_t CoastRouteIndex[kPositions];
extern int16_t SeaRouteIndex[kPositions];
// Counts every change to the route tables made through the loaders and BuildRouteIndexes, so
// that tables derived from them know when to rebuild.
extern uint32_t RouteTablesGeneration;

// The route file name for a player count: RoutePrefix, the count and ".RL".
std::string RouteFileName(int player_count);

// Reads the route tables from bytes in memory; false with *error set when bad.
bool ParseRouteFile(const std::vector<uint8_t>& bytes, const char* name, std::string* error);
void BuildRouteIndexes();

// Reads the three adjacency files, removes the positions out of play, builds the land matrix,
// reads the route file and builds the route indexes. Needs TerrInPlay and PlayerCount.
void LoadAdjacencyAndRoutes();
