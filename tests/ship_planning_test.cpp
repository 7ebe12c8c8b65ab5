// A computer nation's ship decisions on a small sea: the payable ships against the card reserve,
// the budget counted in evaluated sets, the choice among the tried sets, the whole construction
// decision with its board left alone and its clock read only for the wait, the maintenance
// subsets and the housekeeping predictions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ai_setup.h"
#include "ai/movement_planner.h"
#include "ai/ship_planning.h"
#include "ai/terrpref.h"
#include "core/state/savefile.h"
#include "core/state/cmdline.h"
#include "core/state/utils.h"
#include "phases/round_phases.h"
#include "phases/ship_phases.h"
#include "platform/clock.h"
#include "ship_planning_fixture.h"

namespace {

using ShipPlanning = ShipSea;

// The three counts share one treasury, and each is expected to allow for the ships counted before
// it. With treasury 3 one treasury ship takes 2, and the 1 left pays half of a mixed ship. With 21
// one treasury ship leaves 19, and a further 1 would reach the reserve of 18, so no mixed ship
// follows; with 20 the treasury ship itself is refused but a mixed one stops at 19.
TEST_F(ShipPlanning, PayableShipsAgainstTheCardReserve) {
    struct Case {
        int treasury, ships, tokens;
        bool any_stack;
        int treasury_ships, mixed, levy;
    } cases[] = {
        {20, 0, 2, false, 0, 1, 0},  // 20 - 2 would reach the reserve 18
        {21, 0, 2, false, 1, 0, 0},  // one ship, then 19 - 2 reaches it
        {17, 0, 2, false, 4, 0, 0},  // below the reserve: up to the allowance
        {17, 2, 2, false, 2, 0, 0},
        {17, 4, 3, false, 0, 0, 0},  // four ships
        {0, 0, 3, false, 0, 0, 1},   // a levy ship needs three tokens somewhere
        {0, 0, 2, false, 0, 0, 0},
        {3, 0, 2, false, 1, 1, 0},
        {10, 0, 2, true, 0, 1, 0},   // reserve 8 when any stack may be bought from
    };
    for (const Case& c : cases) {
        // Put and Ship add to what already stands on the board, so every row needs a fresh one.
        SetUp();
        if (c.any_stack) Options.flags |= kOptBuyAnyStack;
        Nations[1].treasury = static_cast<uint8_t>(c.treasury);
        Put(10, 1, c.tokens);
        for (int s = 0; s < c.ships; ++s) Ship(10, 1);
        // The free ship slots cap the counts and must be known before them: treasury 17 pays for
        // four ships with no ship in play, but for only two when two slots are taken.
        ShipsAllowed = kMaxShips - Nations[1].ships_inplay;
        TreasuryShips = CountTreasuryShips(1);
        MixedShips = CountMixedShip(1);
        LevyShips = CountLevyShip(1);
        EXPECT_EQ((std::vector<int>{TreasuryShips, MixedShips, LevyShips}),
                  (std::vector<int>{c.treasury_ships, c.mixed, c.levy}))
            << "treasury " << c.treasury << " ships " << c.ships << " tokens " << c.tokens;
        TearDown();
    }
}

// A site may occur more than once in a set, so n sites give n(n+1)/2 pairs and n(n+1)(n+2)/6
// triples. For 16 sites that is 16 * 17 / 2 = 136 pairs, and for 3 sites 3 * 4 * 5 / 6 = 10
// triples.
TEST_F(ShipPlanning, PairsAndTriplesForAnyNumberOfSites) {
    EXPECT_EQ((std::vector<int>{PairTable(0), PairTable(1), PairTable(16), PairTable(17), PairTable(30)}),
              (std::vector<int>{0, 1, 136, 153, 465}));
    EXPECT_EQ((std::vector<int>{TripleTable(0), TripleTable(1), TripleTable(2), TripleTable(3), TripleTable(4),
                                TripleTable(5)}),
              (std::vector<int>{0, 1, 4, 10, 20, 35}));
}

// The budget with sites 0..sites-1, one one-ship record per site scored 100 - site, after
// elapsed evaluated sets.
TEST_F(ShipPlanning, TheBudgetIsCountedInEvaluatedSets) {
    static_assert(kShipPlanSetLimit == 60, "the cases below are worked out for a limit of 60 sets");
    struct Case {
        const char* what;
        int sites, elapsed, total;
        int pairs_left, three_limit, triples_left, excluded;
    } cases[] = {
        {"pairs and triples fit", 5, 5, 3, 15, 4, 20, 0},
        {"triples cut to fit", 8, 8, 3, 36, 3, 10, 0},
        {"two ships only", 5, 5, 2, 15, 0, 0, 0},
        {"pairs do not fit", 12, 12, 3, 45, 0, 0, 3},
        {"more than sixteen sites", 20, 20, 3, 36, 0, 0, 12},
        {"three sites over the limit", 3, 70, 3, 6, 0, 0, 0},
        {"six sites over the limit", 6, 70, 3, 6, 0, 0, 3},
    };
    for (const Case& c : cases) {
        ResetShipPlanning();
        LevySiteCount = c.sites;
        for (int i = 0; i < c.sites; ++i) {
            // Sites are the even positions, so a position differs from its index in the list (site
            // 3 is position 6) and a mix-up of the two shows in ExcludedSite, which goes by
            // position.
            LevySites[i] = 2 * i;
            ShipPlans[ShipPlanCount++] = ShipPlan{static_cast<int16_t>(100 - i), 1, {static_cast<uint8_t>(2 * i)}, {2}, {}, 0};
        }
        ShipPlanEvaluations = c.elapsed;
        ShipThreeLimit = 4;  // a previous planning's limit is never used
        // What the limit of 60 leaves after the elapsed sets goes to pairs first, then to triples.
        // Eight sites: 60 - 8 - 36 pairs leaves 16, room for the 10 triples of three sites but not
        // the 20 of four. Twelve sites: 48 are left, so nine sites with 45 pairs stay and three
        // are excluded, since ten would need 55. Even with the limit overrun, three sites keep
        // their 6 pairs.
        ShipPlanBudget(c.total);
        int excluded = 0;
        for (int i = 0; i < c.sites; ++i) excluded += ExcludedSite[2 * i];
        EXPECT_EQ((std::vector<int>{PairsLeft, ShipThreeLimit, TriplesLeft, excluded}),
                  (std::vector<int>{c.pairs_left, c.three_limit, c.triples_left, c.excluded}))
            << c.what;
        // The sites left out are those of the worst singles.
        for (int i = 0; i < c.sites; ++i) EXPECT_EQ(ExcludedSite[2 * i], i >= c.sites - c.excluded) << c.what << " " << i;
    }
}

// Four sets tie at 50, two of one ship and two of two. Sorting puts the one-ship sets into places
// 0 and 1, and the random draw is confined to sets with as many ships as the first, so over the
// seeds both places must turn up and a pair never.
TEST_F(ShipPlanning, OnlyTheFirstSetsSizeCompetesAmongEqualBestScores) {
    int picked[4] = {};
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        ShipPlanCount = 0;
        for (const ShipPlan& p : {ShipPlan{50, 2, {1, 2}, {2, 2}, {}, 4}, ShipPlan{50, 1, {3}, {2}, {}, 4},
                                  ShipPlan{50, 2, {4, 5}, {2, 2}, {}, 4}, ShipPlan{50, 1, {6}, {2}, {}, 4},
                                  ShipPlan{10, 1, {7}, {2}, {}, 9}})
            ShipPlans[ShipPlanCount++] = p;
        // Multiplying by a large odd number keeps the 40 seeds distinct and makes neighbouring
        // ones differ in their high bits too; the unsigned product simply wraps.
        RandomSeed = seed * 0x9E3779B9u;
        const int chosen = ChooseShipPlan(10);
        ASSERT_GE(chosen, 0);
        EXPECT_EQ(ShipPlanCount, 4);  // the set not above the baseline is cut
        EXPECT_EQ(ShipPlans[chosen].count, 1);
        ++picked[chosen];
    }
    EXPECT_GT(picked[0], 0);
    EXPECT_GT(picked[1], 0);
    EXPECT_EQ(ShipPlans[0].site[0], 3);  // fewest ships first, then the order made
    EXPECT_EQ(ShipPlans[1].site[0], 6);
    ShipPlanCount = 1;
    // -32768 is the lowest score an int16_t holds, so it may stand for anything below. A plain
    // comparison would find it above -40000 and pick the set.
    ShipPlans[0] = ShipPlan{-32768, 1, {3}, {2}, {}, 0};
    EXPECT_EQ(ChooseShipPlan(-40000), -1);  // a clamped score never beats a lower baseline
}

TEST_F(ShipPlanning, ALevyShipPaysOffOnlyByLandingTokensOnUnmarkedLand) {
    struct Case {
        const char* what;
        int ship, reason;
        uint8_t kind;
        bool marked, pays;
    } cases[] = {
        {"city-plan lift", 2, 4, kShipDisembark, false, true},
        {"transport landing", 2, 6, kShipDisembark, false, true},
        {"surplus landing", 2, 44, kShipDisembark, false, true},
        {"surplus loading", 2, 43, kShipEmbark, false, false},
        {"transport sailing", 2, 6, kShipSail, false, false},
        {"landing on marked land", 2, 44, kShipDisembark, true, false},
        {"an older ship's landing", 1, 6, kShipDisembark, false, false},
    };
    const ShipPlan set{0, 1, {10}, {0}, {2}, 0};
    for (const Case& c : cases) {
        SetUp();
        PlannedMoves.ship_count = 1;
        PlannedMoves.ship[0] = ShipMove{10, 14, 2, static_cast<int8_t>(c.ship), c.kind, static_cast<int8_t>(c.reason)};
        // The mark belongs to the territory, not to the position, so it is looked up through
        // TerritoryOfPosition: at the place of loading for an embarkation, at the destination
        // otherwise.
        const int land = TerritoryOfPosition[c.kind == kShipEmbark ? 10 : 14];
        if (c.marked) TerrFlag[land].map_flags |= kMapAiFlag;
        else TerrFlag[land].map_flags &= static_cast<uint8_t>(~kMapAiFlag);
        // The 2 is the number of the set's first new ship. The row with ship 1 therefore fails
        // although it lands tokens on unmarked land: an older ship's work does not justify the
        // levy.
        EXPECT_EQ(LevyPaysOff(set, 2), c.pays) << c.what;
    }
}

// Nation 1 with three tokens at the coastal 10 and three spare ones at 11 on the route 10-14.
class ShipDecisions : public ShipSea {
protected:
    void SetUp() override {
        ShipSea::SetUp();
        Route(10, 14, {11, 12, 13});
        Put(10, 1, 3);
        Put(11, 1, 3);
        // The snapshot comes last so that it holds the tokens just placed. Tests that add units
        // afterwards save again before they plan.
        SaveWorldStateA();
    }
};

uint32_t g_clock = 0;
// Two opposite clocks for the planner: one never advances, the other gains a full second at every
// reading. A choice that depended on elapsed time would differ between them.
uint32_t StandingClock() { return 0; }
uint32_t JumpingClock() { return g_clock += 100; }

TEST_F(ShipDecisions, ALevyShipIsBuiltWhereTheMovementUsesItAndTheBoardIsLeftAlone) {
    std::string plans[2], boards[2];
    int chosen[2];
    for (int run = 0; run < 2; ++run) {
        ShipPlanClock = run == 0 ? StandingClock : JumpingClock;
        // Both runs start from the same seed, so the clock is the only input that differs.
        RandomSeed = 7;
        const std::string board = Board();
        chosen[run] = PlanShipConstruction(1);
        EXPECT_EQ(Board(), board);
        // A top of -1 is an empty stack: each world state and move list pushed while sets were
        // tried has been popped again.
        EXPECT_EQ(WorldStateTop, -1);
        EXPECT_EQ(MoveListTop, -1);
        EXPECT_EQ(ShipPlanClockCapped, 0);
        ASSERT_GE(chosen[run], 0);
        plans[run].assign(reinterpret_cast<const char*>(ShipPlans), sizeof(ShipPlan) * ShipPlanCount);
        boards[run] = Board();
    }
    // The clock is a global pointer, so the real one goes back before other tests plan.
    ShipPlanClock = plat::Hundredths;
    EXPECT_EQ(chosen[0], chosen[1]);
    EXPECT_EQ(plans[0], plans[1]);
    const ShipPlan& p = ShipPlans[chosen[0]];
    // One ship at 10, where the route starts, paid with two of the three tokens there and nothing
    // from the treasury.
    EXPECT_EQ((std::vector<int>{p.count, p.site[0], p.levy[0], p.treasury[0]}), (std::vector<int>{1, 10, 2, 0}));
}

TEST_F(ShipDecisions, BelowTheShortRangeNoSetWrapsOrBeatsTheBaseline) {
    for (int p : {30, 31}) {  // no room at all: 240 tokens over the limits
        TerrFlag[p].site = 0;
        // 120 tokens still fit a signed 8-bit count, which ends at 127; two such positions are
        // needed to push the score low enough.
        Put(p, 1, 120);
    }
    SaveWorldStateA();
    // The evaluation is wider than the 16-bit score of a set. Stored without clamping, -40000
    // would become 25536 and beat any baseline.
    EXPECT_LT(EvaluatePosition(1), -32768);
    EXPECT_EQ(PlanShipConstruction(1), -1);  // neither a wrapped score nor a refused set's -100
    // Shows that sets really were tried and rejected, not that the planner gave up early.
    EXPECT_GT(ShipPlanEvaluations, 0);
}

TEST_F(ShipDecisions, NoSetIsTriedWithoutMeansOrSitesNorWithShipsOff) {
    struct Case {
        const char* what;
        int ships, tokens_at_10, treasury;
        bool ships_off;
    } cases[] = {
        {"four ships", 4, 3, 10, false},
        {"no coastal position with two tokens", 0, 1, 10, false},
        {"ships switched off", 0, 3, 10, true},
    };
    for (const Case& c : cases) {
        SetUp();
        TerrAt(10).NumTok[0] = static_cast<int8_t>(c.tokens_at_10);
        // Position 11 is coastal as well, so it drops to one token; otherwise it would remain a
        // site when 10 has too few.
        TerrAt(11).NumTok[0] = 1;
        Nations[1].treasury = static_cast<uint8_t>(c.treasury);
        for (int s = 0; s < c.ships; ++s) Ship(30, 1);
        ShipsEnabled = c.ships_off ? 0 : 1;
        SaveWorldStateA();
        const uint32_t before = plat::Hundredths();
        EXPECT_EQ(PlanShipConstruction(1), -1) << c.what;
        EXPECT_EQ(plat::Hundredths(), before) << c.what << ": no wait";
        EXPECT_EQ(ShipPlanEvaluations, 0) << c.what;
        ShipsEnabled = 1;
        TearDown();
    }
}

TEST_F(ShipDecisions, AnUnusedSingleShipTakesItsSiteOutOfTheLargerSets) {
    RoutePaths.clear();
    CoastRouteTable.count = 0;
    BuildRouteIndexes();  // no ship can sail anywhere
    Put(20, 1, 2);
    // Ten is below the card reserve of 18, so the count runs up to the four free slots.
    Nations[1].treasury = 10;  // four treasury ships
    Nations[1].stock = static_cast<uint8_t>(Nations[1].stock - 10);
    SaveWorldStateA();
    EXPECT_EQ(PlanShipConstruction(1), -1);
    // Positions 10, 11 and 20 each hold at least two tokens. With no route every single ship stays
    // unused, which excludes its site and leaves nothing to combine; otherwise three sites would
    // give 6 pairs.
    EXPECT_EQ(ShipPlanEvaluations, 3);  // the three singles, no pair nor triple
    for (int site : {10, 11, 20}) EXPECT_EQ(ExcludedSite[site], 1) << site;
}

TEST_F(ShipDecisions, MaintenanceWithoutTreasuryDropsEveryShipAndOneTreasuryTriesBothUsedShips) {
    Route(20, 24, {21, 22, 23});
    Put(21, 1, 3);
    Ship(10, 1);
    Ship(20, 1);
    Ship(40, 1);  // never used
    SaveWorldStateA();
    std::vector<int> events;
    // The observer is a lambda without captures, so it can reach the local event list only through
    // a static pointer.
    static std::vector<int>* seen = nullptr;
    seen = &events;
    ShipObserver = [](int, ShipEvent e) { seen->push_back(e); };
    AIShipMaintenance(1);
    EXPECT_EQ(events, (std::vector<int>{ShipDropped, ShipDropped, ShipDropped}));
    EXPECT_EQ(Nations[1].ships_inplay, 0);
    events.clear();
    Ship(10, 1);
    Ship(20, 1);
    Ship(40, 1);
    Nations[1].treasury = 1;
    Nations[1].stock = static_cast<uint8_t>(Nations[1].stock - 1);
    SaveWorldStateA();
    // Until its first report the decision leaves the board as it found it.
    static std::string before, at_first_report;
    before = Board();
    at_first_report.clear();
    ShipObserver = [](int, ShipEvent e) {
        // An empty string means no report yet, so later reports do not overwrite the first
        // snapshot.
        if (at_first_report.empty()) at_first_report = Board();
        seen->push_back(e);
    };
    AIShipMaintenance(1);
    // The observer writes to a list that ends with this test, so it is detached here.
    ShipObserver = nullptr;
    EXPECT_EQ(at_first_report, before);
    EXPECT_EQ(WorldStateTop, -1);
    EXPECT_EQ(MoveListTop, -1);
    // Treasury 1 keeps one ship. The ship at 40 is never used, which leaves two subsets to try:
    // the ship at 10 alone or the ship at 20 alone.
    EXPECT_EQ(KeepCombinationCount, 2);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(std::count(events.begin(), events.end(), ShipKept), 1);
    EXPECT_EQ(Nations[1].ships_inplay, 1);
    // Ship slots store the position plus one, so 41 is the ship at 40.
    EXPECT_NE(Nations[1].ship[0], 41);
    EXPECT_EQ(Nations[1].treasury, 0);
}

TEST_F(ShipDecisions, HousekeepingChangesOnlyWorldSlotAAndWaitsFromRoundSeven) {
    Options.computers = 3;
    Ship(10, 1);
    for (const auto& [round, waits] : {std::pair{6, false}, {7, true}}) {
        Round = static_cast<int16_t>(round);
        // Saved anew in each pass, because the prediction of the pass before has altered slot A.
        SaveWorldStateA();
        const std::string board = Board();
        const uint32_t before = plat::Hundredths();
        PredictionHousekeeping(0, "Construction housekeeping for %s");
        EXPECT_EQ(Board(), board) << round;
        EXPECT_EQ(WorldStateTop, -1);
        EXPECT_EQ(plat::Hundredths() - before >= 25, waits) << round;
        // Copying slot A onto the board makes the prediction visible; the saved bytes are then put
        // back for the next round.
        RestoreWorldStateA();
        EXPECT_NE(Board(), board) << round << ": the prediction sailed nation 1's ship in slot A";
        std::memcpy(&Game.board, board.data(), sizeof Game.board);
    }
}

// SHIP CONSTRUCTION keeps nothing between phases that the game file does not hold: a game
// restored before it builds the same ships.
TEST_F(ShipDecisions, ARestoredGameBuildsAsTheUninterruptedOne) {
    Options.computers = 3;
    MakeConsistent();
    // Written before either pass, so the file holds the game as it was before anything was built.
    std::vector<uint8_t> file = WriteSaveGame("test");
    AppendCrc(&file);
    ::Board boards[2];
    for (::Board& b : boards) {
        // The first pass plays on in memory and only the second loads the file. Both then prepare
        // the computer state in the same way, so a difference can come only from something the
        // file does not carry.
        if (&b != &boards[0]) {
            const LoadResult loaded = ReadSaveGame(file.data(), file.size());
            ASSERT_TRUE(loaded.ok) << loaded.error;
            ReloadNationBpm();
        }
        AllocWorldStateStack();
        PrepareComputerState();
        DoShipContruction();
        b = Game.board;
    }
    // Without a ship built, the comparison below would also hold for two games in which nothing
    // happened.
    EXPECT_EQ(boards[0].Nations[1].ships_inplay, 1);
    EXPECT_EQ(std::memcmp(&boards[0], &boards[1], sizeof(::Board)), 0);
}

}  // namespace
