// Fuzzes the board loaders. The first byte chooses the file: the territory flags, the shapes, the
// two outline files, an adjacency file, or the route file (given as edits of an empty valid route
// file, which is larger than most inputs). Bad data must be refused with a message, never read out
// of bounds; data that is accepted must stay within its ranges.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/state/mapdata.h"
#include "core/state/routes.h"
#include "core/state/terrflag.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    std::string error;
    char text[200];
    switch (data[0] % 6) {
        case 0:
            ParseTerrFlagFile(bytes.data(), bytes.size(), text, sizeof text);
            break;
        case 1:
            if (ParseShapeFile(bytes, "mapdataz.dat", &error)) {
                for (const int16_t* s : TerrShapes)
                    if (s == nullptr || s[1] > s[2]) __builtin_trap();
            }
            break;
        case 2:
            ParseBorderFile(bytes, 0, 65, &BorderData1, "borders1.dat", &error);
            break;
        case 3:
            ParseBorderFile(bytes, 65, 92, &BorderData2, "borders2.dat", &error);
            break;
        case 4:
            if (ParseAdjacencyFile(bytes, &LandAdjData, LandAdj, "landadj.dat", &error)) {
                std::memset(TerrInPlay, 1, sizeof TerrInPlay);
                for (size_t i = 0; i < bytes.size() && i < 160; ++i) TerrInPlay[i] = bytes[i] & 1;
                for (auto& l : CoastAdj) l = nullptr;
                for (auto& l : SeaAdj) l = nullptr;
                RemoveOutOfPlayPositions();
            }
            break;
        default: {
            std::vector<uint8_t> route(kRouteHeaderBytes + 64, 0);
            route[0] = 64;
            size_t i = 1;
            for (; i + 3 <= size; i += 3) {
                const size_t offset = (static_cast<size_t>(data[i]) | static_cast<size_t>(data[i + 1]) << 8) %
                                      route.size();
                route[offset] = data[i + 2];
            }
            if (ParseRouteFile(route, "4.RL", &error)) {
                BuildRouteIndexes();
                for (int p = 0; p < kPositions; ++p) {
                    const int c = CoastRouteIndex[p];
                    if (c >= 0) {
                        const RouteTableEntry& e = CoastRouteTable.entries[c];
                        if (static_cast<size_t>(e.first_path + e.path_count) * 4 > RoutePaths.size()) __builtin_trap();
                    }
                }
            }
            break;
        }
    }
    return 0;
}
