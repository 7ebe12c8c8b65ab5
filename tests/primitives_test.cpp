// The state primitives keep the territory records and the nation records in agreement.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/state/exit.h"
#include "core/state/mapdata.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/terrnames.h"
#include "state_fixture.h"

namespace {

std::vector<int> Occupied(int n) {
    const Nation& r = Nations[n];
    return std::vector<int>(r.terr_occp, r.terr_occp + r.terr_occp_count);
}

class Primitives : public testing::Test {
protected:
    void SetUp() override {
        SetUpSmallGame(4);
        for (TerrFlagRecord& f : TerrFlag) f = TerrFlagRecord{};
    }
    static void SetLimit(int position, int limit) {
        TerrFlag[position].site = static_cast<uint8_t>(limit << 3);
    }
};

TEST_F(Primitives, PresenceAndTerritoryListBookkeeping) {
    AddTokens(10, 2, 0);
    AddTokens(10, 2, -3);
    EXPECT_EQ(TerrAt(10).NumOccupyingNations, 0);
    EXPECT_EQ(TerrAt(10).OccpNat[1], 0);
    EXPECT_TRUE(Occupied(2).empty());

    AddTokens(10, 2, 2);
    AddTokens(20, 2, 1);
    AddTokens(10, 2, 1);  // listed once
    AddTokens(10, 3, 1);
    EXPECT_EQ(Occupied(2), (std::vector<int>{11, 21}));
    EXPECT_EQ(TerrAt(10).NumTok[1], 3);
    EXPECT_EQ(TerrAt(10).NumOccupyingNations, 2);

    RemoveTokens(10, 2, 0, 1);  // two left: still present
    EXPECT_EQ(TerrAt(10).OccpNat[1], 2);
    EXPECT_EQ(Occupied(2), (std::vector<int>{11, 21}));
    RemoveTokens(10, 2, 0, 2);  // the last ones: presence cleared and the list shifted
    EXPECT_EQ(TerrAt(10).OccpNat[1], 0);
    EXPECT_EQ(TerrAt(10).NumOccupyingNations, 1);
    EXPECT_EQ(Occupied(2), (std::vector<int>{21}));

    // A civil-war faction counts like any nation.
    AddTokens(30, 12, 2);
    EXPECT_EQ(TerrAt(30).OccpNat[11], 12);
    EXPECT_EQ(TerrAt(30).NumOccupyingNations, 1);
}

TEST_F(Primitives, MoveTokensFromUnmovedLowersBothCounts) {
    AddTokens(5, 1, 3);
    TerrAt(5).unmoved[0] = 3;
    MoveTokens(5, 6, 1, 1, 2);
    EXPECT_EQ(TerrAt(5).NumTok[0], 1);
    EXPECT_EQ(TerrAt(5).unmoved[0], 1);
    EXPECT_EQ(TerrAt(6).NumTok[0], 2);
    EXPECT_EQ(Occupied(1), (std::vector<int>{6, 7}));
}

// A 56th territory cannot be listed: a nation with a full list has all its tokens on the map,
// one in each, so a token arriving somewhere new was never the nation's. The program stops naming
// the fault, the list never overflows and nothing changes.
TEST_F(Primitives, TerritoryListNeverOverflows) {
    for (int p = 0; p < 55; ++p) AddTokens(p, 1, 1);
    EXPECT_EQ(Nations[1].terr_occp_count, 55);
    const Nation before = Nations[1];
    const TerrRecord there = TerrAt(100);
    try {
        AddTokens(100, 1, 1);
        ADD_FAILURE() << "a 56th territory was taken silently";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.status, 1);
        EXPECT_STREQ(ExitMessage,
                     ("No room in the territory list of nation 1 for " + std::string(TerritoryName(100)) +
                      ". REPORT THIS!")
                         .c_str());
    }
    EXPECT_EQ(std::memcmp(&before, &Nations[1], sizeof before), 0);
    EXPECT_EQ(std::memcmp(&there, &TerrAt(100), sizeof there), 0);
    AddTokens(3, 1, 2);  // a listed one still takes tokens
    EXPECT_EQ(TerrAt(3).NumTok[0], 3);
    // Moving the last token of a listed territory frees its entry for the new one.
    MoveTokens(4, 100, 1, 0, 1);
    EXPECT_EQ(TerrAt(100).NumTok[0], 1);
    EXPECT_EQ(Nations[1].terr_occp_count, 55);
}

TEST_F(Primitives, PopulationLimitWithAgriculture) {
    struct Case {
        const char* what;
        bool agriculture;
        int own_tokens, other_tokens;
        int expected;
    };
    const Case cases[] = {
        {"alone, with Agriculture", true, 1, 0, 3},
        {"shared, with Agriculture", true, 1, 1, 2},
        {"empty, with Agriculture", true, 0, 0, 2},
        {"alone, without", false, 1, 0, 2},
        {"other nation alone", true, 0, 1, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        SetLimit(40, 2);
        Nations[3].advance[kAgriculture] = c.agriculture ? 1 : 0;
        AddTokens(40, 3, c.own_tokens);
        AddTokens(40, 4, c.other_tokens);
        EXPECT_EQ(PopulationLimit(40, 3), c.expected) << c.what;
    }
}

TEST_F(Primitives, ReduceCityPlacesUpToTheLimitFromStock) {
    struct Case {
        bool agriculture;
        int stock;
        int placed;
    };
    for (const Case& c : {Case{true, 2, 2}, Case{true, 5, 3}, Case{false, 5, 2}, Case{true, 0, 0}}) {
        SetUp();
        SetLimit(70, 2);
        Nations[5].advance[kAgriculture] = c.agriculture ? 1 : 0;
        Nations[5].stock = static_cast<uint8_t>(c.stock);
        Nations[5].tokens_inplay = 0;
        ASSERT_TRUE(AddCity(70, 5));
        ReduceCity(70, 5);
        EXPECT_EQ(TerrAt(70).NumTok[4], c.placed) << c.stock;
        EXPECT_EQ(Nations[5].stock, c.stock - c.placed);
        EXPECT_EQ(Nations[5].tokens_inplay, c.placed);
        EXPECT_EQ(Nations[5].cities_built, 0);
        EXPECT_EQ(CityBuilt[70].flags & kCityPresent, 0);
        EXPECT_EQ(CityBuilt[70].round, 255);
    }
}

TEST_F(Primitives, CitiesAreListedBoundedAndRemovedKeepingThePlan) {
    Round = 0x1234;
    CityBuilt[8].flags = kCityPlanned;
    ASSERT_TRUE(AddCity(8, 2));
    EXPECT_EQ(CityBuilt[8].owner, 2);
    EXPECT_EQ(CityBuilt[8].round, 0x34);
    for (int p = 0; p < 9; ++p) ASSERT_TRUE(AddCity(20 + p, 2));
    EXPECT_EQ(Nations[2].cities_built, 10);
    EXPECT_FALSE(AddCity(50, 2));  // the eleventh city has no entry
    EXPECT_EQ(CityBuilt[50].flags, 0);
    EXPECT_EQ(Nations[2].cities_built, 10);

    RemoveCity(8, 2);
    EXPECT_EQ(CityBuilt[8].flags, kCityPlanned);
    EXPECT_EQ(CityBuilt[8].owner, 0);
    EXPECT_EQ(Nations[2].cities_built, 9);
    EXPECT_EQ(Nations[2].city_loc[0], 21);
    EXPECT_EQ(Nations[2].city_loc[8], 29);
    EXPECT_EQ(Nations[2].city_loc[9], 0);
    RemoveCity(99, 2);  // not one of its cities: the list stays as it is
    EXPECT_EQ(Nations[2].cities_built, 9);
}

// Places ships of nation n at the given positions, slots in order.
void PlaceShips(int n, std::vector<int> positions) {
    Nation& r = Nations[n];
    r.ships_inplay = static_cast<uint8_t>(positions.size());
    for (size_t s = 0; s < positions.size(); ++s) {
        r.ship[s] = static_cast<int16_t>(positions[s] + 1);
        ++TerrAt(positions[s]).ships[n - 1];
        TerrAt(positions[s]).selected_ship[n - 1] = static_cast<uint8_t>(s);
    }
}

TEST_F(Primitives, RemoveShipCompactsTheSlotsAndReselects) {
    struct Case {
        std::vector<int> ships;
        int slot;
        std::vector<int> left;  // ship entries afterwards (position + 1), all four slots
    };
    const Case cases[] = {
        {{10, 20, 30}, 0, {21, 31, 0, 0}},
        {{10, 20, 30}, 2, {11, 21, 0, 0}},
        {{10, 20, 30, 40}, 1, {11, 31, 41, 0}},
        {{10, 10}, 0, {11, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SetUp();
        PlaceShips(3, c.ships);
        const int where = c.ships[c.slot];
        const int before = TerrAt(where).ships[2];
        RemoveShip(c.slot, 3);
        const Nation& r = Nations[3];
        EXPECT_EQ(r.ships_inplay, c.ships.size() - 1);
        EXPECT_EQ(std::vector<int>(r.ship, r.ship + 4), c.left);
        EXPECT_EQ(TerrAt(where).ships[2], before - 1);
        EXPECT_EQ(CurrentNation, 3);
        // Every remaining ship's territory selects a slot that lies there.
        for (int s = 0; s < r.ships_inplay; ++s) {
            const int p = r.ship[s] - 1;
            EXPECT_EQ(int{r.ship[TerrAt(p).selected_ship[2]]}, p + 1);
        }
    }
    SetUp();
    RemoveShip(0, 3);  // no ships: nothing happens
    EXPECT_EQ(Nations[3].ships_inplay, 0);
}

TEST_F(Primitives, SelectNextShipInArea) {
    CurrentNation = 1;
    PlaceShips(1, {7, 9, 7});
    TerrAt(7).selected_ship[0] = 2;  // already names a ship lying there: kept
    SelectNextShipInArea(7);
    EXPECT_EQ(TerrAt(7).selected_ship[0], 2);
    TerrAt(7).selected_ship[0] = 1;
    SelectNextShipInArea(7);
    EXPECT_EQ(TerrAt(7).selected_ship[0], 2);
    TerrAt(50).selected_ship[0] = 3;  // no ship there: one slot after the start
    SelectNextShipInArea(50);
    EXPECT_EQ(TerrAt(50).selected_ship[0], 0);
}

TEST_F(Primitives, MoveShipCarriesTheSelection) {
    PlaceShips(4, {12, 12});
    TerrAt(12).selected_ship[3] = 1;
    MoveShip(12, 13, 4);
    EXPECT_EQ(int{Nations[4].ship[1]}, 14);
    EXPECT_EQ(TerrAt(12).ships[3], 1);
    EXPECT_EQ(TerrAt(13).ships[3], 1);
    EXPECT_EQ(TerrAt(13).selected_ship[3], 1);
}

TEST_F(Primitives, FindSharedTerritory) {
    // a = 0 and b = 1 share the land neighbours 5, 6 and 7.
    LandAdjData = {3, 5, 6, 7, 3, 7, 6, 5};
    for (auto& l : LandAdj) l = nullptr;
    LandAdj[0] = LandAdjData.data();
    LandAdj[1] = LandAdjData.data() + 4;
    AddTokens(5, 2, 1);
    AddTokens(5, 3, 1);  // two nations at 5
    CityBuilt[6].flags = kCityPresent;
    CityBuilt[6].owner = 2;  // another nation's city at 6
    EXPECT_EQ(FindSharedTerritory(0, 1, 1), 7);  // 7 is empty
    AddTokens(7, 3, 1);
    EXPECT_EQ(FindSharedTerritory(0, 1, 1), -1);
    EXPECT_EQ(FindSharedTerritory(0, 1, 3), 7);  // 3 alone at 7
    EXPECT_EQ(FindSharedTerritory(0, 1, 2), 6);  // its own city
    for (auto& l : LandAdj) l = nullptr;
}

}  // namespace
