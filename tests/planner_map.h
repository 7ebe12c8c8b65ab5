// The computer players' planner on a small map: land 1-2-3-4, 2-5, 5-6, 6-7, every position of
// limit 2, 3 and 6 city sites, three nations acting in number order.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ai/neighbour_filters.h"
#include "ai/world_state.h"
#include "core/state/mapdata.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "phases/movement.h"
#include "ui/mapview.h"
#include "state_fixture.h"

namespace plannermap {

// Storage behind the LandAdj pointers. After SetUp each list starts with its count, followed by
// the neighbours, so position 2 holds 3, 1, 3, 5.
inline std::vector<int16_t> g_land[kPositions];

inline void Link(int a, int b) {
    g_land[a].push_back(static_cast<int16_t>(b));
    g_land[b].push_back(static_cast<int16_t>(a));
}

class PlannerMap : public testing::Test {
protected:
    void SetUp() override {
        SetUpSmallGame(3);
        // The lists outlive a test, so links from an earlier one would pile up.
        for (auto& l : g_land) l.clear();
        for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {3, 4}, {2, 5}, {5, 6}, {6, 7}}) Link(a, b);
        for (int p = 0; p < kPositions; ++p) {
            // The count goes in front only after the last Link, which appends bare neighbours; a
            // link added later must raise it, as AddLink does.
            g_land[p].insert(g_land[p].begin(), static_cast<int16_t>(g_land[p].size()));
            LandAdj[p] = g_land[p].data();
        }
        std::memset(TerrFlag, 0, sizeof TerrFlag);
        std::memset(AiTerritoryMarks, 0, sizeof AiTerritoryMarks);
        for (int p = 0; p < kPositions; ++p) {
            TerrFlag[p].site = 2 << 3;
            TerrInPlay[p] = 1;
        }
        TerrFlag[3].site |= kSiteCitySite;
        TerrFlag[6].site |= kSiteCitySite;
        TurnOrderCount = 3;
        for (int i = 0; i < 3; ++i) TurnOrder[i] = static_cast<int16_t>(i + 1);
        AllocWorldStateStack();
        ClearPlannedMoves();
        RoadbuildingInPlay = 0;
        MoveMode = 0;
    }
    void TearDown() override {
        for (auto& a : LandAdj) a = nullptr;
        FreeWorldStateStack();
        ClearPlannedMoves();
        MoveMode = 0;
    }
    // Marks every token of the nation at p as unmoved, earlier ones included, so a test that wants
    // fewer must lower the count afterwards. Numbers above 9 get tokens on the map but no unmoved
    // count or tokens in play here.
    static void Put(int p, int n, int count) {
        AddTokens(p, n, count);
        if (n <= 9) TerrAt(p).unmoved[n - 1] = static_cast<int8_t>(TerrAt(p).NumTok[n - 1]);
        if (n <= 9) Nations[n].tokens_inplay = static_cast<uint8_t>(Nations[n].tokens_inplay + count);
    }
    // One more land link a-b.
    static void AddLink(int a, int b) {
        for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
            g_land[x].push_back(static_cast<int16_t>(y));
            ++g_land[x][0];
            // Appending can move the list's storage, so the pointer is taken again.
            LandAdj[x] = g_land[x].data();
        }
    }
    static std::vector<int> List(const PositionList& l) { return {l.list, l.list + l.count}; }
};

}  // namespace plannermap

using plannermap::PlannerMap;
