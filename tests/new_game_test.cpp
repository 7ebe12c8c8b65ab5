// Whole games on a small data set: the self-running demo for every number of nations, and a
// scripted game of two humans and two computers from the title menu through three rounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shell/integrity.h"
#include "core/shell/restart.h"
#include "core/shell/title_loop.h"
#include "core/state/exit.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "core/state/savefile.h"
#include "core/state/savestate.h"
#include "core/state/terrflag.h"
#include "core/state/utils.h"
#include "pbem/exchange_files.h"
#include "game_data_fixture.h"
#include "program_run.h"
#include "saved_game.h"
#include "scratch_dir.h"
#include "state_fixture.h"

namespace {

// From the title menu to the first round: 2 computers, 2 humans, the first variant on; the
// humans choose AFRICA and ILLYRIA and click their homes at (ax, ay) and (ix, iy).
std::string HotSeatSetupScript(int ax, int ay, int ix, int iy) {
    return "shot title.png\n"
           "click 220 145\n"          // START A NEW GAME
           "click 110 131\n"          // computers + (sum 4)
           "click 110 131\n"          // computers + (sum 5)
           "click 74 106\n"           // humans - (2 humans, 2 computers)
           "shot options.png\n"
           "click 450 425\n"          // VARIANTS
           "click 100 106\n"          // "Allow more than 2 calamities per victim"
           "shot variants.png\n"
           "click 250 425\n"          // CONTINUE
           "click 250 425\n"          // START GAME
           "shot nations.png\n"
           "click 260 414\n"          // player one: SELECT (AFRICA)
           "click 380 395\n"          // player two: next (from IBERIA to ILLYRIA)
           "click 260 414\n"          // SELECT
           "shot start.png\n"
           "click " + std::to_string(ax) + " " + std::to_string(ay) + "\n"
           "click 5 5\n"              // beside every territory: nothing
           "click " + std::to_string(ix) + " " + std::to_string(iy + 4) + "\n"  // no home: a beep
           "click " + std::to_string(ix) + " " + std::to_string(iy) + "\n";
}


class NewGame : public ScratchDirTest {
protected:
    std::filesystem::path Data() const { return root_ / "data"; }
    std::filesystem::path Work() const { return root_ / "work"; }
    // The program on the small data set with the hot-seat set-up script, stopping after the
    // given number of rounds.
    // Every nation of the hot-seat game ends its movement: FINISHED for a human nation, CONTINUE
    // after a computer one (the two buttons share this point).
    inline static const std::string kEndMovement = "wait 500\nclick 400 430\nwait 500\nclick 400 430\n"
                                                   "wait 500\nclick 400 430\nwait 500\nclick 400 430\n";
    // FINISHED of the discard screen of a hand above eight cards (beside the chart's button when
    // nobody discards).
    inline static const std::string kEndDiscards = "wait 100\nclick 320 356\n";
    program::Run HotSeatGame(const std::string& stop_after_rounds) const {
        const int variant = ComputeBoardVariant(4, true);
        gamedata::WriteDataSet(Data(), variant, true);
        int ax, ay, ix, iy;
        gamedata::HomeClickPoint(kAfrica, variant, true, &ax, &ay);
        gamedata::HomeClickPoint(kIllyria, variant, true, &ix, &iy);
        program::Run run;
        run.work = Work();
        run.args = {"/NT", "/NS"};
        run.env = {{"QUORVANE_DATA", Data().string()}, {"QUORVANE_STOP_AFTER_ROUNDS", stop_after_rounds},
                   {"QUORVANE_SEED", "13:45:30:99"}, {"QUORVANE_SHOT_DIR", Work().string()}};
        run.script = HotSeatSetupScript(ax, ay, ix, iy);
        return run;
    }
};

TEST_F(NewGame, TheDemoRunsForEveryNumberOfNations) {
    for (int n = 3; n <= 8; ++n) {
        std::filesystem::remove_all(Work());
        std::filesystem::remove_all(Data());
        gamedata::WriteDataSet(Data(), ComputeBoardVariant(n, n != 3), n != 3);
        program::Run run;
        run.work = Work();
        run.args = {"/NT", "/NS", "/SRD" + std::to_string(n)};
        run.env = {{"QUORVANE_DATA", Data().string()}, {"QUORVANE_STOP_AFTER_ROUNDS", "2"}};
        const program::Result r = program::Start(run);
        ASSERT_EQ(r.status, 0) << n << " nations: " << r.out;

        const SavedGame a = ReadSaved(Work() / "savgamea.dat");
        ASSERT_TRUE(a.ok) << n;
        EXPECT_TRUE(a.crc_ok) << n;
        EXPECT_EQ(a.description, "AutoSaved after SHOW AST - R3") << n;
        EXPECT_EQ(ReadSaved(Work() / "savgameb.dat").description, "AutoSaved at end of Round 2") << n;

        const GameOptions& o = a.state.state.Options;
        EXPECT_EQ(o.humans, 0) << n;
        EXPECT_EQ(o.computers, n) << n;
        EXPECT_EQ(o.trade_rules, 0x62) << n;
        EXPECT_EQ(o.flags, n == 3 ? 0x0404 : 0x0406) << n;  // new game, ai Normal, more_than_three from 4
        EXPECT_EQ(a.state.state.Phase, 0) << n;
        EXPECT_EQ(a.state.state.Round, 3) << n;
        int computers = 0;
        for (int j = 1; j <= 9; ++j) {
            const Nation& nat = a.state.state.board.Nations[j];
            if (nat.player_kind == kNotInPlay) continue;
            ++computers;
            EXPECT_EQ(nat.player_kind, kComputer) << n << " nation " << j;
            // Every computer nation started on its home, where its plan puts the highest value, grew,
            // and spread from there into its neighbours.
            EXPECT_GT(nat.tokens_inplay, 1) << n << " nation " << j;
            EXPECT_GT(nat.terr_occp_count, 1) << n << " nation " << j;
            int on_map = 0;
            for (const TerrRecord& t : a.state.state.board.Terr) on_map += t.NumTok[j - 1];
            EXPECT_EQ(on_map, nat.tokens_inplay) << n << " nation " << j;
        }
        EXPECT_EQ(computers, n);
        EXPECT_NE(a.state.state.board.Nations[kAfrica].player_kind, kNotInPlay) << n;
    }
}

// The game of two humans and two computers, three rounds.
TEST_F(NewGame, AScriptedGameOfTwoHumansAndTwoComputers) {
    program::Run run = HotSeatGame("3");
    // Each round: every nation ends its movement, then FINISHED on the chart.
    for (int round = 0; round < 3; ++round) run.script += kEndMovement + "click 300 395\n";
    const program::Result r = program::Start(run);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find('\a'), std::string::npos);  // the beep

    const SavedGame a = ReadSaved(Work() / "savgamea.dat");
    ASSERT_TRUE(a.ok);
    EXPECT_TRUE(a.crc_ok);
    EXPECT_EQ(a.description, "AutoSaved after SHOW AST - R4");
    EXPECT_EQ(ReadSaved(Work() / "savgameb.dat").description, "AutoSaved at end of Round 3");
    const GameOptions& o = a.state.state.Options;
    EXPECT_EQ(o.humans, 2);
    EXPECT_EQ(o.computers, 2);
    EXPECT_EQ(o.file_nation, 0);
    EXPECT_EQ(o.trade_rules, 0x62);
    EXPECT_EQ(o.flags, kOptNewGame | kOptMoreThanThree | kOptExtraCalamities | 0x0400);
    const uint8_t kinds[10] = {0, kHuman, kComputer, kHuman, kNotInPlay, kComputer, 0, 0, 0, 0};
    for (int j = 1; j <= 9; ++j) {
        EXPECT_EQ(a.state.state.board.Nations[j].player_kind, kinds[j]) << "nation " << j;
        if (kinds[j] == kNotInPlay) continue;
        const Nation& nat = a.state.state.board.Nations[j];
        if (kinds[j] == kHuman) {
            EXPECT_EQ(nat.terr_occp[0], gamedata::kHome[j] + 1) << "nation " << j;
        } else {
            EXPECT_GT(nat.terr_occp_count, 1) << "nation " << j;  // spread
        }
        EXPECT_GT(nat.tokens_inplay, 1) << "nation " << j;  // grown
        EXPECT_EQ(nat.stock + nat.tokens_inplay, 55) << "nation " << j;
    }
    EXPECT_EQ(a.state.state.PbemPlayers[0].nation, kAfrica);
    EXPECT_EQ(a.state.state.PbemPlayers[1].nation, kIllyria);
    for (const char* shot : {"title.png", "options.png", "variants.png", "nations.png", "start.png"})
        EXPECT_TRUE(std::filesystem::exists(Work() / shot)) << shot;
}

// A game near its end: after one hot-seat round played from the title menu, the test turns the
// autosave into a file in which every nation is a computer and AFRICA (holding Coinage) has five
// supported cities, 1750 in advances and its marker on square 14; restored from the title menu,
// the game plays rounds 2 and 3 (tax, movement and the chart each round) and ends when the marker
// enters the last square: the end-of-game save, no end-of-round save, the standings and the credits.
TEST_F(NewGame, AGameNearTheEndOfTheChartEndsWithTheEndOfGameSaveAndTheStandings) {
    program::Run run = HotSeatGame("1");
    run.script += kEndMovement + "click 300 395\n";
    ASSERT_EQ(program::Start(run).status, 0);

    SavedGame first = ReadSaved(Work() / "savgamea.dat");
    ASSERT_TRUE(first.ok);
    ASSERT_EQ(first.description, "AutoSaved after SHOW AST - R2");
    Game = first.state.state;
    for (int p = 3; p <= 7; ++p) ASSERT_TRUE(AddCity(p, kAfrica));
    for (int a : {kCoinage, kLaw, kDemocracy, kMilitary, kPhilosophy, kMathematics, kEnlightenment,
                  kMonotheism, kTheology})
        Nations[kAfrica].advance[a] = 1;
    Nations[kAfrica].ast_square = 14;
    // The rounds to the end run without a person at the machine: every nation is a computer.
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (Nations[n].player_kind == kHuman) Nations[n].player_kind = kComputer;
    Options.computers = static_cast<int8_t>(Options.computers + Options.humans);
    Options.humans = 0;
    // Twelve tokens more on the map support the five cities.
    for (int p = 10; p <= 13; ++p) {
        AddTokens(p, kAfrica, 3);
        Nations[kAfrica].stock -= 3;
        Nations[kAfrica].tokens_inplay += 3;
    }
    ASSERT_TRUE(WriteGameFile("savgame3.dat", "Near the end"));
    std::filesystem::rename(root_ / "savgame3.dat", Work() / "savgame3.dat");
    std::filesystem::remove(Work() / "savgamea.dat");
    std::filesystem::remove(Work() / "savgameb.dat");

    run.env.erase("QUORVANE_STOP_AFTER_ROUNDS");
    run.script = std::string("click 320 189\nwait 5\nclick 300 165\nwait 5\n") +  // RESTORE A SAVED GAME, slot 3
                 kEndMovement + kEndDiscards + "click 300 395\n" +  // round 2: movement, discards, chart
                 kEndMovement + kEndDiscards + "click 300 395\n" +  // round 3
                 "wait 100\nshot standings.png\nclick 300 352\n" +                  // EXIT
                 "wait 100\nkey 27\n";                                              // the credits
    const program::Result r = program::Start(run);

    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(std::filesystem::exists(Work() / "standings.png"));
    EXPECT_FALSE(std::filesystem::exists(Work() / "savgameb.dat"));
    const SavedGame end = ReadSaved(Work() / "savgamea.dat");
    ASSERT_TRUE(end.ok);
    EXPECT_TRUE(end.crc_ok);
    EXPECT_EQ(end.description, "AutoSaved at End of Game");
    // The autosave after DISCARD EXCESS of round 3, before the last chart step.
    EXPECT_EQ(end.state.state.Round, 3);
    EXPECT_EQ(end.state.state.Phase, PhaseShowAst);
    const Nation& africa = end.state.state.board.Nations[kAfrica];
    EXPECT_EQ(africa.ast_square, 15);
    // Two rounds of tax on 5 cities at rate 2 came into the treasury; the advances bought on the
    // way were paid from it and the cards.
    EXPECT_GE(+africa.advance_cost, 1750);
    EXPECT_LE(africa.treasury, 2 * 5 * 2);
    // Growth moves tokens between the stock and the map; the taxes came out of the stock.
    int on_map = 0;
    for (int p = 1; p <= kTerritories; ++p) on_map += end.state.state.board.Terr[p].NumTok[kAfrica - 1];
    EXPECT_EQ(on_map, africa.tokens_inplay);
    EXPECT_EQ(africa.tokens_inplay + africa.stock + africa.treasury, 55);
}

// REPLAY makes a computer nation's moves again from the same board: a round in which every
// computer nation replays its movement ends as the round without REPLAY, byte for byte.
TEST_F(NewGame, ReplayedComputerMovesAreTheSameMoves) {
    std::vector<uint8_t> saves[2][2];
    for (int replay = 0; replay < 2; ++replay) {
        std::filesystem::remove_all(Work());
        std::filesystem::create_directories(Work());
        program::Run run = HotSeatGame("1");
        // REPLAY shares its point with MOVE TOKENS, which a human nation already has chosen.
        for (int i = 0; i < 4; ++i) {
            if (replay == 1) run.script += "wait 500\nshot complete" + std::to_string(i) + ".png\nclick 268 437\n";
            run.script += "wait 500\nclick 400 430\n";
        }
        run.script += "click 300 395\n";  // FINISHED on the chart
        const program::Result r = program::Start(run);
        ASSERT_EQ(r.status, 0) << r.out;
        saves[replay][0] = ReadBytes((Work() / "savgamea.dat").string());
        saves[replay][1] = ReadBytes((Work() / "savgameb.dat").string());
        ASSERT_FALSE(saves[replay][1].empty());
    }
    EXPECT_EQ(saves[0][0], saves[1][0]);
    EXPECT_EQ(saves[0][1], saves[1][1]);
}

TEST_F(NewGame, CancelledOptionsReturnToTheTitleMenu) {
    gamedata::WriteDataSet(Data(), ComputeBoardVariant(3, false), false);
    program::Run run;
    run.work = Work();
    run.args = {"/NT", "/NS"};
    run.env = {{"QUORVANE_DATA", Data().string()}};
    run.script = "click 220 145\n"   // START A NEW GAME
                 "click 60 425\n"    // CANCEL
                 "click 220 145\n"   // START A NEW GAME
                 "click 450 425\n"   // VARIANTS
                 "click 250 425\n"   // CONTINUE: the options again
                 "click 60 425\n"    // CANCEL
                 "click 220 405\n";  // QUIT TO DOS
    const program::Result r = program::Start(run);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(std::filesystem::exists(Work() / "savgamea.dat"));
}

// Both restart points: the report of a failed check stands in for the screens that jump. The
// first failure jumps to the title restart (the demo starts again), the second to the game
// restart (the board is set up again), the third ends the program with the count of reports.
TEST_F(NewGame, RestartPointsCatchTheirJumps) {
    gamedata::WriteDataSet(Data(), ComputeBoardVariant(4, true), true, /*sea_start=*/true);
    program::Run run;
    run.work = Work();
    run.args = {"/NT", "/NS", "/SRD4"};
    run.env = {{"QUORVANE_DATA", Data().string()}};
    run.before = [] {
        SetIntegrityReportScreens([](const IntegrityReport& r) {
            static int reports = 0;
            ++reports;
            if (!r.tokens_failed || r.tokens_in_sea != 17) ExitProgramWithStatus(90);
            if (reports == 1) JumpToTitleRestart();
            if (reports == 2) JumpToGameRestart();
            ExitProgramWithStatus(40 + reports);
        });
    };
    const program::Result r = program::Start(run);
    EXPECT_EQ(r.status, 43) << r.out;
    // The check after the first phase fails before its autosave: no game file was written.
    EXPECT_FALSE(std::filesystem::exists(Work() / "savgamea.dat"));
}

// RESUME on the title menu loads the answer file found, sets up its board and runs its phases up
// to the file's first stop (MOVEMENT ends the turn of a play-by-email file).
TEST_F(NewGame, ResumingAPlayByEmailFile) {
    gamedata::WriteDataSet(Data(), ComputeBoardVariant(4, true), true);
    std::filesystem::create_directories(Work());
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(Work());
    SetUpSmallGame(4);
    InitTradingCards();  // the cards of a play-by-email file are checked like any other
    Options.humans = 4;
    Options.computers = 0;
    Options.file_nation = kThrace;
    Options.flags = kOptPbem | kOptMoreThanThree | 0x0400;
    for (int n = 1; n <= 4; ++n) Nations[n].player_kind = kHuman;
    PlaceOneTokenEach();
    Round = 3;
    Phase = PhaseCensus;
    std::string failed;
    ASSERT_TRUE(WriteExchangeFile("", "THRC0302.pl4", "turn", &failed)) << failed;
    std::filesystem::current_path(old);

    program::Run run;
    run.work = Work();
    run.args = {"/NT", "/NS"};
    run.env = {{"QUORVANE_DATA", Data().string()}};
    // RESUME THRACIAN PBEM GAME (the first play-by-email button), then FINISHED of the movement,
    // YES to the question whether it is finished, and CONTINUE of the notice of the turn-in.
    run.script = "click 220 225\nwait 500\nclick 400 430\nwait 500\nclick 320 262\nwait 500\nclick 320 225\n";
    const program::Result r = program::Start(run);
    EXPECT_EQ(r.status, 0) << r.out;
    // The turn-in after MOVEMENT bears the loaded file's base name; the loaded file and the
    // autosave are gone.
    const SavedGame a = ReadSaved(Work() / "PBEM_OUT" / "THRC0302.hst");
    ASSERT_TRUE(a.ok);
    EXPECT_TRUE(a.crc_ok);
    EXPECT_EQ(a.description, "THRACE to Host file");
    EXPECT_EQ(a.state.state.Phase, 6);  // VIEW MOVEMENT follows in a play-by-email game
    EXPECT_NE(a.state.state.Options.flags & kOptPbem, 0);
    EXPECT_FALSE(std::filesystem::exists(Work() / "THRC0302.pl4"));
    EXPECT_FALSE(std::filesystem::exists(Work() / "savgamea.dat"));
}

TEST(NewGameSeed, TakenFromTheTimeOfDay) {
    setenv("QUORVANE_SEED", "13:45:30:99", 1);
    SeedFromClock();
    EXPECT_EQ(RandomSeed, (99u << 24) + (13u << 16) + (30u << 8) + 45u);
    const uint32_t first = RandomSeed;
    SeedFromClock();  // the same hundredth of the same minute gives the same seed
    EXPECT_EQ(RandomSeed, first);
    unsetenv("QUORVANE_SEED");
}

}  // namespace
