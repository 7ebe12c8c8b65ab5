// Growth, city building, surplus removal and city support on small boards: the full growth, the
// computer's placement of a short stock, the candidate sites with and without Architecture, the
// computer's builds, the removal of surplus and the reduction of cities for lack of support.
#include <gtest/gtest.h>

#include <algorithm>

#include "calamity/loss_lists.h"
#include "core/shell/round_driver.h"
#include "core/state/cmdline.h"
#include "headless_child.h"
#include "phase_board_fixture.h"
#include "phases/cities.h"
#include "phases/population.h"
#include "phases/round_phases.h"
#include "phases/surplus.h"
#include "ui/input.h"

namespace {

constexpr int A = 1, B = 2;

class Growth : public PhaseBoard {
protected:
    // Nation n keeps stock tokens in its stock, the rest in its treasury.
    static void SetStock(int n, int stock) {
        Nations[n].treasury = static_cast<uint8_t>(Nations[n].treasury + Nations[n].stock - stock);
        Nations[n].stock = static_cast<uint8_t>(stock);
    }
};

TEST_F(Growth, OneBecomesTwoAndTwoOrMoreGainTwo) {
    const int before[] = {1, 2, 5};
    const int after[] = {2, 4, 7};
    for (int i = 0; i < 3; ++i) {
        SetTerritory(10 + i, 3, false);
        Place(10 + i, {{A, before[i]}});
    }
    EXPECT_EQ(GrowthNeed(A), 5);
    PopulationExpansionPhase();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TerrAt(10 + i).NumTok[A - 1], after[i]) << before[i];
    EXPECT_EQ(CouldNotPopulate[A], 0);
    ExpectTokensKept();
}

TEST_F(Growth, AComputerWithAShortStockPlacesAllOfItAndIsMarkedBelowEightyPercent) {
    // need 10 (five territories of two tokens); stock 7 is 70 %, 8 is 80 %, 10 is full growth
    const struct {
        int stock;
        bool marked;
    } cases[] = {{7, true}, {8, false}, {9, false}, {10, false}};
    for (const auto& c : cases) {
        NewBoard();
        for (int p = 0; p < 5; ++p) {
            SetTerritory(p, p < 2 ? 2 : 5, false);  // growth in the first two would be over the limit
            Place(p, {{A, 2}});
        }
        SetStock(A, c.stock);
        PopulationExpansionPhase();
        EXPECT_EQ(Nations[A].stock, 0) << c.stock;
        EXPECT_EQ(CouldNotPopulate[A], c.marked ? 1 : 0) << c.stock;
        int over_limit = 0;
        for (int p = 0; p < 2; ++p) over_limit += TerrAt(p).NumTok[A - 1] - 2;
        // The growth that cannot be paid is cut first where it would stand above the limits.
        if (c.stock > 0) {
            EXPECT_EQ(over_limit, std::max(0, 4 - (10 - c.stock))) << c.stock;
        }
        ExpectTokensKept();
    }
}

TEST_F(Growth, AComputerWithoutStockIsMarked) {
    Place(0, {{A, 2}});
    SetStock(A, 0);
    AIPopExpansion(A, GrowthNeed(A));
    EXPECT_EQ(CouldNotPopulate[A], 1);
    EXPECT_EQ(TerrAt(0).NumTok[A - 1], 2);
    ExpectTokensKept();
}

// A person with two tokens for a growth of three: FINISHED does nothing until the stock is
// placed, ADD ONE goes to the territory shown and the list moves on to one still allowed.
TEST_F(Growth, APersonPlacesAShortStockBeforeFinishing) {
    setenv("QUORVANE_WATCHDOG_MS", "20000", 1);
    const char* const kFinished = "click 369 439\n";
    const char* const kAddOne = "click 269 419\n";
    const std::string script = std::string(kFinished) + kAddOne + kFinished + kAddOne + kFinished;
    headless::InChild(script, [&] {
        Place(3, {{A, 1}});
        Place(4, {{A, 2}});
        SetStock(A, 2);
        ManualPopExpansion(A);
        EXPECT_EQ(Nations[A].stock, 0);
        EXPECT_EQ(TerrAt(3).NumTok[A - 1], 2);
        EXPECT_EQ(TerrAt(4).NumTok[A - 1], 3);
        ExpectTokensKept();
        return HasFailure() ? 1 : 0;
    });
}

TEST_F(Growth, TheAllowanceListsTheTerritoriesThatMayStillGrow) {
    Place(3, {{A, 1}});
    Place(4, {{A, 4}});
    Place(5, {{B, 2}});
    SetGrowthAllowance(A);
    ListAreasForChoice(A, AreasGrowthAllowance, 0);
    ASSERT_EQ(ChoiceCount, 2);
    EXPECT_EQ(ChoiceList[0], 3);
    EXPECT_EQ(ChoiceList[1], 4);
    EXPECT_EQ(TerrAt(3).unmoved[A - 1], 1);
    EXPECT_EQ(TerrAt(4).unmoved[A - 1], 2);
    EXPECT_EQ(ChoiceList[2], -1);
}

TEST_F(Growth, CandidateSitesWithAndWithoutArchitecture) {
    const struct {
        const char* name;
        bool site, arch, shared;
        int tokens, treasury;
        int cost;  // 0: no candidate
        int min, max;
    } cases[] = {
        {"six on a city site", true, false, false, 6, 0, 6, 0, 0},
        {"eleven elsewhere", false, false, false, 11, 0, 0, 0, 0},
        {"twelve elsewhere", false, false, false, 12, 0, 12, 0, 0},
        {"architecture: three and three", true, true, false, 3, 3, 6, 3, 3},
        {"architecture: five and four", true, true, false, 5, 4, 6, 1, 3},
        {"architecture: two on a site", true, true, false, 2, 9, 0, 0, 0},
        {"architecture elsewhere: six and six", false, true, false, 6, 6, 12, 6, 6},
        {"a shared site gets no help", true, true, true, 6, 9, 6, 0, 0},
        {"a shared site short of tokens", true, true, true, 4, 9, 0, 0, 0},
    };
    for (const auto& c : cases) {
        NewBoard();
        SetTerritory(40, 7, c.site);
        Place(40, {{A, c.tokens}});
        if (c.shared) Place(40, {{B, 1}});
        SetStock(A, Nations[A].stock + Nations[A].treasury - c.treasury);
        ListCitySites(c.arch, A);
        ASSERT_EQ(ChoiceCount, c.cost != 0 ? 1 : 0) << c.name;
        if (c.cost == 0) continue;
        EXPECT_EQ(CitySiteCost[0], c.cost) << c.name;
        const ContributionRange r = CityContribution(A, 0, c.arch);
        EXPECT_EQ(r.min, c.min) << c.name;
        EXPECT_EQ(r.max, c.max) << c.name;
    }
}

TEST_F(Growth, AComputerBuildsCheaperSitesFirstAndOneWithArchitecture) {
    // Seven cities already; three candidates: two elsewhere (cost 12) before a city site (cost 6).
    for (int p = 100; p < 107; ++p) PlaceCity(p, A);
    SetTerritory(50, 7, false);
    SetTerritory(51, 7, false);
    SetTerritory(52, 7, true);
    Place(50, {{A, 12}});
    Place(51, {{A, 12}});
    Place(52, {{A, 6}});
    DoCityConstruction();
    EXPECT_EQ(Nations[A].cities_built, kCityLimit);
    EXPECT_TRUE(CityStands(52));
    EXPECT_TRUE(CityStands(50));
    EXPECT_FALSE(CityStands(51));
    ExpectTokensKept();

    NewBoard();
    Nations[B].advance[kArchitecture] = 1;
    SetTerritory(60, 7, true);
    SetTerritory(61, 7, true);
    Place(60, {{B, 4}});
    Place(61, {{B, 4}});
    SetStock(B, 20);  // treasury of the rest
    DoCityConstruction();
    EXPECT_EQ(Nations[B].cities_built, 1);  // Architecture serves one city a round
    EXPECT_TRUE(CityStands(60));
    EXPECT_EQ(TerrAt(60).NumTok[B - 1], 0);
    ExpectTokensKept();
}

TEST_F(Growth, SurplusGoesFromCityTerritoriesAndAboveTheLimits) {
    SetTerritory(70, 2, false);
    SetTerritory(71, 2, false);
    SetTerritory(72, 3, true);
    Nations[B].advance[kAgriculture] = 1;
    Place(70, {{A, 3}});
    Place(71, {{B, 3}});
    PlaceCity(72, A);
    Place(72, {{A, 1}, {B, 2}});
    RemoveSurplusPopulation(1);
    EXPECT_EQ(TerrAt(70).NumTok[A - 1], 2);
    EXPECT_EQ(TerrAt(71).NumTok[B - 1], 3);  // Agriculture holds one more
    EXPECT_EQ(TerrAt(72).NumOccupyingNations, 0);
    EXPECT_EQ(SurplusRemoved[A], 1);
    EXPECT_EQ(SurplusRemoved[B], 2);
    ExpectTokensKept();
}

TEST_F(Growth, AComputerShortOfSupportReducesACityBuiltThisRoundFirst) {
    Round = 5;
    for (int p = 80; p < 83; ++p) SetTerritory(p, 2, true);
    for (int p = 80; p < 82; ++p) PlaceCity(p, A);
    Round = 6;
    PlaceCity(82, A);
    Place(90, {{A, 5}});
    CheckCitySupport();
    EXPECT_FALSE(CityStands(82));
    EXPECT_EQ(TerrAt(82).NumTok[A - 1], 2);
    EXPECT_EQ(Nations[A].cities_built, 2);
    EXPECT_EQ(SupportChoicePending, 1);
    ExpectTokensKept();
}

TEST_F(Growth, AComputerReducingWithAnExtraLossGetsBackExactlyThatLoss) {
    Round = 6;
    SetTerritory(80, 2, true);
    SetTerritory(81, 2, true);
    PlaceCity(80, A);
    PlaceCity(81, A);
    Place(90, {{A, 5}});
    CheckNationCitySupport(A, 2, "Slave revolt.");
    // 5 - 2 < 4: one city goes and gives 2 tokens back; 7 - 2 >= 2.
    EXPECT_EQ(Nations[A].cities_built, 1);
    EXPECT_EQ(Nations[A].tokens_inplay, 7);
    ExpectTokensKept();
}

}  // namespace
