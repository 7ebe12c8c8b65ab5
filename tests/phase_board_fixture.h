// A small game for the tests of the phases that change the board: four computer nations, every
// position in play, and territories whose population limit and city-site bit each test sets.
#pragma once

#include <cstring>
#include <initializer_list>
#include <utility>

#include "core/state/cmdline.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "phases/conflict.h"
#include "phases/stock.h"
#include "state_fixture.h"
#include "ui/text.h"

class PhaseBoard : public testing::Test {
protected:
    void SetUp() override {
        std::memcpy(saved_flags_, TerrFlag, sizeof TerrFlag);
        std::memcpy(saved_in_play_, TerrInPlay, sizeof TerrInPlay);
        // Waits for input only in a child process (headless_child.h): the input script is read
        // once per process.
        saved_demo_ = DemoPlayers;
        DemoPlayers = 0;
        NewBoard();
    }
    void TearDown() override {
        std::memcpy(TerrFlag, saved_flags_, sizeof TerrFlag);
        std::memcpy(TerrInPlay, saved_in_play_, sizeof TerrInPlay);
        DemoPlayers = saved_demo_;
        ResetGameState();
        MessageRect = kDefaultMessageRect;
    }

    // The board of a new case.
    static void NewBoard() {
        std::memset(TerrFlag, 0, sizeof TerrFlag);
        SetUpSmallGame(4);
        NationsInGame = 4;
        ClearCityBuilt();
        std::memset(TerrInPlay, 1, sizeof TerrInPlay);
        std::memset(Fought, 0, sizeof Fought);
        ClearUnitsLost();
        ConflictUpdatesStock = 1;
        MakeConsistent();
    }

    static void SetTerritory(int p, int limit, bool city_site) {
        TerrFlag[p].site = static_cast<uint8_t>((limit << 3) | (city_site ? kSiteCitySite : 0));
    }
    // Tokens of nations at p, taken from their stocks.
    static void Place(int p, std::initializer_list<std::pair<int, int>> tokens) {
        for (const auto& [n, k] : tokens) {
            AddTokens(p, n, k);
            Nations[n].stock = static_cast<uint8_t>(Nations[n].stock - k);
            Nations[n].tokens_inplay = static_cast<uint8_t>(Nations[n].tokens_inplay + k);
        }
    }
    static void PlaceCity(int p, int n) { AddCity(p, n); }
    // Tokens on the map + stock + treasury of every nation in play, as the rules keep them.
    static void ExpectTokensKept() {
        for (int n = 1; n <= 4; ++n) {
            int on_map = 0;
            for (int r = 1; r < kTerrRecords; ++r) on_map += Terr[r].NumTok[n - 1];
            EXPECT_EQ(on_map, Nations[n].tokens_inplay) << "nation " << n;
            EXPECT_EQ(on_map + Nations[n].stock + Nations[n].treasury, TokensForPlayerCount(4)) << "nation " << n;
        }
    }

private:
    TerrFlagRecord saved_flags_[kPositions];
    uint8_t saved_in_play_[kPositions];
    int16_t saved_demo_ = 0;
};
