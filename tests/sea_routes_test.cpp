// The computer players' route questions on small route tables and on the route files of the data
// set.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "ai/sea_routes.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/routes.h"
#include "state_fixture.h"

namespace {

using Path = std::vector<uint8_t>;  // intermediate positions

class SeaRoutesTest : public testing::Test {
protected:
    void SetUp() override {
        SetUpSmallGame(3);
        RoutePaths.clear();
        CoastRouteTable.count = SeaRouteTable.count = 0;
    }
    void TearDown() override {
        RoutePaths.clear();
        CoastRouteTable.count = SeaRouteTable.count = 0;
        BuildRouteIndexes();
    }
    // An entry lo-hi with its paths, shortest first.
    static void Entry(bool sea, int lo, int hi, const std::vector<Path>& paths) {
        RouteTableEntry e{static_cast<uint8_t>(lo), static_cast<uint8_t>(hi), static_cast<int16_t>(paths.size()),
                          static_cast<int32_t>(RoutePaths.size() / 4)};
        for (Path p : paths) {
            p.resize(4, kNoPlace);
            RoutePaths.insert(RoutePaths.end(), p.begin(), p.end());
        }
        if (sea)
            SeaRouteTable.entries[SeaRouteTable.count++] = e;
        else
            CoastRouteTable.entries[CoastRouteTable.count++] = e;
        BuildRouteIndexes();
    }
    static std::vector<int> Route(int i) {
        std::vector<int> out;
        for (uint8_t v : SeaRoutes[i].route) out.push_back(v);
        return out;
    }
};

TEST_F(SeaRoutesTest, ReachWithinMovementPoints) {
    Entry(false, 10, 20, {{}});
    Entry(false, 12, 41, {{30, 31, 32, 33}});
    struct Case {
        int a, b, steps, within;
    } cases[] = {
        {10, 20, 0, 0},  // no points: not even a neighbour
        {10, 20, 1, 1}, {20, 10, 1, 1},  // either order
        {12, 41, 4, 0},  // four intermediates need five points
        {12, 41, 5, 1}, {41, 12, 5, 1},
        {10, 10, 5, 0},  // no entry for a position and itself
        {10, 41, 5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SeaRouteWithin(c.a, c.b, 1, c.steps), c.within) << c.a << "-" << c.b;
    MarkSeaReachableAreas(12, 1, 5);
    EXPECT_EQ(SeaReachable[41], 1);
    EXPECT_EQ(SeaReachable[12], 0);  // never itself
    MarkSeaReachableAreas(12, 1, 4);
    EXPECT_EQ(SeaReachable[41], 0);
}

TEST_F(SeaRoutesTest, ThePairsFirstEntryAnswersAndAReloadedTableIsRead) {
    Entry(false, 12, 41, {{30, 31, 32, 33}});
    Entry(false, 5, 6, {{}});
    Entry(false, 12, 41, {{}});  // a later entry for the same pair is never read
    EXPECT_EQ(SeaRouteWithin(12, 41, 1, 2), 0);
    EXPECT_EQ(SeaRouteWithin(41, 12, 1, 5), 1);
    BuildSeaRoutes(12, 41, 1, 5);
    ASSERT_EQ(SeaRouteCount, 1);
    EXPECT_EQ(SeaRoutes[0].route[1], 30);
    // The same number of entries, loaded anew: the answers come from the new ones.
    CoastRouteTable.entries[0].to = 42;
    CoastRouteTable.entries[2].from = 41;
    CoastRouteTable.entries[2].to = 43;
    BuildRouteIndexes();
    EXPECT_EQ(SeaRouteWithin(12, 41, 1, 5), 0);
    EXPECT_EQ(SeaRouteWithin(12, 42, 1, 5), 1);
    EXPECT_EQ(SeaRouteWithin(41, 43, 1, 1), 1);
    BuildSeaRoutes(12, 41, 1, 5);
    EXPECT_EQ(SeaRouteCount, 0);
    MarkSeaReachableAreas(41, 1, 1);
    EXPECT_EQ(SeaReachable[43], 1);
    EXPECT_EQ(SeaReachable[12], 0);
}

TEST_F(SeaRoutesTest, AstronomyChoosesTheOpenSeaTable) {
    Entry(true, 10, 20, {{}});
    EXPECT_EQ(SeaRouteWithin(10, 20, 1, 4), 0);
    Nations[1].advance[kAstronomy] = 1;  // nothing is cached
    EXPECT_EQ(SeaRouteWithin(10, 20, 1, 4), 1);
    MarkSeaReachableAreas(20, 1, 4);
    EXPECT_EQ(SeaReachable[10], 1);
}

TEST_F(SeaRoutesTest, RoutesInSailingOrderWithTheirSlack) {
    Entry(false, 12, 41, {{30}});
    Entry(false, 50, 60, {{}});
    Entry(false, 70, 80, {{17, 35, 51, 89}});  // open seas pass
    AddTokens(30, 1, 1);
    BuildSeaRoutes(41, 12, 1, 4);
    ASSERT_EQ(SeaRouteCount, 1);
    EXPECT_EQ(Route(0), (std::vector<int>{41, 30, 12, 255, 255, 255}));
    EXPECT_EQ(SeaRoutes[0].slack, 2);
    BuildSeaRoutes(50, 60, 1, 4);
    EXPECT_EQ(SeaRoutes[0].slack, 3);
    BuildSeaRoutes(70, 80, 1, 5);
    ASSERT_EQ(SeaRouteCount, 1);
    EXPECT_EQ(SeaRoutes[0].slack, 0);
    EXPECT_EQ(Route(0), (std::vector<int>{70, 17, 35, 51, 89, 80}));
    // No points: the count is 0 and the old bytes stay.
    BuildSeaRoutes(12, 41, 1, 0);
    EXPECT_EQ(SeaRouteCount, 0);
    EXPECT_EQ(SeaRoutes[0].route[0], 70);
}

TEST_F(SeaRoutesTest, TheLeastUsedBlockerIsReleasedFirst) {
    // No tokens of the nation anywhere: one path blocked only by 40, two only by 44.
    Entry(false, 10, 20, {{44}, {40}, {44, 31}});
    AddTokens(31, 1, 1);
    BuildSeaRoutes(10, 20, 1, 4);
    ASSERT_EQ(SeaRouteCount, 1);
    EXPECT_EQ(Route(0), (std::vector<int>{10, 40, 20, 255, 255, 255}));
    // The nation's tokens make a stepping stone: those paths pass at once.
    AddTokens(44, 1, 1);
    BuildSeaRoutes(10, 20, 1, 4);
    ASSERT_EQ(SeaRouteCount, 2);
    EXPECT_EQ(Route(0), (std::vector<int>{10, 44, 20, 255, 255, 255}));
    EXPECT_EQ(Route(1), (std::vector<int>{10, 44, 31, 20, 255, 255}));
    // Paths beyond the points end the scan.
    BuildSeaRoutes(10, 20, 1, 1);
    EXPECT_EQ(SeaRouteCount, 0);
}

TEST_F(SeaRoutesTest, RoutesAskedAgainFollowTheTokensOnTheirPaths) {
    // Every answer after a change equals the one worked out afresh: the routes between 10 and 20
    // depend on which of 30..34 hold the nation's tokens (with none, 30, 31 and 32 are released
    // and the second path is the one), and on nothing else changed here.
    Entry(false, 10, 20, {{30, 34}, {31, 32}, {33}});
    auto answer = [](int a, int b, int steps) {
        BuildSeaRoutes(a, b, 1, steps);
        std::vector<int> out{SeaRouteCount};
        for (int i = 0; i < SeaRouteCount; ++i) {
            for (uint8_t v : SeaRoutes[i].route) out.push_back(v);
            out.push_back(SeaRoutes[i].slack);
        }
        return out;
    };
    struct Case {
        const char* what;
        void (*change)();
    } cases[] = {
        {"nothing held", [] {}},
        {"a stepping stone on the last path", [] { AddTokens(33, 1, 1); }},
        {"both stones of the first path", [] { AddTokens(30, 1, 1), AddTokens(34, 1, 1); }},
        {"the last path's stone gone", [] { RemoveTokens(33, 1, 0, 1); }},
        {"another nation's tokens", [] { AddTokens(31, 2, 3), AddTokens(32, 2, 3); }},
        {"all gone again", [] { RemoveTokens(30, 1, 0, 1), RemoveTokens(34, 1, 0, 1); }},
    };
    const std::tuple<int, int, int> asked[] = {{10, 20, 4}, {20, 10, 4}, {10, 20, 2}, {10, 20, 9}};
    for (const Case& c : cases) {
        c.change();
        std::vector<std::vector<int>> remembered;
        for (const auto& [a, b, steps] : asked) remembered.push_back(answer(a, b, steps));
        ForgetSeaRoutes();
        for (size_t i = 0; i < std::size(asked); ++i) {
            const auto& [a, b, steps] = asked[i];
            EXPECT_EQ(remembered[i], answer(a, b, steps)) << c.what << " " << a << "-" << b << " in " << steps;
        }
    }
}

TEST_F(SeaRoutesTest, AtMostTheRouteListPerPairInARouteFile) {
    for (const int paths : {kMaxPathsPerPair, kMaxPathsPerPair + 1}) {
        std::vector<uint8_t> bytes(kRouteHeaderBytes, 0);
        const uint32_t blob = static_cast<uint32_t>(paths) * 4;
        std::memcpy(bytes.data(), &blob, 4);
        RouteTable<kCoastRouteSlots> coast{};
        coast.count = 1;
        coast.entries[0] = {1, 2, static_cast<int16_t>(paths), 0};
        std::memcpy(bytes.data() + 4, &coast, sizeof coast);
        bytes.resize(bytes.size() + blob, kNoPlace);
        std::string error;
        EXPECT_EQ(ParseRouteFile(bytes, "test.RL", &error), paths <= kMaxPathsPerPair) << paths << ": " << error;
    }
}

// On the route files of every player count, the three questions agree for every pair: a ship
// reaches b exactly when b is marked reachable and when routes to b are found.
TEST(SeaRouteFiles, TheThreeQuestionsAgreeForEveryPair) {
    const std::string dir = QUORVANE_TEST_DATA;
    ResetGameState();
    Nations[1].player_kind = kComputer;
    for (int players = 3; players <= 8; ++players) {
        const std::vector<uint8_t> bytes = ReadBytes(dir + "/" + std::to_string(players) + ".RL");
        if (bytes.empty()) GTEST_SKIP() << "no route file";
        std::string error;
        ASSERT_TRUE(ParseRouteFile(bytes, "route file", &error)) << error;
        BuildRouteIndexes();
        for (const bool astronomy : {false, true}) {
            Nations[1].advance[kAstronomy] = astronomy;
            for (int steps : {3, 4, 5}) {
                int agreed = 0;
                for (int a = 0; a < kPositions; ++a) {
                    MarkSeaReachableAreas(a, 1, steps);
                    const auto reachable = std::vector<int32_t>(SeaReachable, SeaReachable + kPositions);
                    for (int b = 0; b < kPositions; ++b) {
                        if (a == b) continue;
                        const int within = SeaRouteWithin(a, b, 1, steps);
                        if (within == 0 && reachable[b] == 0) continue;  // the common case, cheaply
                        BuildSeaRoutes(a, b, 1, steps);
                        ASSERT_EQ(reachable[b], within) << players << ": " << a << "-" << b;
                        ASSERT_EQ(SeaRouteCount > 0, within == 1) << players << ": " << a << "-" << b;
                        ASSERT_EQ(SeaRoutes[0].route[0], a);
                        ++agreed;
                    }
                }
                EXPECT_GT(agreed, 0) << players;
            }
        }
    }
    RoutePaths.clear();
    CoastRouteTable.count = SeaRouteTable.count = 0;
    BuildRouteIndexes();
}

}  // namespace
