// A small sea for the computer players' ship planning: every position coastal with population
// limit 2 and no land neighbours, route tables made per test, nation 1 valuing every position.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ai/sea_routes.h"
#include "ai/sea_transport.h"
#include "ai/world_state.h"
#include "core/state/mapdata.h"
#include "core/state/primitives.h"
#include "core/state/routes.h"
#include "core/state/terrflag.h"
#include "state_fixture.h"
#include "ui/mapview.h"

class ShipSea : public testing::Test {
protected:
    void SetUp() override {
        SetUpSmallGame(3);
        static int16_t no_neighbours[1] = {0};
        for (auto& a : LandAdj) a = no_neighbours;
        std::memset(LandAdjMatrix, 0, sizeof LandAdjMatrix);
        std::memset(TerrFlag, 0, sizeof TerrFlag);
        std::memset(AiTerritoryMarks, 0, sizeof AiTerritoryMarks);
        for (int p = 0; p < kPositions; ++p) {
            TerrFlag[p].terrain = kTerrainCoastal;
            TerrFlag[p].site = 2 << 3;
            TerrInPlay[p] = 1;
            for (int n = 1; n <= 3; ++n) TerrValue[n][p] = TerrValueBase[n][p] = 10;
        }
        for (int n = 1; n <= 3; ++n)
            for (int p = 0; p < kTerritories; ++p) TerrAnalysis[n][p] = 0x80;  // nothing threatens
        TurnOrderCount = 3;
        for (int i = 0; i < 3; ++i) TurnOrder[i] = static_cast<int16_t>(i + 1);
        RoutePaths.clear();
        CoastRouteTable.count = SeaRouteTable.count = 0;
        BuildRouteIndexes();
        AllocWorldStateStack();
        ClearPlannedMoves();
        MoveMode = 0;
    }
    void TearDown() override {
        for (auto& a : LandAdj) a = nullptr;
        std::memset(LandAdjMatrix, 0, sizeof LandAdjMatrix);
        RoutePaths.clear();
        CoastRouteTable.count = SeaRouteTable.count = 0;
        BuildRouteIndexes();
        FreeWorldStateStack();
        ClearPlannedMoves();
        MoveMode = 0;
    }
    // Tokens of n at p, unmoved and in play.
    static void Put(int p, int n, int count) {
        AddTokens(p, n, count);
        TerrAt(p).unmoved[n - 1] = TerrAt(p).NumTok[n - 1];
        Nations[n].tokens_inplay = static_cast<uint8_t>(Nations[n].tokens_inplay + count);
        Nations[n].stock = static_cast<uint8_t>(Nations[n].stock - count);
    }
    // A ship of n at p that has not moved.
    static int Ship(int p, int n) {
        Nation& nat = Nations[n];
        const int slot = nat.ships_inplay++;
        nat.ship[slot] = static_cast<int16_t>(p + 1);
        nat.ship_moves[slot] = 4;
        ++TerrAt(p).ships[n - 1];
        TerrAt(p).selected_ship[n - 1] = static_cast<uint8_t>(slot);
        return slot;
    }
    // A coast route entry a-b with its intermediate places.
    static void Route(int a, int b, std::vector<uint8_t> path) {
        const int lo = std::min(a, b), hi = std::max(a, b);
        if (a > b) std::reverse(path.begin(), path.end());
        RouteTableEntry e{static_cast<uint8_t>(lo), static_cast<uint8_t>(hi), 1,
                          static_cast<int32_t>(RoutePaths.size() / 4)};
        path.resize(4, kNoPlace);
        RoutePaths.insert(RoutePaths.end(), path.begin(), path.end());
        CoastRouteTable.entries[CoastRouteTable.count++] = e;
        BuildRouteIndexes();
    }
    // A ship of nation 1 at 10 with two equal destinations, 20 past 11 and 12 and 30 past 31 and
    // 32, two spare tokens on the way to each.
    static void TwoEqualDestinations() {
        Route(10, 20, {11, 12});
        Route(10, 30, {31, 32});
        Put(11, 1, 2);
        Put(31, 1, 2);
        Ship(10, 1);
    }
    static std::string Board() {
        return std::string(reinterpret_cast<const char*>(&Game.board), sizeof Game.board);
    }
    static std::string Lists() {
        return std::string(reinterpret_cast<const char*>(&PlannedMoves), sizeof PlannedMoves);
    }
};
