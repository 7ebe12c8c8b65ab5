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
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "core/state/savefile.h"
#include "core/state/savestate.h"
#include "core/state/terrflag.h"
#include "phases/stock.h"
#include "program_run.h"
#include "scratch_dir.h"
#include "state_fixture.h"

namespace {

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

    static void Place(int p, int n, int k) {
        AddTokens(p, n, k);
        Nations[n].tokens_inplay = ClampedByte(Nations[n].tokens_inplay + k);
    }

    // The first unused territory in play that is (or is not) a city site, with a limit of at
    // least min_limit.
    static int Take(std::vector<bool>& used, bool site, int min_limit) {
        for (int p = 0; p < kTerritories; ++p)
            if (!used[p] && TerrInPlay[p] && IsCitySite(TerrFlag[p]) == site && StartNation(TerrFlag[p]) == 0 &&
                PopLimit(TerrFlag[p]) >= min_limit) {
                used[p] = true;
                return p;
            }
        return -1;
    }

    // The game file savgame1.dat at the start of round 1 in the work directory.
    static bool WriteLaidOutGame(Layout* l) {
        SetUpSmallGame(4);
        PlayerCount = 4;
        NationsInGame = 4;
        BoardVariant = static_cast<int16_t>(ComputeBoardVariant(4, true));
        ReadTerrFlagFile();
        SelectTerritoriesInPlay();
        const NationSet& set = NationSets[NationSetRow(4, true)];
        if (set.count < 5) return false;
        InitNationRecords();
        int* order[4] = {&l->a, &l->b, &l->c, &l->d};
        for (int k = 0; k < 4; ++k) {
            *order[k] = set.nations[k + 1];
            Nations[*order[k]].player_kind = k < 2 ? kHuman : kComputer;
            TurnOrder[k] = static_cast<int16_t>(*order[k]);
        }
        TurnOrderCount = 4;
        Options.humans = 2;
        Options.computers = 2;
        std::vector<bool> used(kTerritories, false);
        l->fight = Take(used, false, 2);
        l->site = Take(used, true, 1);
        l->elsewhere = Take(used, false, 1);
        for (int& p : l->support) p = Take(used, false, 3);
        for (int& p : l->c_cities) p = Take(used, true, 1);
        l->c_token = Take(used, false, 2);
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

TEST_F(GrowthGame, FourRoundsOfTwoPersonsAndTwoComputers) {
    const std::string data = QUORVANE_TEST_DATA;
    if (!std::filesystem::exists(data + "/qvrn.ct1")) GTEST_SKIP() << "no data set in " << data;
    setenv("QUORVANE_DATA", data.c_str(), 1);
    std::filesystem::create_directories(Work());
    std::filesystem::current_path(Work());
    Layout l{};
    ASSERT_TRUE(WriteLaidOutGame(&l));
    std::filesystem::current_path(root_);

    program::Run run;
    run.work = Work();
    run.args = {"/NT", "/NS"};
    run.env = {{"QUORVANE_DATA", data}, {"QUORVANE_AUDIO", "none"}, {"QUORVANE_STOP_AFTER_ROUNDS", "4"},
               {"QUORVANE_SEED", "13:45:30:99"}, {"QUORVANE_SHOT_DIR", Work().string()},
               {"QUORVANE_WATCHDOG_MS", "60000"}};
    run.script = "click 320 189\n"  // RESTORE A SAVED GAME
                 "wait 200\n"
                 "click 320 119\n"  // the game laid out
                 "wait 3000\n"
                 "shot s1.png\n";
    run.script += program::ReadText("/tmp/g2script");
    const program::Result r = program::Start(run);
    std::filesystem::copy(Work(), "/tmp/g2game", std::filesystem::copy_options::recursive |
                                                     std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(r.status, 0) << r.out;
}

}  // namespace
