// A hot-seat game on the real board restored from the title menu at ACQUIRE VELTARIS: a person
// buys Clothmaking with two GEMS and three treasury tokens, restarts, buys it again the same way
// and finishes; the wrap-up and the chart follow, and the round ends with the checks of the game
// state passed after every phase.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/savefile.h"
#include "laid_out_game.h"
#include "phases/advance_tables.h"
#include "program_run.h"
#include "saved_game.h"
#include "scratch_dir.h"
#include "state_fixture.h"
#include "tests/calamity_cards.h"

namespace {

using laidout::Place;
using laidout::Take;

constexpr int kOchre = 1, kGems = 16;

class AdvanceGame : public ScratchDirTest {
protected:
    std::filesystem::path Work() const { return root_ / "work"; }

    // savgame1.dat at ACQUIRE VELTARIS of round 1: two persons, two computers, three tokens of
    // each on a territory of its own; the first person holds Pottery, OCHRE, two GEMS and five
    // treasury tokens.
    static bool WriteLaidOutGame(int* person) {
        int order[4];
        if (!laidout::SetUpFourNations(order)) return false;
        std::vector<bool> used(kTerritories, false);
        for (int k = 0; k < 4; ++k) {
            Nations[order[k]].player_kind = k < 2 ? kHuman : kComputer;
            const int p = Take(used, laidout::Site::Any, 3);
            if (p < 0) return false;
            Place(p, order[k], 3);
        }
        Options.humans = 2;
        Options.computers = 2;
        *person = order[0];
        Nation& r = Nations[*person];
        r.advance[kPottery] = 1;
        r.treasury = 5;
        MakeConsistent();
        for (const int card : {kOchre, kGems, kGems})
            if (!DealCard(*person, card, 255)) return false;
        r.advance_cost = AdvanceCost[kPottery];
        Round = 1;
        Phase = PhaseAcquireAdvances;
        return WriteGameFile("savgame1.dat", "Laid out for advances");
    }
};

std::string Click(int x, int y) { return "wait 100\nclick " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

// REVEAL GOODS; Clothmaking; the GEMS of the hand row twice; the treasury's plus arrow three
// times; ACQUIRE.
std::string BuyClothmaking() {
    std::string s = Click(300, 258) + Click(73, 84) + Click(52, 420) + Click(52, 420);
    for (int k = 0; k < 3; ++k) s += Click(604, 277);
    return s + Click(526, 347);
}

TEST_F(AdvanceGame, APersonBuysWithCardsAndTreasuryRestartsAndBuysAgain) {
    const std::string data = QUORVANE_TEST_DATA;
    if (!std::filesystem::exists(data + "/qvrn.ct1")) GTEST_SKIP() << "no data set in " << data;
    setenv("QUORVANE_DATA", data.c_str(), 1);
    int person = 0;
    ASSERT_TRUE(laidout::WriteIn(Work(), root_, [&] { return WriteLaidOutGame(&person); }));

    program::Run run = laidout::RestoredGame(Work(), data, 1);
    // Title menu, RESTORE A SAVED GAME, the laid-out game; the purchase, RESTART, the purchase
    // again and FINISHED; CONTINUE on the wrap-up; FINISHED on the chart.
    run.script = "click 320 189\nwait 200\nclick 320 119\nwait 3000\n" + BuyClothmaking() + Click(337, 347) +
                 BuyClothmaking() + Click(149, 347) + Click(320, 463) + "wait 1000\n" + Click(300, 395);
    const program::Result r = program::Start(run);
    ASSERT_EQ(r.status, 0) << r.out;

    const SavedGame end = ReadSaved(Work() / "savgameb.dat");
    ASSERT_TRUE(end.ok);
    EXPECT_TRUE(end.crc_ok);
    EXPECT_EQ(end.description, "AutoSaved at end of Round 1");
    const Nation& nat = end.state.state.board.Nations[person];
    EXPECT_EQ(nat.advance[kClothmaking], 1);
    EXPECT_EQ(+nat.advance_cost, 90);
    EXPECT_EQ(nat.treasury, 2);
    EXPECT_EQ(nat.goods[kGems], 0);
    EXPECT_EQ(nat.goods[kOchre], 1);
    EXPECT_EQ(nat.stock + nat.treasury + nat.tokens_inplay, 55);
    // The restart took back the first purchase: one purchase of the two GEMS is recorded.
    EXPECT_EQ(end.state.state.BoughtCount[person], 1);
    EXPECT_EQ(end.state.state.BoughtList[person][0], kClothmaking);
    EXPECT_EQ(end.state.state.GoodsUsed[person][kGems], 2);
}

}  // namespace
