/*
 * Loads the adjacency lists and the sea routes for a board set-up and checks the route data before
 * it is used. ParseRouteFile validates a whole file in memory, then replaces both route tables and
 * the path rows; BuildRouteIndexes must follow, since the indexes still describe the previous
 * tables. LoadAdjacencyAndRoutes runs these steps in order and ends the program if a file is
 * missing or bad.
 */
#include "core/state/routes.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/state/datapaths.h"
#include "core/state/exit.h"
#include "core/state/mapdata.h"
#include "platform/files.h"

RouteTable<kCoastRouteSlots> CoastRouteTable;
RouteTable<kSeaRouteSlots> SeaRouteTable;
uint32_t RouteTablesGeneration = 0;
std::vector<uint8_t> RoutePaths;
int16_t CoastRouteIndex[kPositions];
int16_t SeaRouteIndex[kPositions];

namespace {

template <int Slots>
bool CheckTable(const RouteTable<Slots>& table, size_t rows, const char* which, const char* name,
                std::string* error) {
    char text[160];
    if (table.count < 0 || table.count > Slots) {
        std::snprintf(text, sizeof text, "%s: %s route count %d out of range\n", name, which, table.count);
        *error = text;
        return false;
    }
    for (int i = 0; i < table.count; ++i) {
        const RouteTableEntry& e = table.entries[i];
        // The tests for negative values come before the casts to size_t, where a negative number
        // would turn into a huge one. The last test keeps the pair's rows inside the blob:
        // first_path 98 with 3 paths needs at least 101 rows.
        const bool bad = e.from >= kPositions || e.to >= kPositions || e.path_count < 0 ||
                         e.path_count > kMaxPathsPerPair || e.first_path < 0 ||
                         static_cast<size_t>(e.first_path) + static_cast<size_t>(e.path_count) > rows;
        if (bad) {
            std::snprintf(text, sizeof text, "%s: %s route %d out of range\n", name, which, i);
            *error = text;
            return false;
        }
    }
    return true;
}

// Stores the first entry whose from is p, or -1 if there is none. Entries starting from 3, 3 and 7
// give index 0 for position 3 and 2 for position 7.
template <int Slots>
void BuildIndex(const RouteTable<Slots>& table, int16_t* index) {
    for (int p = 0; p < kPositions; ++p) {
        index[p] = -1;
        for (int i = 0; i < table.count; ++i) {
            if (table.entries[i].from == p) {
                index[p] = static_cast<int16_t>(i);
                break;
            }
        }
    }
}

void LoadAdjacency(const char* name, std::vector<int16_t>* block, int16_t** lists) {
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(name, bytes)) {
        std::snprintf(ExitMessage, sizeof ExitMessage, "Can't find %s\n", name);
        ExitProgram();
    }
    std::string error;
    if (!ParseAdjacencyFile(bytes, block, lists, name, &error)) FatalError(error.c_str());
}

}  // namespace

std::string RouteFileName(int player_count) { return RoutePrefix + std::to_string(player_count) + ".RL"; }

bool ParseRouteFile(const std::vector<uint8_t>& bytes, const char* name, std::string* error) {
    char text[160];
    if (bytes.size() < kRouteHeaderBytes) {
        std::snprintf(text, sizeof text, "%s: shorter than its route tables (%zu bytes)\n", name, bytes.size());
        *error = text;
        return false;
    }
    uint32_t blob_size;
    std::memcpy(&blob_size, bytes.data(), 4);
    // Rows are four bytes, hence the multiple of 4. The subtraction cannot wrap, because the
    // header length was checked above. Bytes after the blob are ignored.
    if (blob_size % 4 != 0 || blob_size > bytes.size() - kRouteHeaderBytes) {
        std::snprintf(text, sizeof text, "%s: path blob size %u does not fit the file\n", name, blob_size);
        *error = text;
        return false;
    }
    // Both tables are read into temporary copies, so a file that fails a later check leaves the
    // current routes untouched.
    auto coast = std::make_unique<RouteTable<kCoastRouteSlots>>();
    auto sea = std::make_unique<RouteTable<kSeaRouteSlots>>();
    std::memcpy(coast.get(), bytes.data() + 4, sizeof *coast);
    std::memcpy(sea.get(), bytes.data() + 4 + sizeof *coast, sizeof *sea);
    const size_t rows = blob_size / 4;
    if (!CheckTable(*coast, rows, "coast", name, error) || !CheckTable(*sea, rows, "sea", name, error)) return false;
    const uint8_t* blob = bytes.data() + kRouteHeaderBytes;
    for (size_t i = 0; i < blob_size; ++i) {
        // 255 is let through because it fills the unused places of a row.
        if (blob[i] >= kPositions && blob[i] != 255) {
            std::snprintf(text, sizeof text, "%s: path row %zu names position %d\n", name, i / 4, blob[i]);
            *error = text;
            return false;
        }
    }
    CoastRouteTable = *coast;
    SeaRouteTable = *sea;
    RoutePaths.assign(blob, blob + blob_size);
    ++RouteTablesGeneration;
    return true;
}

void BuildRouteIndexes() {
    // Counted here as well as in ParseRouteFile, so tables filled without the parser are also
    // noticed; a normal load raises the count twice.
    ++RouteTablesGeneration;
    BuildIndex(CoastRouteTable, CoastRouteIndex);
    BuildIndex(SeaRouteTable, SeaRouteIndex);
}

void LoadAdjacencyAndRoutes() {
    LoadAdjacency("landadj.dat", &LandAdjData, LandAdj);
    LoadAdjacency("coastadj.dat", &CoastAdjData, CoastAdj);
    LoadAdjacency("seaadj.dat", &SeaAdjData, SeaAdj);
    // This works on the lists just read, so it has to come after all three loads.
    RemoveOutOfPlayPositions();

    const std::string route_name = RouteFileName(PlayerCount);
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(route_name, bytes)) FatalCantOpenFile(route_name.c_str());
    std::string error;
    if (!ParseRouteFile(bytes, route_name.c_str(), &error)) FatalError(error.c_str());
    BuildRouteIndexes();
}
