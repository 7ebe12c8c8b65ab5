// Decisions of a play-by-email stretch that every site must take alike: whether a choice of
// advances stops the stretch, a Coinage holder's tax rate, and the pillage after a city is taken.
#include <gtest/gtest.h>

#include "core/shell/round_driver.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "phases/conflict.h"
#include "phases/round_phases.h"
#include "phases/taxation.h"
#include "state_fixture.h"
#include "ui_fixture.h"

namespace {

class PbemSites : public testing::Test {
protected:
    void SetUp() override {
        SetUpSmallGame(4);
        NationsInGame = 4;
        Options.humans = 4;
        Options.computers = 0;
        Options.flags |= kOptPbem;
        for (int n = 1; n <= 4; ++n) Nations[n].player_kind = kHuman;
        PlaceOneTokenEach();
    }
    uitest::ScreenLayer screen_;
};

TEST_F(PbemSites, AnAdvanceAnyNationCouldBuyStopsTheStretchAtEverySite) {
    for (int site = 1; site <= 4; ++site) {
        for (const bool rich : {false, true}) {
            Options.file_nation = static_cast<int8_t>(site);
            Nations[3].treasury = rich ? 200 : 0;
            AdvanceChoicePending = 0;
            AcquireAdvances();
            EXPECT_EQ(AdvanceChoicePending, rich ? 1 : 0) << "site " << site;
        }
    }
}

TEST_F(PbemSites, ACoinageHolderPlayedElsewhereIsTaxedAtTheRateItsDialogStartsFrom) {
    struct Case {
        int rate, stock, cities, want;
    } cases[] = {
        {3, 30, 4, 3},  // its rate, which its stock pays
        {3, 9, 4, 2},   // lowered to what the stock pays
        {2, 3, 4, 1},   // nothing is paid in full: the least rate
        {0, 30, 4, 1},  // never below 1
    };
    Options.file_nation = 1;
    for (const Case& c : cases) {
        Nation& n = Nations[2];
        n.tax_rate = static_cast<uint8_t>(c.rate);
        n.stock = static_cast<uint8_t>(c.stock);
        n.cities_built = static_cast<uint8_t>(c.cities);
        SetTaxRateDialog(2);
        EXPECT_EQ(n.tax_rate, c.want) << c.rate << " " << c.stock;
    }
}

TEST_F(PbemSites, ThePillageIsTheSameAtTheTakersSiteAndElsewhere) {
    Nations[2].stock = 10;
    Nations[2].ships_inplay = 2;
    const Nation before = Nations[2];
    uint8_t treasury[5] = {};
    for (int site = 1; site <= 4; ++site) {
        Nations[2] = before;
        Options.file_nation = static_cast<int8_t>(site);
        PlunderTaker = 2;
        PlunderVictim = 3;
        PlunderAndPillage(0);
        treasury[site] = Nations[2].treasury;
        EXPECT_EQ(Nations[2].treasury + Nations[2].stock, before.treasury + before.stock);
    }
    for (int site = 2; site <= 4; ++site) EXPECT_EQ(treasury[site], treasury[1]) << "site " << site;
    EXPECT_GT(treasury[1], before.treasury);  // the rule pillages as many units as it has ships
}

}  // namespace
