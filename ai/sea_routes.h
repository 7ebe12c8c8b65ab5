// The computer players' questions about ship routes, answered from the precomputed route tables
// and the live board: reach within some movement points, the positions a ship can reach, and the
// concrete routes between two positions, preferring routes through the nation's own tokens and
// the open seas.
#pragma once

#include <cstdint>
#include <vector>

#include "core/state/routes.h"
#include "core/state/territory.h"

constexpr int kSeaRouteCapacity = kMaxPathsPerPair;
constexpr uint8_t kNoPlace = 255;

#pragma pack(push, 1)
struct SeaRoute {
    uint8_t route[6];    // sailing order, kNoPlace behind the end
    int8_t slack;        // movement points left after the whole route
    uint8_t key;         // the planners' sort key
    int8_t pickups[6];   // tokens taken aboard (negative) or landed (positive) at each place
    int16_t score;       // the planners' score
};
#pragma pack(pop)
static_assert(sizeof(SeaRoute) == 16);

extern SeaRoute SeaRoutes[kSeaRouteCapacity];
extern int32_t SeaRouteCount;
extern int32_t SeaReachable[kPositions];
// 0..7 for the eight open seas, 8 for every other position.
extern const uint8_t (&OpenSeaIndex)[kPositions];

int CoastTableWithin(int lo, int hi, int steps);
int SeaTableWithin(int lo, int hi, int steps);
// 1 when the shortest path between a and b in the nation's table needs at most steps points.
int SeaRouteWithin(int a, int b, int nation, int steps);
void MarkSeaReachableAreas(int from, int nation, int steps);
void CollectCoastRoutes(int lo, int hi, int nation, int steps);
void CollectSeaRoutes(int lo, int hi, int nation, int steps);
// SeaRoutes from a to b in sailing order, with their slack.
void BuildSeaRoutes(int a, int b, int nation, int steps);
// Every position that MarkSeaReachableAreas(from, nation, ...) and the routes BuildSeaRoutes gives
// between from and a position it marks can read or name, with the territories of them all; in
// position order.
const std::vector<uint8_t>& PositionsAroundRoutesFrom(int from, int nation);
// Forgets the answers BuildSeaRoutes remembered.
void ForgetSeaRoutes();
