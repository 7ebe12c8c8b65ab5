// The scripted hot-seat trading session of tests/startup/trade_game.script, played by the whole
// program from its prepared game: the trade AFRICA accepted is carried out as the partners
// composed it, with the bluff's real card given and its giver recorded. The checks of the game
// state run after every phase and end the program on any fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/state/phase_names.h"
#include "program_run.h"
#include "saved_game.h"
#include "scratch_dir.h"
#include "tests/startup/trade_game_setup.h"
#include "trade/cards.h"

namespace {

using namespace tradegame;

class TradeGame : public ScratchDirTest {
protected:
    std::filesystem::path Work() const { return root_ / "work"; }
};

TEST_F(TradeGame, AnAcceptedCounterOfferTradesTheCardsReallyGiven) {
    const std::string data = QUORVANE_TEST_DATA;
    if (!std::filesystem::exists(data + "/qvrn.ct1")) GTEST_SKIP() << "no data set in " << data;
    setenv("QUORVANE_DATA", data.c_str(), 1);
    std::filesystem::create_directories(Work());
    std::filesystem::current_path(Work());
    ASSERT_TRUE(SetUpGame());
    ASSERT_TRUE(WriteGameFile("savgame1.dat", "Goods to trade"));
    const Nation africa = Nations[kAfrica], illyria = Nations[kIllyria], iberia = Nations[kIberia], thrace = Nations[kThrace];
    std::filesystem::current_path(root_);

    program::Run run;
    run.work = Work();
    run.args = {"/NT", "/NS"};
    run.env = {{"QUORVANE_DATA", data},
               {"QUORVANE_AUDIO", "none"},
               {"QUORVANE_SEED", "13:45:30:99"},
               {"QUORVANE_WATCHDOG_MS", "20000"}};
    const std::filesystem::path tests_dir = std::filesystem::path(QUORVANE_TEST_FIXTURES).parent_path();
    run.script = program::ReadText(tests_dir / "startup" / "trade_game.script");
    ASSERT_FALSE(run.script.empty());
    const program::Result r = program::Start(run);
    ASSERT_EQ(r.status, 0) << r.out;

    // The autosave after the second session's ACCEPT TRADES, the program left at the calamities.
    const SavedGame end = ReadSaved(Work() / "savgamea.dat");
    ASSERT_TRUE(end.ok);
    EXPECT_TRUE(end.crc_ok);
    const GameState& g = end.state.state;
    EXPECT_EQ(g.Phase, PhaseCalamities);
    EXPECT_EQ(g.TradeSession, 2);
    const Nation& a = g.board.Nations[kAfrica];
    const Nation& i = g.board.Nations[kIllyria];
    // AFRICA gave OCHRE, PAPYRUS and, for its declared SALT, TREACHERY; ILLYRIA OIL, CLOTH, TIMBER.
    struct Change {
        uint8_t card;
        int africa, illyria;
    } changes[] = {{kOchre, -1, +1}, {kPapyrus, -1, +1}, {kSalt, 0, 0},  {kOil, +1, -1},
                   {kCloth, +1, -1}, {kTimber, +1, -1},  {kIron, 0, 0}, {kSilver, 0, 0}};
    for (const Change& c : changes) {
        EXPECT_EQ(a.goods[c.card], africa.goods[c.card] + c.africa) << int(c.card);
        EXPECT_EQ(i.goods[c.card], illyria.goods[c.card] + c.illyria) << int(c.card);
    }
    EXPECT_EQ(a.calamities_held, 0);
    ASSERT_EQ(i.calamities_held, 2);
    EXPECT_EQ(i.calamity[0], kTreachery);
    EXPECT_EQ(i.calamity_from[0], kAfrica) << "a calamity passed on records its giver";
    EXPECT_EQ(i.calamity[1], kFamine);
    EXPECT_EQ(i.calamity_from[1], 255);
    // The people declared nothing in the second session and nobody answered the computers'
    // offers; the computers kept their hands.
    EXPECT_EQ(a.offer.truly_stated[0], 0);
    EXPECT_EQ(i.offer.truly_stated[0], 0);
    EXPECT_EQ(g.CounterOfferCnt, 0);
    for (const Nation* before : {&iberia, &thrace})
        for (int c = 1; c <= kLastCommodity; ++c)
            EXPECT_EQ(g.board.Nations[before->id].goods[c], before->goods[c]) << int(before->id) << " " << c;
}

}  // namespace
