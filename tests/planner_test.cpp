// The movement planner of the computer players on a small map: the neighbour lists, the candidate
// ordering, the territory analysis, the spreading, the execution of planned moves and the plan as
// a whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "ai/ai_setup.h"
#include "ai/ai_state.h"
#include "ai/board_queries.h"
#include "ai/movement_planner.h"
#include "ai/neighbour_filters.h"
#include "ai/plan_execution.h"
#include "ai/score_gap.h"
#include "ai/small_sort.h"
#include "ai/spreading.h"
#include "ai/terrpref.h"
#include "ai/territory_analysis.h"
#include "ai/world_state.h"
#include "core/state/exit.h"
#include "core/state/mapdata.h"
#include "core/state/primitives.h"
#include "core/state/savefile.h"
#include "core/state/terrflag.h"
#include "core/state/terrnames.h"
#include "phases/conflict.h"
#include "phases/movement.h"
#include "planner_map.h"
#include "state_fixture.h"
#include "ui/mapview.h"

namespace {

using Planner = PlannerMap;

TEST_F(Planner, NeighbourFilterCodes) {
    Put(1, 1, 2);  // n alone at its limit
    Put(3, 1, 1);  // n alone below it, a site
    Put(5, 2, 1);  // another nation
    TerrAt(3).unmoved[0] = 0;
    CityBuilt[3].flags = kCityPlanned;
    AiTerritoryMarks[0][5] = 1;
    struct Case {
        int code;
        std::vector<int> listed;  // of the neighbours 1, 3, 5 of position 2
    } cases[] = {
        {0, {}}, {1, {3}}, {2, {1}}, {3, {}}, {7, {1}}, {8, {1, 3}}, {9, {1}}, {10, {1}}, {11, {1, 3, 5}},
        {12, {1, 3}}, {13, {}}, {16, {}}, {17, {}}, {19, {}}, {21, {}}, {22, {}}, {24, {5}}, {25, {}},
    };
    for (const Case& c : cases) {
        PositionList l;
        NeighbourFilter(l, 2, 1, c.code);
        EXPECT_EQ(List(l), c.listed) << "code " << c.code;
    }
    // Agriculture raises the limit by one.
    Nations[1].advance[kAgriculture] = 1;
    PositionList l;
    NeighbourFilter(l, 2, 1, 1);
    EXPECT_EQ(List(l), (std::vector<int>{1, 3}));
    // An empty marked neighbour (code 19); a shared one (code 21).
    RemoveTokens(5, 2, 0, 1);
    NeighbourFilter(l, 2, 1, 19);
    EXPECT_EQ(List(l), (std::vector<int>{5}));
    Put(3, 2, 1);
    NeighbourFilter(l, 2, 1, 21);
    EXPECT_EQ(List(l), (std::vector<int>{3}));
}

TEST_F(Planner, FilterCodesOfEarlierNationsAndTheRaiders) {
    // 3 is a site held by nation 2 (acting earlier than 3), 6 held by barbarians.
    Put(3, 2, 1);
    AddTokens(6, kBarbarian, 2);
    AnalyseAreas(3);
    PositionList l;
    NeighbourFilter(l, 2, 3, 23);
    EXPECT_EQ(List(l), (std::vector<int>{3}));
    NeighbourFilter(l, 2, 1, 23);  // nation 1 acts before nation 2
    EXPECT_EQ(List(l), (std::vector<int>{}));
    // Barbarians count as having moved, as leading by 0 and as at chart level 0.
    AnalyseAreas(1);
    NeighbourFilter(l, 5, 1, 23);
    EXPECT_EQ(List(l), (std::vector<int>{6}));
    TerrPlanFlags[1][6] = kPlanTarget;
    TargetNeighbours(l, 5, 1, 22);
    EXPECT_EQ(List(l), (std::vector<int>{6}));
    EXPECT_EQ(TurnPositionOf(kBarbarian), -1);
    EXPECT_EQ(ChartLevel(1, kPirate), 0);
    AddTokenMove({kHostilityNote, kBarbarian, 0, 0});
    Put(1, 1, 1);
    EXPECT_EQ(EvaluatePosition(1), 300);  // one territory, the note worth nothing
}

TEST_F(Planner, CandidateOrderingStages) {
    const int values[] = {5, 3, 0, -1, -4};
    std::vector<int> list = {10, 11, 12, 13, 14};
    for (int i = 0; i < 5; ++i) TerrValue[1][10 + i] = static_cast<int8_t>(values[i]);
    std::vector<int> reversed(list.rbegin(), list.rend());
    struct Case {
        int flags;
        std::vector<int> expected;
    } cases[] = {
        {0, {10, 11, 12, 13, 14}},
        {0x10, {10, 11, 12}},       // cut at the first value below 0
        {0x2, {11, 12, 13, 14, 10}}, // at most the value of 11 first
        {0x4, {13, 10, 11, 12, 14}}, // targets first
        {0x20, {10, 11, 13, 14}},    // marked dropped
        {0x200, {10, 11, 12, 13}},   // cities dropped
        {0x100, {14, 10, 11, 12, 13}},
    };
    TerrPlanFlags[1][13] = kPlanTarget;
    AiTerritoryMarks[0][12] = 1;
    CityBuilt[14].flags = kCityPresent;
    for (const Case& c : cases) {
        std::vector<int> l = reversed;
        int count = 5;
        MarkedAreaDropped = 0;
        SortCandidateAreas(&count, l.data(), 1, 11, c.flags);
        l.resize(static_cast<size_t>(count));
        EXPECT_EQ(l, c.expected) << "flags " << c.flags;
        EXPECT_EQ(MarkedAreaDropped, c.flags == 0x20 ? 1 : 0);
    }
    TerrValue[1][11] = 106;
    int count = 5;
    std::vector<int> l = list;
    SortCandidateAreas(&count, l.data(), 1, -1, 0x400);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(l[0], 11);
}

// For every set of nations present (raiders and the two entries behind them too) and every
// asking nation, the first other nation is the lowest-numbered one 1..11 present.
TEST_F(Planner, TheFirstOtherNationPresent) {
    const int p = 20;
    for (int present = 0; present < (1 << 13); ++present) {
        TerrRecord& t = TerrAt(p);
        for (int m = 1; m <= 13; ++m) t.OccpNat[m - 1] = (present >> (m - 1)) & 1 ? static_cast<uint8_t>(m) : 0;
        for (int n = -1; n <= 14; ++n) {
            int expected = 0;
            for (int m = 1; m <= 11 && expected == 0; ++m)
                if (m != n && (present >> (m - 1)) & 1) expected = m;
            ASSERT_EQ(OtherNationIn(p, n), expected) << "present " << present << ", asked by " << n;
        }
        ASSERT_EQ(FirstNationIn(p), OtherNationIn(p, 0));
    }
}

// The short-list sort orders like std::stable_sort, ties in their first order, short or long.
TEST(PlannerSort, TheShortListSortIsStable) {
    uint32_t seed = 7;
    for (const int length : {0, 1, 2, 5, 47, 48, 49, 130}) {
        for (const int keys : {1, 3, 1000}) {
            std::vector<std::pair<int, int>> items;
            for (int i = 0; i < length; ++i) {
                seed = seed * 1103515245u + 12345u;
                items.push_back({static_cast<int>((seed >> 16) % static_cast<uint32_t>(keys)), i});
            }
            auto expected = items;
            const auto by_key = [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first > b.first; };
            std::stable_sort(expected.begin(), expected.end(), by_key);
            StableSortShort(items.data(), items.data() + items.size(), by_key);
            EXPECT_EQ(items, expected) << length << " items, " << keys << " keys";
        }
    }
}

TEST_F(Planner, AnalysisFlags) {
    Put(2, 1, 1);  // alone, next to an enemy at 5
    Put(5, 2, 3);
    Put(4, 1, 1);  // alone, nothing threatening beside it
    Put(7, 1, 1);
    Put(7, 2, 1);  // shared
    AnalyseAreas(1);
    struct Case {
        int p;
        uint16_t set, clear;
    } cases[] = {
        {2, kAnThreatened | kAnRingSafe, kAnSafe},
        {4, kAnSafe | kAnRingSafe, kAnThreatened},
        {5, kAnEnemy, kAnShared},
        {7, kAnShared, kAnEnemy},
        {1, kAnEmptySafe, kAnEmptyOpen | kAnContestedEmpty},  // only a neighbour held by n
        {6, kAnEmptyOpen, kAnEmptySafe},                      // enemy and shared, none alone
        {0, kAnEmptyOpen | kAnEmptyRing, 0},                  // no neighbour at all
        {3, kAnContestedEmpty, kAnEmptySafe},                 // 2 (alone) and 4 (alone): safe ... see below
    };
    for (const Case& c : cases) {
        if (c.p == 3) continue;
        EXPECT_EQ(TerrAnalysis[1][c.p] & c.set, c.set) << c.p;
        EXPECT_EQ(TerrAnalysis[1][c.p] & c.clear, 0) << c.p;
    }
    // An empty position beside n and a stack of 3 of another nation (limit 2: base 1, edge 2).
    RemoveTokens(4, 1, 0, 1);
    Put(4, 2, 3);
    AnalyseAreas(1);
    EXPECT_TRUE(TerrAnalysis[1][3] & kAnContestedEmpty);
    // Barbarians beside: safe, not contested.
    RemoveTokens(4, 2, 0, 3);
    AddTokens(4, kBarbarian, 2);
    AnalyseAreas(1);
    EXPECT_TRUE(TerrAnalysis[1][3] & kAnEmptySafe);
    EXPECT_FALSE(TerrAnalysis[1][3] & kAnContestedEmpty);
}

TEST_F(Planner, IsolatedEnemyPairsButNotChains) {
    // 5 and 6 held by nation 2, touching only each other: a pair; then 7 makes a chain of three.
    Put(5, 2, 1);
    Put(6, 2, 1);
    AnalyseAreas(1);
    EXPECT_TRUE(TerrAnalysis[1][5] & kAnIsolatedEnemy);
    EXPECT_TRUE(TerrAnalysis[1][6] & kAnIsolatedEnemy);
    Put(7, 2, 1);
    AnalyseAreas(1);
    EXPECT_FALSE(TerrAnalysis[1][5] & kAnIsolatedEnemy);
    EXPECT_FALSE(TerrAnalysis[1][6] & kAnIsolatedEnemy);
    Put(1, 3, 1);  // alone
    AnalyseAreas(1);
    EXPECT_TRUE(TerrAnalysis[1][1] & kAnIsolatedEnemy);
}

// A remembered conflict outcome follows every change of what the conflict reads.
TEST_F(Planner, RememberedConflictOutcomesFollowTheBoard) {
    struct Case {
        const char* name;
        int limit;  // at 2 before the change
        void (*change)();
    };
    const Case cases[] = {
        {"metalworking", 2, [] { Nations[2].advance[kMetalworking] = 1; }},
        {"city", 6, [] { CityBuilt[2].flags |= kCityPresent; }},
        {"limit", 6, [] { TerrFlag[2].site = 2 << 3; }},
        {"tokens", 6, [] {
             Put(2, 1, 1);
             Put(2, 2, 1);
         }},
        {"pirates", 2, [] { AddTokens(2, kPirate, 1); }},
    };
    struct Seen {
        ConflictOutcome after;
        int8_t lost[14];
        int strongest, enemy;
        bool operator==(const Seen& o) const {
            return std::memcmp(&after, &o.after, sizeof after) == 0 && std::memcmp(lost, o.lost, sizeof lost) == 0 &&
                   strongest == o.strongest && enemy == o.enemy;
        }
    };
    const auto look = [] {
        Seen s{};
        s.after = SilentConflictOutcome(2);
        std::memcpy(s.lost, UnitsLost, sizeof s.lost);
        s.strongest = StrongestEnemyNear(1, 1, 0, &s.enemy);
        return s;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ForgetConflictOutcomes();
        Put(2, 1, 3);
        Put(2, 2, 2);
        TerrFlag[2].site = static_cast<uint8_t>(c.limit << 3);
        const Seen before = look();
        CheckConflictOutcomes = true;
        EXPECT_TRUE(look() == before);  // remembered, and checked against the conflict
        CheckConflictOutcomes = false;
        c.change();
        const Seen remembered = look();
        ForgetConflictOutcomes();
        const Seen fresh = look();
        EXPECT_FALSE(fresh == before);
        EXPECT_TRUE(remembered == fresh);
    }
}

TEST_F(Planner, WhatIfsLeaveTheBoardAsTheyFoundIt) {
    Put(2, 1, 3);
    Put(2, 2, 2);
    Put(5, 2, 2);
    AddTokens(5, kPirate, 1);
    const Board before = Game.board;
    int left = 0;
    EXPECT_GT(WhatIfConflict(2, 1, 0, &left) + WhatIfConflict(2, 2, 0), 0);
    EXPECT_EQ(left, 1);
    WhatIfConflict(5, 1, 2);
    int enemy = 0;
    // The stack beside 1 counts as the conflict at 2 would leave it.
    const int kept = 2 - WhatIfConflict(2, 2, 0);
    EXPECT_EQ(StrongestEnemyNear(1, 1, 0, &enemy), kept);
    EXPECT_EQ(enemy, kept > 0 ? 2 : 0);
    EXPECT_EQ(StrongestEnemyNear(3, 1, 0, &enemy), kept);
    for (size_t i = 0; i < sizeof before; ++i)
        if (reinterpret_cast<const uint8_t*>(&before)[i] != reinterpret_cast<const uint8_t*>(&Game.board)[i]) {
            ADD_FAILURE() << "byte " << i;
            break;
        }
    EXPECT_EQ(CanSpareToken(2, 1, 1, -1) >= 0, true);
    EXPECT_EQ(std::memcmp(&before, &Game.board, sizeof before), 0);
    EXPECT_EQ(WorldStateTop, -1);
    InSpareTest = 1;  // from inside its own test
    EXPECT_EQ(CanSpareToken(2, 1, 1, -1), 0);
    InSpareTest = 0;
}

TEST_F(Planner, PlannedMovesMergeAndHopsComeLast) {
    Put(2, 1, 6);
    Put(3, 1, 1);
    ClearPlannedMoves();
    for (TokenMove m : {TokenMove{2, 3, 1, 5}, TokenMove{2, 1, 1, 0, kFirstHop}, TokenMove{kPlannedCity, 3, 0, 0},
                        TokenMove{2, 3, 2, 5}, TokenMove{1, 5, 1, 0, kSecondHop}, TokenMove{2, 3, 3, 5}})
        ASSERT_TRUE(AddTokenMove(m));
    SortPlannedMoves();
    const TokenMove* t = PlannedMoves.token;
    EXPECT_EQ(t[0].from, 2);
    EXPECT_EQ(t[0].count, 6);
    EXPECT_EQ(t[1].from, kMergedAway);
    EXPECT_EQ(t[2].from, kMergedAway);
    EXPECT_EQ(t[3].from, kPlannedCity);
    EXPECT_EQ(t[4].kind, kFirstHop);
    EXPECT_EQ(t[5].kind, kSecondHop);
    // A merged count of 50 or more stays one ordinary move.
    ClearPlannedMoves();
    RemoveTokens(2, 1, 1, 6);
    Put(2, 1, 55);
    ASSERT_TRUE(AddTokenMove({2, 3, 30, 5}));
    ASSERT_TRUE(AddTokenMove({2, 3, 25, 5}));
    ExecutePlannedMoves(1, 0);
    EXPECT_EQ(TerrAt(3).NumTok[0], 56);
    EXPECT_EQ(TerrAt(2).NumTok[0], 0);
}

TEST_F(Planner, ASecondHopIsASecondStep) {
    Put(1, 1, 1);
    Put(2, 1, 1);  // an unmoved token of its own at the territory passed
    ClearPlannedMoves();
    ASSERT_TRUE(AddTokenMove({1, 2, 1, 18, kFirstHop}));
    ASSERT_TRUE(AddTokenMove({2, 3, 1, 18, kSecondHop}));
    ExecutePlannedMoves(1, 0);
    EXPECT_EQ(TerrAt(3).NumTok[0], 1);
    EXPECT_EQ(TerrAt(2).NumTok[0], 1);
    EXPECT_EQ(TerrAt(2).unmoved[0], 1);  // untouched by the token passing through
    EXPECT_EQ(TerrAt(1).unmoved[0], 0);
}

TEST_F(Planner, ExceedingTheUnmovedTokensIsFatalForEveryMove) {
    for (const uint8_t kind : {kTokenStep, kFirstHop, kSecondHop}) {
        SetUp();
        Put(2, 1, 2);
        TerrAt(2).unmoved[0] = 1;
        ClearPlannedMoves();
        ASSERT_TRUE(AddTokenMove({2, 3, static_cast<int8_t>(kind == kSecondHop ? 3 : 2), 5, kind}));
        try {
            ExecutePlannedMoves(1, 0);
            ADD_FAILURE() << "kind " << int{kind};
        } catch (const ProgramExit&) {
            EXPECT_STREQ(ExitMessage, ("Exceeded valid moves in " + std::string(TerritoryName(2)) + ". REPORT THIS!").c_str());
        }
        EXPECT_EQ(TerrAt(2).NumTok[0], 2) << int{kind};
    }
    // A planned move the source cannot give is never recorded nor made.
    ClearPlannedMoves();
    EXPECT_FALSE(PlanLandMove(2, 3, 1, 2, 5));
    EXPECT_TRUE(PlanLandMove(2, 3, 1, 1, 5));
    EXPECT_FALSE(PlanLandMove(2, 3, 1, 1, 5));
    EXPECT_EQ(PlannedMoves.token_count, 1);
}

TEST_F(Planner, LandingAllTakesTheCargoOfTheEntrysOwnShip) {
    // Two ships at the second coast 157 and one at 57; the entry names ship 2 at 157.
    Nation& nat = Nations[1];
    for (const auto& [slot, pos, cargo] : {std::tuple{0, 57, 1}, {1, 157, 4}, {2, 157, 2}}) {
        nat.ship[slot] = static_cast<int16_t>(pos + 1);
        nat.ship_cargo[slot] = static_cast<uint8_t>(cargo);
        ++TerrAt(pos).ships[0];
        ++nat.ships_inplay;
    }
    TerrAt(157).selected_ship[0] = 1;
    TerrAt(57).selected_ship[0] = 0;
    ClearPlannedMoves();
    ASSERT_TRUE(AddShipMove({157, 157, 0, 2, kShipDisembarkAll, 44}));
    ExecutePlannedMoves(1, 0);
    EXPECT_EQ(nat.ship_cargo[2], 0);
    EXPECT_EQ(nat.ship_cargo[1], 4);
    EXPECT_EQ(nat.ship_cargo[0], 1);
    EXPECT_EQ(TerrAt(157).NumTok[0] + TerrAt(57).NumTok[0], 2);
}

TEST_F(Planner, SpareTokensNoNeighbourTakesEndTheSpreading) {
    Put(2, 1, 5);
    AnalyseAreas(1);
    for (int i = 0; i < kTokenMoveCapacity; ++i) ASSERT_TRUE(AddTokenMove({1, 1, 0, 0}));
    const Board before = Game.board;
    SpreadSurplusTokens(1);  // a full list takes no move: the spreading ends
    EXPECT_EQ(std::memcmp(&before, &Game.board, sizeof before), 0);
    EXPECT_EQ(NationSpread[1], 1);
}

TEST_F(Planner, SpreadingFillsTheEmptyNeighboursAndHoldsAgainstAStack) {
    Put(2, 1, 5);
    AnalyseAreas(1);
    ClearPlannedMoves();
    SpreadSurplusTokens(1);
    for (int p : {1, 3, 5}) EXPECT_GE(TerrAt(p).NumTok[0], 1) << p;
    EXPECT_EQ(Nations[1].tokens_inplay, 5);
    int on_map = 0;
    for (const TerrRecord& t : Terr) on_map += t.NumTok[0];
    EXPECT_EQ(on_map, 5);
    // The least valuable sources spread first; a hold source keeps what a neighbour needs.
    SetUp();
    Put(2, 1, 3);
    Put(5, 2, 4);
    TerrPlanFlags[1][2] = kPlanHold;
    AnalyseAreas(1);
    PreRolled[12 + 2 % 8][0] = 0;  // the draw does not excuse holding
    ClearPlannedMoves();
    SpreadSurplusTokens(1);
    EXPECT_GE(TerrAt(2).NumTok[0], 2);
}

TEST_F(Planner, APlanKeepsTheStacksAndEveryToken) {
    Put(2, 1, 6);
    Put(4, 2, 3);
    Put(7, 3, 2);
    MakeConsistent();
    BuildScoreDifferences();
    const int depth = WorldStateTop, lists = MoveListTop;
    Board first;
    for (int run = 0; run < 2; ++run) {
        const Board start = Game.board;
        PlanComputerMovement(1);
        EXPECT_EQ(WorldStateTop, depth);
        EXPECT_EQ(MoveListTop, lists);
        int on_map = 0;
        for (const TerrRecord& t : Terr) on_map += t.NumTok[0];
        EXPECT_EQ(on_map, 6);
        EXPECT_EQ(Nations[1].tokens_inplay + Nations[1].stock, start.Nations[1].tokens_inplay + start.Nations[1].stock);
        EXPECT_GT(Nations[1].terr_occp_count, 1);
        if (run == 0) {
            first = Game.board;
            Game.board = start;
        } else {
            EXPECT_EQ(std::memcmp(&first, &Game.board, sizeof first), 0);  // the same moves again
        }
    }
    // The never-moving test switch.
    IdlePlanner = 2;
    const Board before = Game.board;
    PlanComputerMovement(2);
    EXPECT_EQ(std::memcmp(&before, &Game.board, sizeof before), 0);
    IdlePlanner = 0;
}

// Trial boards change the priority values; before every state they are recomputed for the live
// board, so a game restored before MOVEMENT plans and orders as the uninterrupted one.
TEST_F(Planner, ARestoredGameMovesAsTheUninterruptedOne) {
    Put(2, 1, 6);
    Put(6, 2, 2);
    MakeConsistent();
    for (int p : {1, 3, 5}) {
        TerrPlanFlags[1][p] = kPlanPriority;
        TerrValueBase[1][p] = TerrValue[1][p] = static_cast<int8_t>(10 + p);
    }
    const Board before = Game.board;
    PlanComputerMovement(1);  // a prediction: it spreads into the priority areas
    Game.board = before;      // and its caller puts the board back
    std::vector<uint8_t> file = WriteSaveGame("test");
    AppendCrc(&file);
    PrepareComputerState();
    int8_t values[10][160];
    std::memcpy(values, TerrValue, sizeof values);
    PlanComputerMovement(1);
    const Board uninterrupted = Game.board;
    const LoadResult loaded = ReadSaveGame(file.data(), file.size());
    ASSERT_TRUE(loaded.ok) << loaded.error;
    ReloadNationBpm();
    PrepareComputerState();
    EXPECT_EQ(std::memcmp(values, TerrValue, sizeof values), 0);
    PlanComputerMovement(1);
    EXPECT_EQ(std::memcmp(&uninterrupted, &Game.board, sizeof uninterrupted), 0);
}

}  // namespace
