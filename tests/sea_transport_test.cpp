// The computer players' sea transport on a small sea: the scoring of routes, the choice of a
// ship's destination, the planned ship movement as the executor carries it out, and the pick-up
// sailing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ai/movement_planner.h"
#include "ai/plan_execution.h"
#include "ai/sea_lift.h"
#include "ai/sea_transport.h"
#include "ship_planning_fixture.h"

namespace {

using SeaTransport = ShipSea;

std::vector<int> Pickups(int r) { return {SeaRoutes[r].pickups, SeaRoutes[r].pickups + 6}; }

// Nation 1's tokens at 10..14.
std::vector<int> TokensAlong() {
    std::vector<int> tokens;
    for (int p = 10; p <= 14; ++p) tokens.push_back(TerrAt(p).NumTok[0]);
    return tokens;
}

// The planned ship moves carried out from the board the plan started on; the tokens at 10..14.
std::vector<int> ExecutedFrom(const std::string& before) {
    const PlannedMoveLists moves = PlannedMoves;
    std::memcpy(&Game.board, before.data(), sizeof Game.board);
    PlannedMoves = moves;
    ExecuteShipMoves(1, 0);
    return TokensAlong();
}

// One route 10, 11, 12, 13, 14 in SeaRoutes.
void OneRoute() {
    SeaRouteCount = 1;
    SeaRoutes[0] = SeaRoute{{10, 11, 12, 13, 14, kNoPlace}, 0, 0, {}, 0};
}

TEST_F(SeaTransport, RoutesTakeSpareTokensToTheEmptyPlacesAfterThemAndLeaveTheBoard) {
    struct Case {
        const char* what;
        int spare_at, spare, limit12, limit13;
        std::vector<int> pickups;
        bool scored;  // false: -300
    } cases[] = {
        {"no spare tokens", -1, 0, 2, 2, {0, 0, 0, 0, 0, 0}, false},
        {"spare tokens only at the last place", 14, 3, 2, 2, {0, 0, 0, 0, 0, 0}, true},
        {"seven spare, five aboard", 11, 7, 3, 3, {0, -5, 2, 3, 0, 0}, true},
        {"five aboard, three landed", 11, 5, 1, 2, {0, -3, 1, 2, 0, 0}, true},
        {"landings two and one from the far end", 11, 3, 2, 2, {0, -3, 1, 2, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SetUp();
        TerrFlag[12].site = static_cast<uint8_t>(c.limit12 << 3);
        TerrFlag[13].site = static_cast<uint8_t>(c.limit13 << 3);
        Put(14, 2, 1);  // the last place is held by another nation: no landing there
        if (c.spare_at >= 0) Put(c.spare_at, 1, c.spare);
        const int unchanged = EvaluatePosition(1);
        OneRoute();
        const std::string board = Board(), lists = Lists();
        const int chosen = PlanShipRoute(1, kShipRouteOrdinary);
        EXPECT_EQ(Pickups(0), c.pickups) << c.what;
        if (c.scored && c.pickups[1] != 0)
            EXPECT_GT(SeaRoutes[0].score, unchanged) << c.what;
        else if (c.scored)
            EXPECT_EQ(SeaRoutes[0].score, unchanged) << c.what;
        else
            EXPECT_EQ(SeaRoutes[0].score, -300) << c.what;
        EXPECT_EQ(chosen, c.scored ? 0 : -1) << c.what;
        EXPECT_EQ(Board(), board) << c.what;
        EXPECT_EQ(Lists(), lists) << c.what;
        for (int t = 0; t < kPositions; ++t) ASSERT_EQ(TerrSaveSlot[t], -1) << c.what;
        TearDown();
    }
}

TEST_F(SeaTransport, TiedRoutesArePickedByThePreRolledValue) {
    Put(11, 1, 3);
    for (const auto& [value, want] : {std::pair{0, 0}, {15000, 1}, {29999, 2}}) {
        SeaRouteCount = 4;
        for (int r = 0; r < 3; ++r) SeaRoutes[r] = SeaRoute{{10, 11, 12, 13, 14, kNoPlace}, 0, 0, {}, 0};
        SeaRoutes[3] = SeaRoute{{10, 15, 16, 17, 18, kNoPlace}, 0, 0, {}, 0};  // no spare tokens: last
        PreRolled[1][0] = static_cast<int16_t>(value);
        EXPECT_EQ(PlanShipRoute(1, kShipRouteOrdinary), want) << value;
        EXPECT_EQ(SeaRoutes[3].score, -300);
    }
}

TEST_F(SeaTransport, APlannedShipMovesAsTheExecutorCarriesItOut) {
    Route(10, 14, {11, 12, 13});
    Put(11, 1, 3);
    const int slot = Ship(10, 1);
    const std::string before = Board();
    AIMoveShips(1, kShipRouteOrdinary);
    ASSERT_GT(PlannedMoves.ship_count, 0);
    std::vector<int> kinds;
    for (int i = 0; i < PlannedMoves.ship_count; ++i) kinds.push_back(PlannedMoves.ship[i].kind);
    EXPECT_EQ(kinds, (std::vector<int>{kShipSail, kShipEmbark, kShipSail, kShipDisembark, kShipSail, kShipDisembark,
                                       kShipSail, kShipDisembark}));
    EXPECT_EQ(Nations[1].ship[slot], 15);
    const std::vector<int> planned = TokensAlong();
    EXPECT_EQ(planned, (std::vector<int>{0, 0, 1, 1, 1}));
    // The same moves carried out from the board the plan started on.
    const std::vector<int> executed = ExecutedFrom(before);
    EXPECT_EQ(executed, planned);
    EXPECT_EQ(Nations[1].ship[slot], 15);
    EXPECT_EQ(Nations[1].ship_cargo[slot], 0);
}

// Spare tokens at 10 and 12 on the way to 14: the landing at 11 comes before the tokens of 12
// are aboard, so it can only get the one token taken at 10. The ship ends its move empty, and
// the executor, starting from the same board, lands every token the plan landed.
TEST_F(SeaTransport, AShipLandsOnlyTheTokensItCarriesAtEachPlace) {
    struct Case {
        const char* what;
        int limit13, limit14;
        std::vector<int> pickups;
    } cases[] = {
        {"the rest lands beyond the second pick-up", 1, 4, {-1, 1, -4, 1, 3, 0}},
        {"what cannot land stays where it was taken", 1, 1, {-1, 1, -2, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SetUp();
        TerrFlag[13].site = static_cast<uint8_t>(c.limit13 << 3);
        TerrFlag[14].site = static_cast<uint8_t>(c.limit14 << 3);
        Route(10, 14, {11, 12, 13});
        Put(10, 1, 1);
        Put(12, 1, 4);
        const int slot = Ship(10, 1);
        const std::string before = Board();
        OneRoute();
        PlanShipRoute(1, kShipRouteOrdinary);
        EXPECT_EQ(Pickups(0), c.pickups) << c.what;
        AIMoveShips(1, kShipRouteOrdinary);
        ASSERT_EQ(Nations[1].ship[slot], 15) << c.what;
        const std::vector<int> planned = TokensAlong();
        const std::vector<int> executed = ExecutedFrom(before);
        EXPECT_EQ(executed, planned) << c.what;
        EXPECT_EQ(Nations[1].ship_cargo[slot], 0) << c.what;
        TearDown();
    }
}

// The planned coastal city site 10 is fed from the inland 20; the ship takes the site's own
// tokens on with the spare one at 11 and lands them beyond; the executor makes the same moves.
TEST_F(SeaTransport, TheSeaAssaultLiftsInlandTokensThroughAPlannedCoastalSite) {
    static int16_t site_neighbours[2] = {1, 20}, inland_neighbours[2] = {1, 10};
    LandAdj[10] = site_neighbours;
    LandAdj[20] = inland_neighbours;
    LandAdjMatrix[10][20] = LandAdjMatrix[20][10] = 1;
    TerrFlag[20].terrain = 0;
    Route(10, 14, {11, 12, 13});
    Put(10, 1, 2);
    Put(11, 1, 1);
    Put(20, 1, 4);
    CityBuilt[10].flags = kCityPlanned;
    CityBuilt[10].owner = 1;
    Ship(10, 1);
    const std::string before = Board();
    AISeaAssault(1);
    EXPECT_EQ(WorldStateTop, -1);
    EXPECT_EQ(MoveListTop, -1);
    int fed = 0;
    for (int i = 0; i < PlannedMoves.token_count; ++i) {
        const TokenMove& m = PlannedMoves.token[i];
        EXPECT_EQ((std::vector<int>{m.from, m.to, m.reason}), (std::vector<int>{20, 10, kReasonSeaAssault}));
        fed += m.count;
    }
    EXPECT_EQ(fed, 2);
    ASSERT_GT(PlannedMoves.ship_count, 0);
    EXPECT_EQ(PlannedMoves.ship[0].kind, kShipEmbark);
    EXPECT_EQ(PlannedMoves.ship[0].count, 2);
    std::vector<int> planned;
    for (int p : {10, 11, 12, 13, 14, 20}) planned.push_back(TerrAt(p).NumTok[0]);
    EXPECT_EQ(planned, (std::vector<int>{2, 0, 1, 1, 1, 2}));
    const PlannedMoveLists moves = PlannedMoves;
    std::memcpy(&Game.board, before.data(), sizeof Game.board);
    PlannedMoves = moves;
    ExecutePlannedMoves(1, 0);
    std::vector<int> executed;
    for (int p : {10, 11, 12, 13, 14, 20}) executed.push_back(TerrAt(p).NumTok[0]);
    EXPECT_EQ(executed, planned);
}

TEST_F(SeaTransport, AMovedShipOrANationThatCouldNotPopulateMovesNoShip) {
    Route(10, 14, {11, 12, 13});
    Put(11, 1, 3);
    for (const char* what : {"moved", "could not populate"}) {
        const int slot = Ship(10, 1);
        if (what[0] == 'm')
            Nations[1].ship_moves[slot] = 3;
        else
            CouldNotPopulate[1] = 1;
        const std::string board = Board();
        AIMoveShips(1, kShipRouteOrdinary);
        AISeaAssault(1);
        EXPECT_EQ(PlannedMoves.ship_count, 0) << what;
        EXPECT_EQ(Board(), board) << what;
        RemoveShip(slot, 1);
        CouldNotPopulate[1] = 0;
    }
}

TEST_F(SeaTransport, ASecondCoastStandsForItsTerritoryInTheNeighbourTest) {
    // From the second coast 157 of territory 57: to 58 past four spare tokens and two empty
    // places, to 70 past three spare tokens and one empty place.
    Route(157, 58, {59, 61, 62});
    Route(157, 70, {71, 72});
    Put(59, 1, 4);
    Put(71, 1, 3);
    Ship(157, 1);
    for (const auto& [neighbours, want] : {std::pair{false, 58}, {true, 70}}) {
        LandAdjMatrix[57][58] = LandAdjMatrix[58][57] = neighbours ? 1 : 0;
        EXPECT_EQ(ChooseShipDestination(0, 4, 1), want) << (neighbours ? "57 and 58 neighbours" : "not");
    }
}

TEST_F(SeaTransport, EqualDestinationsAreDrawnFromTheRowsOfTheNation) {
    TwoEqualDestinations();
    for (const auto& [draw, want] : {std::pair{14999, 30}, {15000, 20}}) {
        PreRolled[12][1] = static_cast<int16_t>(draw);  // column n, not n - 1
        PreRolled[12][0] = static_cast<int16_t>(29999 - draw);
        EXPECT_EQ(ChooseShipDestination(0, 4, 1), want) << draw;
    }
    TerrValue[1][30] = 5;  // a later destination of lower value is never drawn
    PreRolled[12][1] = 0;
    EXPECT_EQ(ChooseShipDestination(0, 4, 1), 20);
}

TEST_F(SeaTransport, ADestinationAskedAgainFollowsEverythingTheChoiceReads) {
    // Each change turns the choice made afresh, and the answer asked again without forgetting
    // must turn with it.
    TwoEqualDestinations();
    PreRolled[12][1] = 15000;
    struct Case {
        const char* what;
        void (*change)();
    } cases[] = {
        {"the draw", [] { PreRolled[12][1] = 14999; }},
        {"more tokens towards 20", [] { Put(12, 1, 3); }},
        {"another nation in 20", [] { Put(20, 2, 1); }},
        {"it leaves again", [] { RemoveTokens(20, 2, 0, 1); }},
        {"a city in 20", [] { CityBuilt[20].flags = kCityPresent; }},
        {"the city gone", [] { CityBuilt[20].flags = 0; }},
        {"20 a land neighbour", [] { LandAdjMatrix[10][20] = LandAdjMatrix[20][10] = 1; }},
        {"no longer", [] { LandAdjMatrix[10][20] = LandAdjMatrix[20][10] = 0; }},
        {"the computer players' mark on 20", [] { TerrFlag[20].map_flags |= kMapAiFlag; }},
        {"the nation's marks on 30 and 32", [] { AiTerritoryMarks[0][30] = AiTerritoryMarks[0][32] = 1; }},
        {"12's tokens on a planned site", [] { CityBuilt[12].flags = kCityPlanned; }},
        {"30 worth nothing", [] { TerrValue[1][30] = 0; }},
        {"two points less", [] { Nations[1].ship_moves[0] = 2; }},
    };
    int before = ChooseShipDestination(0, 4, 1);
    for (const Case& c : cases) {
        c.change();
        const int steps = Nations[1].ship_moves[0];
        const int remembered = ChooseShipDestination(0, steps, 1);
        ForgetShipDestinations();
        const int fresh = ChooseShipDestination(0, steps, 1);
        EXPECT_EQ(remembered, fresh) << c.what;
        EXPECT_NE(fresh, before) << c.what << ": the change should turn the choice";
        before = fresh;
    }
}

TEST_F(SeaTransport, ShipsLandOnlyInEmptyTerritoriesAndCarryOnlyTheirNationsTokens) {
    // The city planning leaves out the ship movement of the later nations that hold no tokens in
    // its sources, which holds only while ships land nowhere another nation stands.
    Route(10, 20, {11, 12});
    Route(10, 30, {11, 31});
    Put(11, 1, 5);
    Put(12, 2, 1);
    Put(31, 3, 2);
    Ship(10, 1);
    const int8_t two = TerrAt(12).NumTok[1], three = TerrAt(31).NumTok[2];
    AIMoveShips(1, kShipRouteOrdinary);
    ASSERT_GT(PlannedMoves.ship_count, 0);
    EXPECT_GT(TerrAt(20).NumTok[0] + TerrAt(30).NumTok[0], 0) << "some tokens landed";
    EXPECT_EQ(TerrAt(12).NumTok[0], 0);
    EXPECT_EQ(TerrAt(31).NumTok[0], 0);
    EXPECT_EQ(TerrAt(12).NumTok[1], two);
    EXPECT_EQ(TerrAt(31).NumTok[2], three);
}

TEST_F(SeaTransport, PickUpShipsHeadForDifferentStrongHoldingsAndLeaveTheBoard) {
    for (int a : {10, 20})
        for (int b : {30, 31}) Route(a, b, {static_cast<uint8_t>(a + 1)});
    Route(10, 20, {15});
    for (int p : {30, 31, 20, 11, 21}) TerrFlag[p].site = 6 << 3;
    Put(30, 1, 5);
    Put(31, 1, 3);
    Put(20, 1, 6);  // a ship of its own stands there
    Ship(10, 1);
    Ship(20, 1);
    const std::string board = Board();
    AIShipsPickUpTokens(1);
    EXPECT_EQ(Board(), board);
    int end[2] = {-1, -1};
    for (int i = 0; i < PlannedMoves.ship_count; ++i) {
        const ShipMove& m = PlannedMoves.ship[i];
        EXPECT_EQ(m.kind, kShipSail);
        EXPECT_EQ(m.reason, kReasonShipPickUp);
        end[m.ship] = m.area2;
    }
    EXPECT_EQ(end[0], 30);
    EXPECT_EQ(end[1], 31);
}

}  // namespace
