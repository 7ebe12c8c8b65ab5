// Taxation: the tax paid from stock into treasury, the computer's rate and the rate dialog.
#include <gtest/gtest.h>

#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/territory.h"
#include "phases/round_phases.h"
#include "phases/taxation.h"
#include "tests/game_screen_fixture.h"
#include "tests/state_fixture.h"

namespace {

using shelltest::InGame;

void SetNation(int n, int cities, int rate, int stock, int treasury) {
    Nations[n].cities_built = static_cast<uint8_t>(cities);
    Nations[n].tax_rate = static_cast<uint8_t>(rate);
    Nations[n].stock = static_cast<uint8_t>(stock);
    Nations[n].treasury = static_cast<uint8_t>(treasury);
}

TEST(Taxation, RateTimesCitiesMovesFromStockToTreasuryOrNothingWhenTheStockIsShort) {
    struct Case {
        int cities, rate, stock, treasury;
        int paid, stock_after, treasury_after, flagged;
    };
    const Case cases[] = {
        {3, 2, 10, 4, 6, 4, 10, 0},
        {4, 2, 8, 0, 8, 0, 8, 0},   // exactly the stock
        {4, 2, 7, 5, 0, 7, 5, 1},   // one short: nothing paid
        {2, 3, 6, 0, 6, 0, 6, 0},
        {0, 2, 5, 3, 0, 5, 3, 0},   // no cities, no tax
    };
    for (const Case& c : cases) {
        SetUpSmallGame(3);
        TaxRevoltFlag[1] = 0;
        SetNation(1, c.cities, c.rate, c.stock, c.treasury);
        EXPECT_EQ(CollectTax(1), c.paid);
        EXPECT_EQ(Nations[1].stock, c.stock_after);
        EXPECT_EQ(Nations[1].treasury, c.treasury_after);
        EXPECT_EQ(TaxRevoltFlag[1], c.flagged) << c.cities << " cities, stock " << c.stock;
    }
}

TEST(Taxation, ComputerRateFollowsStockCitiesAndRound) {
    struct Case {
        int round, cities, stock, rate;
    };
    const Case cases[] = {
        {9, 3, 30, 3}, {9, 3, 20, 2}, {9, 3, 5, 1},  // 5 is below twice the cities
        {8, 3, 30, 2},                               // at most 2 in the first eight rounds
        {12, 7, 40, 2},                              // more than six cities
        {9, 6, 25, 3},  {9, 7, 13, 1}, {9, 3, 6, 2}, {9, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SetUpSmallGame(3);
        Round = static_cast<int16_t>(c.round);
        SetNation(1, c.cities, 2, c.stock, 0);
        EXPECT_EQ(AITaxRate(1), c.rate) << "round " << c.round << ", " << c.cities << " cities, stock " << c.stock;
    }
}

// A game screen of three nations: 1 a computer holding Coinage, 2 a human holding Coinage, 3 a
// computer without it whose stock is short.
void SetUpPhase(int human_stock) {
    for (int n = 1; n <= 3; ++n) Nations[n].player_kind = kComputer;
    Nations[2].player_kind = kHuman;
    Round = 10;
    SetNation(1, 0, 2, 30, 0);
    SetNation(2, 0, 2, human_stock, 0);
    SetNation(3, 0, 2, 7, 0);
    // Real cities, which a revolt can hand over: 3, 3 and 4 of them.
    for (int n = 1; n <= 3; ++n)
        for (int i = 0; i < (n == 3 ? 4 : 3); ++i) AddCity(20 + 10 * n + i, n);
    Nations[1].advance[kCoinage] = Nations[2].advance[kCoinage] = 1;
}

TEST(Taxation, PhaseSetsTheCoinageRatesAndCollects) {
    // The human raises the rate to 3, tries once more (its stock of 9 allows no more) and finishes;
    // then CONTINUE on the revolt of nation 3, whose stock of 7 cannot pay for its 4 cities: one
    // city revolts (4 - 7 / 2), nation 1 (weight 51 against 30) annexes it, and nation 3 pays 6.
    const std::string script = "click 335 390\nclick 335 390\nclick 300 410\nclick 320 437\n";
    EXPECT_EQ(InGame(script, [] {
                  SetUpPhase(9);
                  TaxationPhase();
                  if (Nations[1].tax_rate != 3 || Nations[1].treasury != 9 || Nations[1].stock != 21) return 1;
                  if (Nations[2].tax_rate != 3 || Nations[2].treasury != 9 || Nations[2].stock != 0) return 2;
                  if (Nations[3].treasury != 6 || Nations[3].stock != 1 || TaxRevoltFlag[3] != 1) return 3;
                  if (Nations[3].cities_built != 3 || Nations[1].cities_built != 4) return 4;
                  return 0;
              }, 3),
              0);
}

TEST(Taxation, AHumanWhoseStockCannotPayOneTokenACityGetsRateOne) {
    // Rate 1 for 3 cities and a stock of 2: one city revolts, nation 1 annexes it (nation 3 is in
    // revolt itself), and the rate is then paid on the two left; nation 3's revolt follows.
    EXPECT_EQ(InGame("click 320 437\nclick 320 437\n", [] {
                  SetUpPhase(2);
                  TaxationPhase();
                  if (Nations[2].tax_rate != 1) return 1;
                  if (Nations[2].treasury != 2 || Nations[2].stock != 0 || TaxRevoltFlag[2] != 1) return 2;
                  if (Nations[2].cities_built != 2 || Nations[1].cities_built != 5) return 3;
                  return 0;
              }, 3),
              0);
}

TEST(Taxation, DemocracySparesTheRevoltAndTheNationPaysNothing) {
    EXPECT_EQ(InGame("", [] {
                  SetUpPhase(9);
                  Nations[2].advance[kCoinage] = 0;
                  Nations[3].advance[kDemocracy] = 1;
                  TaxationPhase();
                  if (Nations[3].stock != 7 || Nations[3].treasury != 0 || Nations[3].cities_built != 4) return 1;
                  if (Nations[2].tax_rate != 2 || Nations[2].treasury != 6) return 2;
                  return 0;
              }, 3),
              0);
}

}  // namespace
