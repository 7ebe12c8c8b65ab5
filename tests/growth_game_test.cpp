// A hot-seat game of two persons and two computers on the real board, restored from the title
// menu out of a game file laid out for it: the nations meet and fight, a person builds a city on
// a city site with help from its treasury and one elsewhere, surplus goes back to the stocks, and
// a computer short of support reduces a city. The checks of the game state run after every phase
// and end the program on any fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/state/game_state.h"
#include "laid_out_game.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "core/state/savefile.h"
#include "core/state/terrflag.h"
#include "phases/stock.h"
#include "program_run.h"
#include "saved_game.h"
#include "scratch_dir.h"
#include "state_fixture.h"

namespace {

using laidout::Place;
using laidout::Take;

// Where the nations stand in the game file.
struct Layout {
    int a, b, c, d;      // the persons a and b, the computers c and d
    int fight;           // a and b meet here beyond its limit
    int site, elsewhere; // a's city site (two from the treasury) and twelve tokens elsewhere
    int support[3];      // a's tokens that keep its cities
    int c_cities[2];     // c's cities, held by a single token of c
    int c_token;
};

class GrowthGame : public ScratchDirTest {
protected:
    std::filesystem::path Work() const { return root_ / "work"; }

    // The game file savgame1.dat at the start of round 1 in the work directory.
    static bool WriteLaidOutGame(Layout* l) {
        int order[4];
        if (!laidout::SetUpFourNations(order)) return false;
        int* named[4] = {&l->a, &l->b, &l->c, &l->d};
        for (int k = 0; k < 4; ++k) {
            *named[k] = order[k];
            Nations[order[k]].player_kind = k < 2 ? kHuman : kComputer;
        }
        Options.humans = 2;
        Options.computers = 2;
        std::vector<bool> used(kTerritories, false);
        l->fight = Take(used, laidout::Site::No, 2);
        l->site = Take(used, laidout::Site::Yes, 1);
        l->elsewhere = Take(used, laidout::Site::No, 1);
        for (int& p : l->support) p = Take(used, laidout::Site::No, 3);
        for (int& p : l->c_cities) p = Take(used, laidout::Site::Yes, 1);
        l->c_token = Take(used, laidout::Site::No, 2);
        for (const int p : {l->fight, l->site, l->elsewhere, l->support[0], l->support[1], l->support[2],
                            l->c_cities[0], l->c_cities[1], l->c_token})
            if (p < 0) return false;
        Place(l->fight, l->a, 3);
        Place(l->fight, l->b, 1);
        Place(l->site, l->a, 2);
        Place(l->elsewhere, l->a, 10);
        for (const int p : l->support) Place(p, l->a, 2);
        Nations[l->a].advance[kArchitecture] = 1;
        Nations[l->a].treasury = 4;
        for (const int p : l->c_cities) AddCity(p, l->c);
        Place(l->c_token, l->c, 1);
        // b and d hold their first homes.
        for (const int n : {l->b, l->d})
            for (int p = 0; p < kTerritories; ++p)
                if (TerrInPlay[p] && StartNation(TerrFlag[p]) == n) {
                    Place(p, n, 3);
                    break;
                }
        MakeConsistent();
        Round = 1;
        Phase = PhaseTaxation;
        return WriteGameFile("savgame1.dat", "Laid out for growth");
    }
};

// Title menu, RESTORE A SAVED GAME, the laid-out game. In every round the person with a coast
// ends its ship construction, every nation ends its movement (FINISHED for a person, CONTINUE
// after a computer: the two share a point), and the person with cities reveals its goods,
// acquires and finishes, and the round ends with FINISHED on the chart. In the first round the meeting in the fight territory ends with
// FINISHED under its losses, and the person builds both candidates, the first that BUILD CITY
// shows at its least contribution. From the second round the computers fight the persons: the
// conflicts with a person end with FINISHED (one in round 2, two in rounds 3 and 4), and in round
// 4 both persons have cities, acquire goods and the first declares no trade offer.
std::string Script(int rounds) {
    const int fights[5] = {0, 0, 1, 2, 2};
    std::string s = "click 320 189\nwait 200\nclick 320 119\nwait 3000\n";
    const std::string ships = "click 369 439\nwait 1000\n";
    std::string movement;
    for (int k = 0; k < 4; ++k) movement += "wait 500\nclick 400 430\n";
    const std::string goods = "wait 1000\nclick 300 258\nwait 100\nclick 350 280\nwait 300\nclick 350 327\n";
    for (int round = 1; round <= rounds; ++round) {
        s += ships + movement;
        if (round == 1) s += "wait 1000\nclick 320 445\nwait 1000\nclick 320 414\nwait 300\nclick 320 414\nwait 300\n";
        for (int k = 0; round < 5 && k < fights[round]; ++k) s += "wait 1000\nclick 320 445\n";
        s += goods;
        if (round == 4) s += goods + "wait 1000\nclick 320 356\n";
        s += "wait 1000\nclick 300 395\nwait 300\n";  // FINISHED on the chart
    }
    return s;
}

program::Result Play(const std::filesystem::path& work, const std::string& data, int rounds) {
    program::Run run = laidout::RestoredGame(work, data, rounds);
    run.script = Script(rounds);
    return program::Start(run);
}

TEST_F(GrowthGame, FourRoundsOfTwoPersonsAndTwoComputers) {
    const std::string data = QUORVANE_TEST_DATA;
    if (!std::filesystem::exists(data + "/qvrn.ct1")) GTEST_SKIP() << "no data set in " << data;
    setenv("QUORVANE_DATA", data.c_str(), 1);
    Layout l{};
    ASSERT_TRUE(laidout::WriteIn(Work(), root_, [&] { return WriteLaidOutGame(&l); }));

    // The first round alone, to see what it did.
    program::Result r = Play(Work(), data, 1);
    ASSERT_EQ(r.status, 0) << r.out;
    const SavedGame one = ReadSaved(Work() / "savgameb.dat");
    ASSERT_TRUE(one.ok);
    EXPECT_EQ(one.description, "AutoSaved at end of Round 1");
    const Board& b1 = one.state.state.board;
    auto tokens = [&b1](int p, int n) { return b1.Terr[p + 1].NumTok[n - 1]; };
    // The persons fought where they met: b lost its token, a kept what the territory holds.
    EXPECT_EQ(tokens(l.fight, l.b), 0);
    EXPECT_EQ(tokens(l.fight, l.a), PopLimit(TerrFlag[l.fight]));
    // Both cities of a stand, the one on the site paid two tokens from the treasury.
    for (const int p : {l.site, l.elsewhere}) {
        EXPECT_NE(b1.CityBuilt[p].flags & kCityPresent, 0) << p;
        EXPECT_EQ(b1.CityBuilt[p].owner, l.a) << p;
        EXPECT_EQ(tokens(p, l.a), 0) << p;
    }
    EXPECT_EQ(b1.Nations[l.a].cities_built, 2);
    EXPECT_EQ(b1.Nations[l.a].treasury, 2);
    // Surplus went back to the stocks: nobody stands above a limit, and a's grown support
    // territories were cut back.
    for (int p = 0; p < kTerritories; ++p)
        for (const int n : {l.a, l.b, l.c, l.d}) EXPECT_LE(tokens(p, n), PopLimit(TerrFlag[p])) << p << " " << n;
    // c could not keep two cities on two tokens: one of them is tokens now.
    EXPECT_EQ(b1.Nations[l.c].cities_built, 1);
    int c_tokens = 0;
    for (int p = 0; p < kTerritories; ++p) c_tokens += tokens(p, l.c);
    EXPECT_GT(c_tokens, 2);

    // Four rounds from the same file.
    r = Play(Work(), data, 4);
    ASSERT_EQ(r.status, 0) << r.out;
    const SavedGame four = ReadSaved(Work() / "savgameb.dat");
    ASSERT_TRUE(four.ok);
    EXPECT_TRUE(four.crc_ok);
    EXPECT_EQ(four.description, "AutoSaved at end of Round 4");
    for (const int n : {l.a, l.b, l.c, l.d}) {
        const Nation& nat = four.state.state.board.Nations[n];
        EXPECT_EQ(nat.stock + nat.treasury + nat.tokens_inplay, 55) << n;
    }
}

}  // namespace
