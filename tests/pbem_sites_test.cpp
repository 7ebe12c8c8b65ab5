// Decisions of a play-by-email stretch that every site must take alike: whether a choice of
// advances stops the stretch, a Coinage holder's tax rate, and the pillage after a city is taken.
#include <gtest/gtest.h>

#include <string>

#include "core/shell/round_driver.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "headless_child.h"
#include "phases/advance_tables.h"
#include "phases/conflict.h"
#include "phases/round_phases.h"
#include "phases/taxation.h"
#include "state_fixture.h"
#include "tests/hand_cards.h"
#include "ui/input.h"
#include "ui_fixture.h"

namespace {

constexpr uint8_t kIron = 4;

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

// ACQUIRE VELTARIS at one site, in a child with its own clicks (only the file's own nation gets
// the screen); body checks the result and returns 0 when it holds.
template <class F>
void AcquireAtSite(int site, const std::string& clicks, F body) {
    const testing::ScopedTrace trace(__FILE__, __LINE__, "site " + std::to_string(site));
    headless::InChild(clicks, [site, body]() -> int {
        uitest::ScreenLayer screen;
        SetupNationTabs(4);
        Options.file_nation = static_cast<int8_t>(site);
        AdvanceChoicePending = 0;
        AcquireAdvances();
        return body();
    });
}

// The file's own nation buys Pottery on its screen: Pottery, its cost from the treasury, ACQUIRE,
// FINISHED.
std::string BuyPotteryFromTreasury() {
    std::string s = "wait 50\nclick 73 61\n";
    for (int i = 0; i < AdvanceCost[kPottery]; ++i) s += "click 604 277\n";
    return s + "click 526 347\nclick 149 347\n";
}

TEST_F(PbemSites, AnAdvanceAnyNationCouldBuyStopsTheStretchAtEverySite) {
    for (int site = 1; site <= 4; ++site) {
        for (const bool rich : {false, true}) {
            Nations[3].treasury = rich ? 200 : 0;
            const bool own_screen = rich && site == 3;
            AcquireAtSite(site, own_screen ? BuyPotteryFromTreasury() : "", [rich, own_screen] {
                if (AdvanceChoicePending != (rich ? 1 : 0)) return headless::Failed(1, "the stop differs");
                // ILLYRIA's purchase is made at its own site; elsewhere it arrives with its file.
                const bool bought = Nations[3].advance[kPottery] != 0;
                if (bought != own_screen || BoughtCount[3] != (own_screen ? 1 : 0))
                    return headless::Failed(2, own_screen ? "Pottery was not bought" : "another site bought");
                if (Nations[3].treasury != (rich ? 200 : 0) - (own_screen ? AdvanceCost[kPottery] : 0))
                    return headless::Failed(3, "treasury " + std::to_string(Nations[3].treasury));
                return 0;
            });
        }
    }
}

TEST_F(PbemSites, OneNationsMiningValuesNoOtherNationsHandForTheStop) {
    // IBERIA may apply Mining to its one IRON but can buy nothing; ILLYRIA's four IRON would pay
    // Pottery only with Mining, which it does not hold. No site stops, IBERIA's own included.
    InitTradingCards();
    Nations[2].advance[kEngineering] = Nations[2].advance[kMining] = 1;
    Give(2, {kIron});
    Give(3, {kIron, kIron, kIron, kIron});
    for (int site = 1; site <= 4; ++site)
        AcquireAtSite(site, "", [] { return AdvanceChoicePending == 0 ? 0 : headless::Failed(1, "a stop"); });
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
