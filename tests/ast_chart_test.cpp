// The chart step, the census order, the scores and the final standings.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "phases/advance_tables.h"
#include "phases/ast_chart.h"
#include "phases/census.h"
#include "phases/standings.h"
#include "tests/state_fixture.h"

namespace {

// The five groups and nine advances (Pottery, Clothmaking, Astronomy, Coinage, Music,
// Architecture, Law, Deism, Mysticism), and twelve advances in four groups (no Religion).
const std::vector<int> kNineInFiveGroups = {kPottery, kClothmaking, kAstronomy, kCoinage, kMusic,
                                            kArchitecture, kLaw, kDeism, kMysticism};
const std::vector<int> kTwelveInFourGroups = {kPottery, kClothmaking, kMetalworking, kAgriculture,
                                              kAstronomy, kCoinage, kMedicine, kMusic,
                                              kArchitecture, kLaw, kMilitary, kDramaPoetry};

class AstChartTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpSmallGame(9); }
    static void Place(int n, int square, int cities, const std::vector<int>& advances, int cost = 0) {
        Nation& r = Nations[n];
        r.ast_square = static_cast<uint8_t>(square);
        r.cities_built = static_cast<uint8_t>(cities);
        for (int a = 0; a < kAdvanceCount; ++a) r.advance[a] = 0;
        for (int a : advances) r.advance[a] = 1;
        r.advance_cost = static_cast<int16_t>(cost);
    }
};

TEST_F(AstChartTest, MarkersAdvanceStayOrFallBackByTheNextSquaresEpoch) {
    struct Case {
        int nation, square, cities;
        std::vector<int> advances;
        int cost, move;
    };
    const Case cases[] = {
        {1, 0, 0, {}, 0, 1},                       // epoch-0 squares need nothing
        {1, 4, 0, {}, 0, 0},                       // without cities it stops before epoch 1
        {8, 3, 0, {}, 0, 0},                       // nation 8's epoch 1 begins on square 4
        {3, 4, 0, {}, 0, 1},                       // nation 3's on square 6
        {3, 5, 1, {}, 0, 0},                       // epoch 1: two cities
        {3, 5, 2, {}, 0, 1},
        {1, 5, 0, {}, 0, -1},                      // no city on an epoch-1 square: back one
        {1, 12, 0, kNineInFiveGroups, 1500, -1},
        {1, 7, 5, {kPottery, kAstronomy}, 0, 0},   // epoch 2: three cities and three groups
        {1, 7, 3, {kPottery, kAstronomy, kMusic}, 0, 1},
        {1, 7, 2, {kPottery, kAstronomy, kMusic}, 0, 0},
        {1, 10, 4, kNineInFiveGroups, 0, 1},       // epoch 3: four cities, nine advances, five groups
        {1, 10, 3, kNineInFiveGroups, 0, 0},
        {1, 10, 5, kTwelveInFourGroups, 0, 0},
        {1, 10, 5, {kPottery, kAstronomy, kMusic, kLaw, kDeism}, 0, 0},
        {1, 13, 5, kNineInFiveGroups, 1300, 1},    // epoch 4: five cities and the square's total
        {1, 13, 5, kNineInFiveGroups, 1299, 0},
        {1, 13, 4, kNineInFiveGroups, 1900, 0},
        {9, 12, 5, kNineInFiveGroups, 1300, 1},
        {9, 13, 5, kNineInFiveGroups, 1599, 0},
        {1, 15, 5, {}, 0, 1},                      // the last square: five cities whatever else
        {1, 15, 4, kNineInFiveGroups, 3000, 0},
        {1, 16, 5, kNineInFiveGroups, 3000, 0},    // nothing beyond the last square
    };
    for (const Case& c : cases) {
        Place(c.nation, c.square, c.cities, c.advances, c.cost);
        EXPECT_EQ(AstChartMove(c.nation), c.move)
            << "nation " << c.nation << " on square " << c.square << " with " << c.cities << " cities";
    }
}

TEST_F(AstChartTest, TheGameEndsInTheStepAMarkerEntersTheLastSquareAndEveryNationStillMoves) {
    SetUpSmallGame(4);
    Round = 7;
    Place(1, 0, 0, {});
    Place(2, 15, 5, {});
    Place(3, 6, 0, {});
    // A stale advance-cost total: the step recomputes it before it tests the epoch-4 square.
    Place(4, 12, 5, {kPhilosophy, kTheology, kMonotheism, kDemocracy, kMilitary, kMathematics}, 0);
    ASSERT_EQ(AdvanceCostTotal(Nations[4].advance), 1320);
    Nations[4].treasury = 7;
    EXPECT_TRUE(AstChartStep());
    const int squares[] = {1, 16, 5, 13};
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(Nations[n].ast_square, squares[n - 1]) << "nation " << n;
    EXPECT_EQ(+Nations[4].advance_cost, 1320);
    EXPECT_EQ(Round, 8);
    EXPECT_EQ(ScoreHistory[4][7], 1320 + 7 + 1300 + 250);
    EXPECT_EQ(ScoreHistory[2][7], 1600 + 250);
}

TEST_F(AstChartTest, AStepWithoutAMarkerOnTheLastSquareGoesOnAndRoundsStopAtTheLast) {
    SetUpSmallGame(3);
    Place(1, 15, 4, {});
    Place(2, 16, 5, {});  // already there from a file: not entered in this step
    Round = kLastRound;
    EXPECT_FALSE(AstChartStep());
    EXPECT_EQ(Round, kLastRound);
    EXPECT_EQ(ScoreHistory[1][44], 1500 + 200);  // from round 45 on the last entry is rewritten
}

TEST_F(AstChartTest, ScoreAddsCostsHandTreasurySquaresAndCities) {
    Place(9, 2, 5, {}, 400);
    Nations[9].goods[6] = 3;  // three SALT: 3 x 3 x 3
    Nations[9].treasury = 10;
    EXPECT_EQ(NationScore(9), 400 + 27 + 10 + 200 + 250);
    EXPECT_EQ(CountAdvanceGroups(9), 0);
    Place(9, 2, 5, {kMysticism});
    EXPECT_EQ(CountAdvanceGroups(9), 2);
}

TEST_F(AstChartTest, CensusOrderPutsMoreTokensFirstAndEqualCountsInNationOrder) {
    SetUpSmallGame(6);
    const int tokens[] = {10, 20, 10, 20, 0, 30};
    for (int n = 1; n <= 6; ++n) Nations[n].tokens_inplay = static_cast<uint8_t>(tokens[n - 1]);
    Nations[5].player_kind = kNotInPlay;
    BuildCensusOrder();
    ASSERT_EQ(CensusCount, 5);
    const int expected[] = {6, 2, 4, 1, 3};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(CensusOrder[i], expected[i]) << "place " << i;
    EXPECT_EQ(CensusOrder[5], 0);
}

TEST_F(AstChartTest, StandingsRankByScoreAndEqualScoresInNationOrder) {
    SetUpSmallGame(5);
    const int treasury[] = {30, 50, 50, 10, 30};
    for (int n = 1; n <= 5; ++n) {
        Place(n, 0, 0, {});
        Nations[n].treasury = static_cast<uint8_t>(treasury[n - 1]);
    }
    Nations[4].player_kind = kNotInPlay;
    int order[9], score[9];
    ASSERT_EQ(FinalStandingOrder(order, score), 4);
    const int expected[] = {2, 3, 1, 5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(order[i], expected[i]) << "place " << i;
        EXPECT_EQ(score[i], treasury[expected[i] - 1]);
    }
}

}  // namespace
