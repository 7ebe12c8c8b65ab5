// The computer players' cities, attacks and threat on the small planner map: the city targets,
// the city plans with their treasury retry and spare count, the attacks, the surplus search, the
// retaking, the last moves of doomed tokens, the threat of later nations and the sea lift.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "ai/ai_state.h"
#include "ai/attack_planning.h"
#include "ai/board_queries.h"
#include "ai/city_planning.h"
#include "ai/movement_planner.h"
#include "ai/plan_execution.h"
#include "ai/score_gap.h"
#include "ai/sea_lift.h"
#include "ai/sea_routes.h"
#include "ai/spreading.h"
#include "ai/surplus_moves.h"
#include "ai/territory_analysis.h"
#include "ai/threat.h"
#include "ai/world_state.h"
#include "core/state/routes.h"
#include "phases/population.h"
#include "planner_map.h"

namespace {

class CityPlanning : public PlannerMap {
protected:
    void SetUp() override {
        PlannerMap::SetUp();
        if (!saved_) std::memcpy(saved_matrix_, LandAdjMatrix, sizeof saved_matrix_);
        saved_ = true;
        std::memset(LandAdjMatrix, 0, sizeof LandAdjMatrix);
        // Draws that pass every test of chance unless a case sets its own.
        for (auto& row : PreRolled)
            for (auto& v : row) v = 15000;
        ClearCityPassState(1);
        ClearPredictions();
        RoutePaths.clear();
        CoastRouteTable.count = SeaRouteTable.count = 0;
        BuildRouteIndexes();
    }
    void TearDown() override {
        RoutePaths.clear();
        CoastRouteTable.count = SeaRouteTable.count = 0;
        BuildRouteIndexes();
        std::memcpy(LandAdjMatrix, saved_matrix_, sizeof saved_matrix_);
        PlannerMap::TearDown();
    }
    uint8_t saved_matrix_[kTerritories][kTerritories]{};
    bool saved_ = false;
    static std::vector<TokenMove> Moves() { return {PlannedMoves.token, PlannedMoves.token + PlannedMoves.token_count}; }
    static int Count(int reason) {
        int k = 0;
        for (const TokenMove& m : Moves())
            if (m.reason == reason && m.from < kPositions) k += m.count;
        return k;
    }
    static int Notes(uint8_t marker) {
        const auto moves = Moves();
        return static_cast<int>(std::count_if(moves.begin(), moves.end(), [marker](const TokenMove& m) { return m.from == marker; }));
    }
    // A coast route lo-hi with the intermediate places given.
    static void Route(int lo, int hi, std::vector<uint8_t> places) {
        RouteTableEntry e{static_cast<uint8_t>(lo), static_cast<uint8_t>(hi), 1, static_cast<int32_t>(RoutePaths.size() / 4)};
        places.resize(4, kNoPlace);
        RoutePaths.insert(RoutePaths.end(), places.begin(), places.end());
        CoastRouteTable.entries[CoastRouteTable.count++] = e;
        BuildRouteIndexes();
    }
    static void Ship(int n, int slot, int p) {
        Nation& nat = Nations[n];
        nat.ship[slot] = static_cast<int16_t>(p + 1);
        nat.ship_moves[slot] = 4;
        ++nat.ships_inplay;
        ++TerrAt(p).ships[n - 1];
        TerrAt(p).selected_ship[n - 1] = static_cast<uint8_t>(slot);
    }
    static void Coastal(std::initializer_list<int> ps) {
        for (int p : ps) TerrFlag[p].terrain |= kTerrainCoastal;
    }
    static Board Snapshot() { return Game.board; }
    static bool Same(const Board& a) { return std::memcmp(&a, &Game.board, sizeof a) == 0; }
};

TEST_F(CityPlanning, CityTargets) {
    struct Case {
        const char* what;
        int n, tokens, cities, row4, row5, expected;
        bool shared;
    } cases[] = {
        {"below half, over 21", 1, 26, 0, 29999, 29999, 1, false},
        {"Crete needs two fewer", kCrete, 26, 0, 29999, 29999, 2, false},
        {"below half, alone", 1, 20, 0, 29999, 29999, 0, false},
        {"below half, sharing", 1, 20, 0, 29999, 29999, 1, true},
        {"the draw lowers half by five", 1, 25, 0, 0, 29999, 2, false},
        {"nine cities", 1, 40, 9, 29999, 29999, 0, false},
        {"eight cities", 1, 40, 8, 29999, 29999, 1, false},
        {"three, kept", 1, 40, 0, 29999, 29999, 3, false},
        {"three becomes two a quarter of the time", 1, 40, 0, 29999, 7000, 2, false},
    };
    for (const Case& c : cases) {
        SetUp();
        TokensPerNation = 55;
        Nations[c.n].player_kind = kComputer;
        Nations[c.n].tokens_inplay = static_cast<uint8_t>(c.tokens);
        Nations[c.n].cities_built = static_cast<uint8_t>(c.cities);
        PreRolled[4][c.n - 1] = static_cast<int16_t>(c.row4);
        PreRolled[5][c.n - 1] = static_cast<int16_t>(c.row5);
        if (c.shared) {
            AddTokens(4, c.n, 1);
            AddTokens(4, 2, 1);
        }
        EXPECT_EQ(CountCityTargets(c.n), c.expected) << c.what;
    }
}

// A site two tokens short is planned with the treasury only with Architecture and a budget of 2.
TEST_F(CityPlanning, ASiteTwoShortIsRetriedWithTheTreasury) {
    struct Case {
        bool architecture;
        int treasury;
        int planned;
    } cases[] = {{true, 20, 1}, {true, 19, 0}, {false, 30, 0}};
    for (const Case& c : cases) {
        SetUp();
        Put(3, 1, 4);
        Nations[1].advance[kArchitecture] = c.architecture ? 1 : 0;
        Nations[1].treasury = static_cast<uint8_t>(c.treasury);
        Nations[1].ai_spare_tokens = 0;
        int planned = 0;
        PushWorldState();
        PlanCities(1, &planned, 1, 0);
        EXPECT_EQ(planned, c.planned) << c.treasury;
        EXPECT_EQ(Notes(kPlannedCity), c.planned) << c.treasury;
        EXPECT_EQ(CitySiteMemo[1][3], 2) << c.treasury;
        PopWorldState();
    }
}

// The spare count falls by the tokens already on the site and stops at 0.
TEST_F(CityPlanning, ASiteDearerThanTheSpareTokensLeavesNoneSpare) {
    Put(3, 1, 6);
    Nations[1].ai_spare_tokens = 1;
    int planned = 0;
    PlanCities(1, &planned, 1, 0);
    EXPECT_EQ(planned, 1);
    EXPECT_EQ(Nations[1].ai_spare_tokens, 0);
    EXPECT_NE(CityBuilt[3].flags & kCityPlanned, 0);
}

TEST_F(CityPlanning, AtMostOneAttackAndNoneWithoutACandidate) {
    TurnOrder[0] = 2;
    TurnOrder[1] = 1;
    Put(2, 1, 12);
    Put(1, 2, 12);
    Put(5, 2, 12);
    MakeConsistent();
    BuildScoreDifferences();
    ScoreGap[1][2] = 100;  // nation 2 leads
    PlanAttacks(1, 1);
    EXPECT_EQ(Notes(kHostilityNote), 1);
    EXPECT_EQ(Count(12), 2);
    EXPECT_TRUE(TerrAt(1).NumTok[0] == 2 || TerrAt(5).NumTok[0] == 2);
    EXPECT_EQ(TerrAt(1).NumTok[0] + TerrAt(5).NumTok[0], 2);
    // Stacks too small to attack: nothing is written.
    SetUp();
    TurnOrder[0] = 2;
    TurnOrder[1] = 1;
    Put(2, 1, 12);
    Put(1, 2, 5);
    const Board before = Snapshot();
    PlanAttacks(1, 1);
    EXPECT_EQ(PlannedMoves.token_count, 0);
    EXPECT_TRUE(Same(before));
}

TEST_F(CityPlanning, PiratesAndBarbariansAsTheEnemy) {
    TurnOrder[0] = 2;
    TurnOrder[1] = 1;
    Put(2, 1, 12);
    AddTokens(1, kBarbarian, 12);
    AddTokens(5, kPirate, 12);
    AddTokens(3, kPirate, 1);
    BuildScoreDifferences();
    PlanAttacks(1, 1);
    ASSERT_EQ(Notes(kHostilityNote), 1);
    const TokenMove note = *std::find_if(PlannedMoves.token, PlannedMoves.token + PlannedMoves.token_count,
                                         [](const TokenMove& m) { return m.from == kHostilityNote; });
    EXPECT_TRUE(note.to == kBarbarian || note.to == kPirate);
    // A site where pirates stand: their token is costed as any enemy's that leads by nothing;
    // barbarians are left out of the costing.
    EXPECT_EQ(CityTokensNeeded(3, 1), 1 + 5);
    RemoveTokens(3, kPirate, 0, 1);
    AddTokens(3, kBarbarian, 1);
    EXPECT_EQ(CityTokensNeeded(3, 1), 6);
}

// With the search three deep the surplus reaches three territories away: reasons 7, 8 and 9.
TEST_F(CityPlanning, TheSurplusSearchWritesOneReasonPerLevel) {
    Put(2, 1, 5);
    for (int p : {1, 3, 4, 5, 6}) Put(p, 1, 2);
    for (int depth : {3, 2}) {
        const Board before = Snapshot();
        ClearPlannedMoves();
        SeaSearchDepth = depth;
        ShipBorneMoves(1, 1, 0);
        if (depth == 3) {
            EXPECT_EQ(Count(9), 2);
            EXPECT_EQ(Count(8), 2);
            EXPECT_EQ(Count(7), 2);
            EXPECT_EQ(TerrAt(7).NumTok[0], 2);
            EXPECT_EQ(TerrAt(2).NumTok[0], 3);
        } else {
            EXPECT_EQ(PlannedMoves.token_count, 0);
        }
        Game.board = before;
    }
    SeaSearchDepth = 4;
}

// The surplus attack's draw passes ten points more often for an aggressive nation.
TEST_F(CityPlanning, AnAggressiveNationPassesTheSurplusAttackDraw) {
    for (int aggressive : {0, 1}) {
        SetUp();
        Put(2, 1, 5);
        Put(3, 2, 1);
        PreRolled[3 + 3 % 4][0] = 92 * 300;  // percentile 92: Normal passes below 90, aggressive below 100
        Nations[1].ai_aggressive = static_cast<uint8_t>(aggressive);
        AttackWithSurplus(1);
        EXPECT_EQ(Count(17) > 0, aggressive == 1) << aggressive;
    }
}

// A neighbour held by a nation acting later is attacked only by a nation in last place, and
// never in the onward spreading's mode 3.
TEST_F(CityPlanning, OnlyTheLastPlacedAttacksANationActingLater) {
    Put(2, 1, 3);
    Put(3, 2, 2);  // nation 2 acts after 1
    struct Case {
        bool last;
        int mode, expected;
    } cases[] = {{true, 0, 2 + 1 - 0}, {false, 0, -1}, {true, 3, -1}};
    for (const Case& c : cases) {
        std::memset(ScoreGap, 0, sizeof ScoreGap);
        if (!c.last) ScoreGap[1][3] = -10;  // nation 3 scores below 1
        EXPECT_EQ(NeighbourAttackCount(3, 1, c.mode), c.expected) << c.last << " " << c.mode;
    }
}

TEST_F(CityPlanning, DoomedTokensMoveIntoAnEnemySiteNextDoor) {
    // Nation 3 acts last; its token at 2 is lost to nation 2's stack there; 3 is nation 1's site.
    Put(2, 3, 1);
    Put(2, 2, 4);
    Put(3, 1, 1);
    AnalyseAreas(3);
    AttackFromContested(3);
    ASSERT_EQ(PlannedMoves.token_count, 1);
    EXPECT_EQ(PlannedMoves.token[0].from, 2);
    EXPECT_EQ(PlannedMoves.token[0].to, 3);
    EXPECT_EQ(PlannedMoves.token[0].reason, 41);
}

// Position 0 is walked too; a nation of fewer than 14 tokens retakes nothing.
TEST_F(CityPlanning, LostTerritoriesAreRetakenFromFourteenTokensOn) {
    for (int tokens : {13, 14}) {
        SetUp();
        AddLink(0, 1);
        Put(1, 1, 6);
        Nations[1].tokens_inplay = static_cast<uint8_t>(tokens);
        TerrAt(0).loss_mark[0] = 1;
        RetakeLostAreas(1, 1);
        EXPECT_EQ(TerrAt(0).NumTok[0], tokens >= 14 ? 1 : 0) << tokens;
        EXPECT_EQ(Count(27), tokens >= 14 ? 1 : 0) << tokens;
        EXPECT_EQ(TerrAt(0).ai_attack_mark, tokens >= 14 ? 1 : 0) << tokens;
    }
}

// A retake trial that lifts tokens by ship: kept when they are enough, else undone to the last
// record, ship and planned move, under the check that the trial noted every record it changed
// (the undone one's ship sails from an empty territory to load on the way).
TEST_F(CityPlanning, ARetakeBySeaIsKeptOrUndoneWhole) {
    struct Case {
        int occupants;  // barbarian tokens in the lost territory
        int ship_at;
        bool kept;
    } cases[] = {{0, 1, true}, {6, 2, false}};
    for (const Case& c : cases) {
        SetUp();
        Coastal({1, 2, 7});
        Route(1, 7, {60});
        Route(2, 7, {1});
        Put(1, 1, 5);
        if (c.occupants > 0) Put(7, kBarbarian, c.occupants);
        Ship(1, 0, c.ship_at);
        MakeConsistent();
        Nations[1].tokens_inplay = 14;
        Nations[1].ai_spare_tokens = 3;  // the route collects three, fewer than six barbarians ask
        TerrAt(7).loss_mark[0] = 1;
        const Board before = Snapshot();
        CheckTrialSaves = true;
        RetakeLostAreas(1, 1);
        CheckTrialSaves = false;
        EXPECT_EQ(TrialDepth(), 0) << c.occupants;
        if (c.kept) {
            EXPECT_EQ(TerrAt(7).NumTok[0], 1) << c.occupants;
            EXPECT_EQ(Nations[1].ship[0], 7 + 1) << c.occupants;
            EXPECT_GE(PlannedMoves.ship_count, 2) << c.occupants;
            EXPECT_EQ(TerrAt(7).ai_attack_mark, 1) << c.occupants;
        } else {
            EXPECT_TRUE(Same(before)) << c.occupants;
            EXPECT_EQ(PlannedMoves.ship_count, 0) << c.occupants;
            EXPECT_EQ(PlannedMoves.token_count, 0) << c.occupants;
        }
    }
}

// The mark on a limit-1 site: ten tokens, six alone on it, no city target: the crowded marked
// site is found and planned as an extra city; without the mark nothing is planned.
TEST_F(CityPlanning, ACrowdedMarkedSiteBecomesAnExtraCity) {
    for (bool marked : {true, false}) {
        SetUp();
        // Position 0 has no land neighbour, as an island.
        TerrFlag[0].site = static_cast<uint8_t>((1 << 3) | kSiteCitySite);
        if (marked) TerrFlag[0].map_flags |= kMapAiFlag;
        Put(0, 1, 6);
        Put(1, 1, 2);
        Put(3, 1, 2);
        MakeConsistent();
        BuildScoreDifferences();
        ASSERT_EQ(CountCityTargets(1), 0);
        PlanComputerMovement(1);
        EXPECT_EQ((CityBuilt[0].flags & kCityPlanned) != 0, marked) << marked;
    }
}

// The threat of later nations: a prediction made for this decision counts, any other later
// nation stands as on the board, and the checks leave the board and the stacks as they were.
TEST_F(CityPlanning, ThreatReadsOnlyPredictionsOfThisDecision) {
    Put(2, 1, 2);
    Put(4, 3, 3);  // nation 3, later and without ships, next to 3
    MakeConsistent();
    BuildScoreDifferences();
    int enemy = 0, strongest = 0;
    const Board before = Snapshot();
    const int depth = WorldStateTop, lists = MoveListTop;
    PredictLaterNations(1);
    EXPECT_EQ(PredictionMade[3], 0);
    EXPECT_EQ(AssessThreat(3, 1, &enemy, &strongest), 3);
    EXPECT_EQ(enemy, 3);
    // A prediction left from another decision: nation 2 stood next to 3 in it.
    PushWorldState();
    Put(4, 2, 5);
    PredictedNation[2] = Nations[2];
    for (int r = 1; r < kTerrRecords; ++r)
        PredictedTerr[2][r] = {Terr[r].OccpNat[1], Terr[r].NumTok[1], Terr[r].ships[1], 0, Terr[r].unmoved[1], 0};
    PopWorldState();
    PredictionMade[2] = 1;
    EXPECT_EQ(AssessThreat(3, 1, &enemy, &strongest), 5);  // read within the decision
    PlanComputerMovement(1);                               // the decision is made
    Game.board = before;
    EXPECT_EQ(PredictionMade[2], 0);
    EXPECT_EQ(AssessThreat(3, 1, &enemy, &strongest), 3);
    EXPECT_TRUE(Same(before));
    EXPECT_EQ(WorldStateTop, depth);
    EXPECT_EQ(MoveListTop, lists);
}

TEST_F(CityPlanning, TheQuestionsLeaveBoardAndStacksAsTheyWere) {
    Coastal({2, 3, 6, 7});
    Route(2, 7, {60});
    Route(3, 7, {60});
    Put(2, 1, 9);
    Put(3, 2, 3);
    Put(6, 2, 1);
    Put(7, 3, 2);
    Ship(1, 0, 2);
    Ship(2, 0, 6);
    Ship(3, 0, 7);
    MakeConsistent();
    BuildScoreDifferences();
    const int depth = WorldStateTop, lists = MoveListTop;
    ASSERT_TRUE(AddTokenMove({2, 1, 1, 5, kTokenStep}));
    const std::vector<TokenMove> moves = Moves();
    Nations[1].ai_spare_tokens = 5;
    const Board before_questions = Snapshot();
    PredictLaterNations(1);
    EXPECT_EQ(PredictionMade[2] + PredictionMade[3], 2);
    int enemy = 0, strongest = 0;
    // The threat reads the predictions in a board trial: every record it changes must be noted.
    CheckTrialSaves = true;
    AssessThreat(3, 1, &enemy, &strongest);
    AssessThreat(7, 1, &enemy, &strongest);
    CheckTrialSaves = false;
    EXPECT_GT(SeaReachableTarget(7, 1), 0);
    CountSafeCitySites(1);
    CountSafeCitySites(2);
    EXPECT_TRUE(Same(before_questions));
    EXPECT_EQ(WorldStateTop, depth);
    EXPECT_EQ(MoveListTop, lists);
    EXPECT_EQ(PlannedMoves.ship_count, 0);
    const std::vector<TokenMove> after = Moves();
    ASSERT_EQ(after.size(), moves.size());
    EXPECT_EQ(std::memcmp(after.data(), moves.data(), moves.size() * sizeof(TokenMove)), 0);
}

// A lift for a planned city, a retake, a city attack, an attack and a defence: one kind-5
// entry each with the purpose's reason; a ship in a territory with more unmoved tokens than
// are missing loads there directly.
TEST_F(CityPlanning, SeaLiftEntriesCarryTheirPurpose) {
    struct Case {
        LiftPurpose purpose;
        int reason;
    } cases[] = {{kLiftCity, 4}, {kLiftRetake, 35}, {kLiftCityAttack, 40}, {kLiftAttack, 15}, {kLiftDefence, 39}};
    for (const Case& c : cases) {
        SetUp();
        Coastal({1, 7});
        Route(1, 7, {60});
        Put(1, 1, 5);
        Ship(1, 0, 1);
        int missing = 3;
        SeaLiftTokens(1, 7, &missing, c.purpose);
        EXPECT_EQ(missing, 0) << c.reason;
        EXPECT_EQ(TerrAt(7).NumTok[0], 3) << c.reason;
        ASSERT_GE(PlannedMoves.ship_count, 1) << c.reason;
        const ShipMove& last = PlannedMoves.ship[PlannedMoves.ship_count - 1];
        EXPECT_EQ(last.kind, kShipDisembarkAll) << c.reason;
        EXPECT_EQ(last.area2, 7) << c.reason;
        EXPECT_EQ(last.count, 3) << c.reason;
        for (int i = 0; i < PlannedMoves.ship_count; ++i) EXPECT_EQ(PlannedMoves.ship[i].reason, c.reason);
        EXPECT_EQ(PlannedMoves.ship[0].kind, kShipEmbark);
        EXPECT_EQ(PlannedMoves.ship[0].count, 3);
    }
}

// Routes of equal keys keep their route order at 24 routes: the draw picks by that order.
TEST_F(CityPlanning, EqualRouteKeysKeepTheirOrderAtTwentyRoutes) {
    for (const int draw : {0, 29999}) {
        SetUp();
        Coastal({1, 7});
        RouteTableEntry e{1, 7, 24, 0};
        for (int k = 0; k < 24; ++k) {
            const uint8_t place = static_cast<uint8_t>(100 + k);
            RoutePaths.insert(RoutePaths.end(), {place, kNoPlace, kNoPlace, kNoPlace});
            Put(place, 1, 1);  // a place of the nation's own: every route is open
            TerrAt(place).unmoved[0] = 0;
        }
        CoastRouteTable.entries[CoastRouteTable.count++] = e;
        BuildRouteIndexes();
        Put(1, 1, 3);
        Ship(1, 0, 1);
        Nations[1].ai_spare_tokens = 9;
        PreRolled[6][0] = static_cast<int16_t>(draw);
        int missing = 3;
        SeaLiftTokens(1, 7, &missing, kLiftCity);
        ASSERT_GE(PlannedMoves.ship_count, 2) << draw;
        const ShipMove& sail = PlannedMoves.ship[1];
        EXPECT_EQ(sail.kind, kShipSail) << draw;
        EXPECT_EQ(sail.area2, draw == 0 ? 100 : 123) << draw;
    }
}

// The executor merges a copy: the plan's own entries stay as planned for the growth placement.
TEST_F(CityPlanning, TheExecutorLeavesThePlansOwnEntries) {
    Put(2, 1, 6);
    const Board start = Snapshot();
    ClearPlannedMoves();
    ASSERT_TRUE(PlanLandMove(2, 3, 1, 1, 7));
    ASSERT_TRUE(PlanLandMove(2, 3, 1, 2, 17));
    ASSERT_TRUE(AddTokenMove({kPlannedCity, 3, 0, 0, kTokenStep}));
    const std::vector<TokenMove> planned = Moves();
    Game.board = start;
    ExecutePlannedMoves(1, 0);
    const std::vector<TokenMove> after = Moves();
    ASSERT_EQ(after.size(), planned.size());
    EXPECT_EQ(std::memcmp(after.data(), planned.data(), planned.size() * sizeof(TokenMove)), 0);
    EXPECT_EQ(TerrAt(3).NumTok[0], 3);
    EXPECT_NE(CityBuilt[3].flags & kCityPlanned, 0);
}

// A short stock: the growth is cut first above the limits, then at the sources of the plan's
// surplus moves (reason 7), read from the plan's own entries (two moves 2 -> 3 that the executor
// merges); exactly the stock is placed.
TEST_F(CityPlanning, AShortStockIsCutAtTheSourcesOfThePlansSurplusMoves) {
    TerrFlag[3].site = static_cast<uint8_t>(3 << 3);  // limit 3: room for one after the growth
    TerrValueBase[1][4] = -10;                         // nothing spreads into 4
    Put(2, 1, 2);
    for (int p : {1, 3, 5}) Put(p, 1, 1);
    Put(6, 2, 2);  // the chain cannot go on through 5
    MakeConsistent();
    BuildScoreDifferences();
    Nations[1].treasury = static_cast<uint8_t>(Nations[1].treasury + Nations[1].stock - 3);
    Nations[1].stock = 3;  // need 5
    AIPopExpansion(1, 5);
    int surplus_moves = 0;
    for (const TokenMove& m : Moves())
        if (m.reason == 7) {
            EXPECT_EQ(m.from, 2);
            EXPECT_EQ(m.to, 3);
            ++surplus_moves;
        }
    EXPECT_EQ(surplus_moves, 2);
    EXPECT_EQ(Nations[1].stock, 0);
    EXPECT_EQ(TerrAt(2).NumTok[0], 2);
    for (int p : {1, 3, 5}) EXPECT_EQ(TerrAt(p).NumTok[0], 2) << p;
    EXPECT_EQ(CouldNotPopulate[1], 1);
}

}  // namespace
