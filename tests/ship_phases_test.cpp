// SHIP MAINTENANCE and SHIP CONSTRUCTION played by a human nation on the game screen, and the
// payments of the computer nations' reports and builds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "phases/round_phases.h"
#include "phases/ship_phases.h"
#include "tests/game_screen_fixture.h"

namespace {

using shelltest::InGame;

// The button centres of the two phases' screens.
constexpr char kMaintainFromTreasury[] = "click 320 394\n";
constexpr char kMaintainByLevy[] = "click 320 414\n";
constexpr char kDontMaintain[] = "click 320 434\n";
constexpr char kNextSite[] = "click 382 394\n";
constexpr char kBuildFromTreasury[] = "click 219 414\n";
constexpr char kBuildByLevy[] = "click 319 414\n";
constexpr char kBuildByBoth[] = "click 419 414\n";
constexpr char kFinished[] = "click 369 434\n";

// Nation 1 alone deciding, with treasury and the stock that makes up its 55 tokens.
void OneHumanDecides(int treasury) {
    TurnOrderCount = 1;
    TurnOrder[0] = 1;
    CensusCount = 0;
    Nations[1].treasury = static_cast<uint8_t>(treasury);
    Nations[1].stock = static_cast<uint8_t>(55 - treasury);
}

void Tokens(int p, int count) {
    AddTokens(p, 1, count);
    Nations[1].stock = static_cast<uint8_t>(Nations[1].stock - count);
    Nations[1].tokens_inplay = static_cast<uint8_t>(Nations[1].tokens_inplay + count);
}

// The nation's units as one line: ships by slot, tokens at the given territories, treasury, stock.
std::string Units(std::initializer_list<int> territories) {
    const Nation& n = Nations[1];
    std::string s = "ships";
    for (int k = 0; k < n.ships_inplay; ++k) s += " " + std::to_string(n.ship[k] - 1);
    for (int p : territories) s += " | " + std::to_string(p) + ":" + std::to_string(TerrAt(p).NumTok[0]);
    s += " | treasury " + std::to_string(n.treasury) + " stock " + std::to_string(n.stock);
    s += " inplay " + std::to_string(n.tokens_inplay);
    return s;
}

// Runs body's set-up and phase in a game-screen child; the child's result line (or a failure
// number) is compared by the caller.
template <class F>
std::string InChild(const std::string& script, F body) {
    const std::string out = headless::WriteScript("");
    const auto status = InGame(script, [&] {
        const std::string line = body();
        FILE* f = std::fopen(out.c_str(), "w");
        if (f == nullptr) return 2;
        std::fputs(line.c_str(), f);
        std::fclose(f);
        return 0;
    });
    if (status != 0) return "child status " + std::to_string(status.status) + ": " + status.said;
    char line[400] = {};
    FILE* f = std::fopen(out.c_str(), "r");
    if (f == nullptr || std::fgets(line, sizeof line, f) == nullptr) return "no result";
    std::fclose(f);
    return line;
}

TEST(ShipMaintenance, HumanPaysByTreasuryAndLevyOrLosesTheShip) {
    // Three ships: slot 0 at 2 from the treasury; slot 1 at 20 dropped, so that the ship of 157
    // moves into slot 1 and is asked about next; its levy takes a token of territory 57.
    const std::string script = std::string(kMaintainFromTreasury) + kDontMaintain + kMaintainByLevy;
    EXPECT_EQ(InChild(script,
                      [] {
                          OneHumanDecides(1);
                          Tokens(57, 3);
                          for (int p : {2, 20, 157}) PlaceShip(p, 1);
                          ShipMaintenancePhase();
                          return Units({57}) + " | at 157: " + std::to_string(TerrAt(157).NumTok[0]) + " ships " +
                                 std::to_string(TerrAt(157).ships[0]) + " at 20: " + std::to_string(TerrAt(20).ships[0]);
                      }),
              "ships 2 157 | 57:2 | treasury 0 stock 53 inplay 2 | at 157: 0 ships 1 at 20: 0");
}

TEST(ShipMaintenance, ReportsPayWhatTheyNameAndALevyAtASecondCoastTakesItsTerritorysToken) {
    struct Case {
        int dropped, by_levy;
        const char* want;
    } cases[] = {
        {0, 0, "ships 157 | 57:2 | treasury 0 stock 53 inplay 2"},
        {0, 1, "ships 157 | 57:1 | treasury 1 stock 53 inplay 1"},
        {1, 0, "ships | 57:2 | treasury 1 stock 52 inplay 2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InChild("",
                          [&] {
                              OneHumanDecides(1);
                              Tokens(57, 2);
                              PlaceShip(157, 1);
                              ReportShipMaintenance(0, c.dropped, 158, c.by_levy, 1);
                              return Units({57});
                          }),
                  c.want)
            << "dropped " << c.dropped << " levy " << c.by_levy;
}

TEST(ShipConstruction, HumanBuildsByBothLevyAndTreasuryUntilTheFourthShip) {
    // Sites 2 (one token, treasury), 57 and its second coast 157 (three tokens). BY BOTH at 2
    // empties it, so the list is 57, 157; BY LEVY at 157 pays from 57; FROM TREASURY at 157
    // makes the fourth ship and the screen ends without FINISHED.
    const std::string script = std::string(kBuildByBoth) + kNextSite + kBuildByLevy + kBuildFromTreasury;
    EXPECT_EQ(InChild(script,
                      [] {
                          for (int p : {2, 57, 157}) TerrFlag[p].terrain |= kTerrainCoastal;
                          OneHumanDecides(3);
                          Tokens(2, 1);
                          Tokens(57, 3);
                          Tokens(60, 3);  // inland: a nation with at most two tokens has no sites
                          PlaceShip(30, 1);
                          DoShipContruction();
                          return Units({2, 57}) + " | at 157: " + std::to_string(TerrAt(157).ships[0]);
                      }),
              "ships 30 2 157 157 | 2:0 | 57:1 | treasury 0 stock 51 inplay 4 | at 157: 2");
}

TEST(ShipConstruction, SitesNeedTwoTokensOrOneAndTreasuryAndNoSitesWithoutPayment) {
    // With one token and no treasury nothing is listed; FINISHED ends a screen whose site cannot
    // be paid for.
    EXPECT_EQ(InChild(kFinished,
                      [] {
                          for (int p : {2, 57, 157}) TerrFlag[p].terrain |= kTerrainCoastal;
                          OneHumanDecides(0);
                          Tokens(2, 1);
                          Tokens(57, 2);
                          Tokens(60, 1);
                          std::string sites = std::to_string(ListShipSites(1)) + ":";
                          for (int i = 0; i < ChoiceCount; ++i) sites += " " + std::to_string(ChoiceList[i]);
                          DoShipContruction();
                          return sites + " | " + Units({57});
                      }),
              "2: 57 157 | ships | 57:2 | treasury 0 stock 51 inplay 4");
}

TEST(ShipConstruction, ComputerBuildsPayTheirMeansAndAFifthShipIsNeverBuilt) {
    struct Case {
        int ships_before, levy, treasury;
        const char* want;
    } cases[] = {
        {0, 0, 2, "ships 157 | 57:2 | treasury 0 stock 53 inplay 2"},
        {0, 2, 0, "ships 157 | 57:0 | treasury 2 stock 53 inplay 0"},
        {0, 1, 1, "ships 157 | 57:1 | treasury 1 stock 53 inplay 1"},
        {4, 1, 1, "ships 3 3 3 3 | 57:2 | treasury 2 stock 51 inplay 2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InChild("",
                          [&] {
                              OneHumanDecides(2);
                              Tokens(57, 2);
                              for (int k = 0; k < c.ships_before; ++k) PlaceShip(3, 1);
                              BuildShip(157, c.levy, c.treasury, 1);
                              return Units({57});
                          }),
                  c.want)
            << "levy " << c.levy << " treasury " << c.treasury << " with " << c.ships_before << " ships";
}

}  // namespace
