// A hot-seat game on the real board restored from the title menu at its calamities: a person
// holding Famine removes its losses on the loss screen as it clicks them and spreads the twenty
// secondary points over the three computers, who then lose what it gave them. The checks of the
// game state run after every phase and end the program on any fault.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "tests/calamity_cards.h"

namespace {

using laidout::Place;
using laidout::Take;

constexpr int kFamineCard = 21;

struct Layout {
    int person;
    int computers[3];  // ascending, as the assignment screen shows them
    int held[4];       // the person's territories, ascending, holding 2, 3, 3 and 3 tokens
};

class FamineGame : public ScratchDirTest {
protected:
    std::filesystem::path Work() const { return root_ / "work"; }

    // savgame1.dat at the calamities of round 1, the person holding Famine.
    static bool WriteLaidOutGame(Layout* l) {
        int nations[4];
        if (!laidout::SetUpFourNations(nations)) return false;
        const std::vector<int> order(nations, nations + 4);
        l->person = order[0];
        std::vector<int> rest(order.begin() + 1, order.end());
        std::sort(rest.begin(), rest.end());
        for (int k = 0; k < 3; ++k) l->computers[k] = rest[k];
        for (int k = 0; k < 4; ++k) {
            Nations[order[k]].player_kind = k == 0 ? kHuman : kComputer;
        }
        Options.humans = 1;
        Options.computers = 3;
        std::vector<bool> used(kTerritories, false);
        for (int& p : l->held)
            if ((p = Take(used, laidout::Site::Any, 3)) < 0) return false;
        const int counts[4] = {2, 3, 3, 3};
        for (int k = 0; k < 4; ++k) Place(l->held[k], l->person, counts[k]);
        for (const int c : l->computers)
            for (int k = 0; k < 3; ++k) {
                const int p = Take(used, laidout::Site::Any, 3);
                if (p < 0) return false;
                Place(p, c, 3);
            }
        MakeConsistent();
        if (!DealCard(l->person, kFamineCard, 255)) return false;
        Round = 1;
        Phase = PhaseCalamities;
        return WriteGameFile("savgame1.dat", "Laid out for famine");
    }
};

std::string Click(int x, int y) { return "wait 300\nclick " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

// Title menu, RESTORE A SAVED GAME, the laid-out game; CONTINUE under "Famine ravages ...".
// The ten points: REMOVE ALL on the first territory (2), NEXT to the third, REMOVE ALL (3), which
// leaves the fourth current, REMOVE ONE there (1), PREV to the second, REMOVE ALL (3), and REMOVE
// ONE on the fourth, the only one left (1); FINISHED. The twenty: eight, eight and four to the
// computers' columns; FINISHED. Then FINISHED on the chart ends the round.
std::string Script() {
    std::string s = "click 320 189\nwait 200\nclick 320 119\nwait 3000\n";
    s += Click(320, 437);
    const int kPrev[2] = {257, 399}, kNext[2] = {382, 399}, kOne[2] = {216, 419}, kAll[2] = {316, 419},
              kDone[2] = {366, 439};
    for (const int* b : {kAll, kNext, kAll, kOne, kPrev, kAll, kOne, kDone}) s += Click(b[0], b[1]);
    const int more[3] = {233, 333, 433}, given[3] = {8, 8, 4};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < given[i]; ++k) s += Click(more[i], 415);
    s += Click(kDone[0], kDone[1]);
    for (int k = 0; k < 6; ++k) s += "wait 1500\n" + Click(300, 395);
    return s;
}

TEST_F(FamineGame, PersonTakesLossesAsClickedAndSpreadsTheSecondary) {
    const std::string data = QUORVANE_TEST_DATA;
    if (!std::filesystem::exists(data + "/qvrn.ct1")) GTEST_SKIP() << "no data set in " << data;
    setenv("QUORVANE_DATA", data.c_str(), 1);
    Layout l{};
    ASSERT_TRUE(laidout::WriteIn(Work(), root_, [&] { return WriteLaidOutGame(&l); }));

    program::Run run = laidout::RestoredGame(Work(), data, 1);
    run.script = Script();
    const program::Result r = program::Start(run);
    ASSERT_EQ(r.status, 0) << r.out;

    const SavedGame end = ReadSaved(Work() / "savgameb.dat");
    ASSERT_TRUE(end.ok);
    EXPECT_TRUE(end.crc_ok);
    EXPECT_EQ(end.description, "AutoSaved at end of Round 1");
    const Board& b = end.state.state.board;
    auto tokens = [&b](int p, int n) { return b.Terr[p + 1].NumTok[n - 1]; };
    // Only the fourth territory keeps a token: the others were emptied by REMOVE ALL.
    const int left[4] = {0, 0, 0, 1};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(tokens(l.held[k], l.person), left[k]) << k;
    EXPECT_EQ(b.Nations[l.person].tokens_inplay, 1);
    // Each computer had nine tokens and lost what the person gave it.
    const int kept[3] = {1, 1, 5};
    for (int i = 0; i < 3; ++i) {
        const int c = l.computers[i];
        int on_map = 0;
        for (int p = 0; p < kTerritories; ++p) on_map += tokens(p, c);
        EXPECT_EQ(on_map, kept[i]) << c;
        EXPECT_EQ(b.Nations[c].tokens_inplay, kept[i]) << c;
    }
    for (const int n : {l.person, l.computers[0], l.computers[1], l.computers[2]}) {
        const Nation& nat = b.Nations[n];
        EXPECT_EQ(nat.stock + nat.treasury + nat.tokens_inplay, 55) << n;
        EXPECT_EQ(nat.calamities_held, 0) << n;
    }
}

}  // namespace
