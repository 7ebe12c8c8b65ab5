// A play-by-email player's program run from an exchange file in its own working directory, on
// the small data set: the stretch to the next stop point and what it leaves behind.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "core/state/savestate.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "game_data_fixture.h"
#include "pbem/exchange_files.h"
#include "pbem/pbem_setup.h"
#include "phases/advance_tables.h"
#include "program_run.h"
#include "saved_game.h"
#include "scratch_dir.h"
#include "state_fixture.h"
#include "trade/cards.h"

namespace fs = std::filesystem;

namespace {

using childreport::ReadText;

// Clears what tells the exchange files of one state apart: their nation, names and description.
void ForgetWhoseFile(GameFileState* s) {
    s->state.Options.file_nation = 0;
    std::memset(s->state.FileName, 0, sizeof s->state.FileName);
    std::memset(s->pbem_base_name, 0, sizeof s->pbem_base_name);
    std::memset(s->description, 0, sizeof s->description);
}

// Nation n's record and its purchases of advances, from one state into another.
void TakeNationsAdvances(int n, const GameState& from, GameState* to) {
    to->board.Nations[n] = from.board.Nations[n];
    to->BoughtCount[n] = from.BoughtCount[n];
    std::memcpy(to->BoughtList[n], from.BoughtList[n], sizeof to->BoughtList[n]);
    std::memcpy(to->GoodsUsed[n], from.GoodsUsed[n], sizeof to->GoodsUsed[n]);
}

class PbemStretch : public ScratchDirTest {
protected:
    fs::path Data() const { return root_ / "data"; }
    fs::path Work() const { return root_ / "work"; }

    // A four-nation play-by-email game, slot k playing nation k + 1 and slot 0 hosting, with one
    // token of each nation on the board; the live state is nation `nation`'s file at the phase.
    void MakeGame(int nation, int round, int phase) {
        gamedata::WriteDataSet(Data(), ComputeBoardVariant(4, true), true);
        fs::create_directories(Work());
        SetUpSmallGame(4);
        InitTradingCards();
        Options.humans = 4;
        Options.computers = 0;
        Options.flags = kOptPbem | kOptMoreThanThree | 0x0400;
        NationsInGame = 4;
        for (int n = 1; n <= 4; ++n) Nations[n].player_kind = kHuman;
        for (int i = 0; i < 4; ++i) {
            PbemPlayers[i].nation = static_cast<int8_t>(i + 1);
            PbemPlayers[i].start_area = static_cast<uint8_t>(10 * (i + 1));
            std::snprintf(PbemPlayers[i].name_address, sizeof PbemPlayers[i].name_address, "player%d", i + 1);
        }
        PlaceOneTokenEach();
        for (int n = 1; n <= 4; ++n) TerrValue[n][10 * n] = static_cast<int8_t>(20 + n);
        std::memcpy(TerrValueBase, TerrValue, sizeof TerrValue);  // what a file carries
        Options.file_nation = static_cast<int8_t>(nation);
        Round = static_cast<int16_t>(round);
        Phase = static_cast<uint8_t>(phase);
    }
    void WriteAnswer(const std::string& name, const fs::path& dir) {
        fs::create_directories(dir);
        const fs::path old = fs::current_path();
        fs::current_path(dir);
        std::string failed;
        EXPECT_TRUE(WriteExchangeFile("", name, "PBEM file", &failed)) << failed;
        fs::current_path(old);
    }
    void WriteAnswer(const std::string& name) { WriteAnswer(name, Work()); }
    // "0" rounds: no stop after SHOW AST.
    program::Result Play(const std::string& script, const std::string& stop_after_rounds = "0") const {
        return PlayAt(Work(), script, stop_after_rounds, false);
    }
    program::Result PlayAt(const fs::path& work, const std::string& script, const std::string& stop_after_rounds,
                           bool sound) const {
        program::Run run;
        run.work = work;
        run.args = {"/NT"};
        if (!sound) run.args.push_back("/NS");
        run.env = {{"QUORVANE_DATA", Data().string()},
                   {"QUORVANE_SHOT_DIR", work.string()},
                   {"QUORVANE_STOP_AFTER_ROUNDS", stop_after_rounds},
                   {"QUORVANE_AUDIO", sound ? "record" : "none"}};
        run.script = script;
        return program::Start(run);
    }
};

TEST_F(PbemStretch, AStretchWithoutChoicesRunsIntoShowAst) {
    MakeGame(kThrace, 3, PhaseMonotheismConvert);
    WriteAnswer("THRC0316.plR");
    // RESUME, then FINISHED of the chart step; the run ends after SHOW AST.
    const program::Result r = Play("click 220 225\nwait 1000\nclick 300 395\n", "1");
    EXPECT_EQ(r.status, 0) << r.out;
    for (const fs::path& dir : {Work(), Work() / "PBEM_OUT"})
        for (const char* f : {"THRC0316.hst", "THRC0316.HST"}) EXPECT_FALSE(fs::exists(dir / f));
    const SavedGame a = ReadSaved(Work() / "savgamea.dat");
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.state.state.Phase, PhaseTaxation);
    EXPECT_EQ(a.state.state.Round, 4);
    EXPECT_TRUE(fs::exists(Work() / "THRC0316.plR"));  // no stop point was reached
}

TEST_F(PbemStretch, FromTheFirstFileToTheTurnInAfterMovement) {
    MakeGame(kAfrica, 1, PhaseTaxation);
    const fs::path old = fs::current_path();
    fs::current_path(Work());
    PlacePbemInitialFiles();
    fs::current_path(old);
    // START NEW AFRICAN PBEM GAME, FINISHED of the movement and YES, CONTINUE of the notice.
    const program::Result r =
        Play("click 220 225\nwait 500\nclick 400 430\nwait 500\nclick 320 262\nwait 500\nclick 320 225\n");
    EXPECT_EQ(r.status, 0) << r.out;
    // The host's own turn-in stays beside the other players' first files; the first file it
    // was played from and the autosaves are gone.
    const SavedGame a = ReadSaved(Work() / "AFRC0100.hst");
    ASSERT_TRUE(a.ok);
    EXPECT_TRUE(a.crc_ok);
    EXPECT_EQ(a.description, "AFRICA to Host file");
    EXPECT_EQ(a.state.state.Phase, PhaseViewMovement);
    EXPECT_EQ(a.state.state.Round, 1);
    EXPECT_STREQ(a.state.pbem_base_name, "AFRC0100");
    EXPECT_EQ(a.state.state.Options.file_nation, kAfrica);
    for (int n = 1; n <= 4; ++n)  // the territory values travel on
        for (int p = 0; p < 160; ++p) EXPECT_EQ(a.state.state.TerrValue[n][p], TerrValue[n][p]);
    for (const char* gone : {"AFRC0100.1ST", "savgamea.dat", "savgameb.dat"}) EXPECT_FALSE(fs::exists(Work() / gone));
    for (const char* kept : {"IBER0100.1ST", "ILLY0100.1ST", "THRC0100.1ST"})
        EXPECT_TRUE(fs::exists(Work() / "PBEM_OUT" / kept)) << kept;
    EXPECT_EQ(ReadText(Work() / "sendhost.txt").substr(0, 55), "The file AFRC0100.HST has been written.  When the other");
}

// The host's set-up from the title menu: the play-by-email switch, `players` humans, one row per
// player (the first nation offered, its first territory, a name), then YES to the warning.
std::string CreationScript(int players) {
    std::string s = "click 220 145\n";                                     // START A NEW GAME
    s += "click 100 157\n";                                                // play-by-email
    for (int k = 3; k < players; ++k) s += "click 110 106\n";              // humans +
    s += "click 250 425\nwait 200\n";                                     // START GAME
    for (int r = 0; r < players; ++r) {
        const std::string y = std::to_string(35 * r + 84);
        s += "click 210 " + y + "\nclick 450 " + y + "\nwait 10\ntext player" + std::to_string(r + 1) + "\nkey 13\n";
    }
    s += "click 320 " + std::to_string(35 * (players + 2) + 84) + "\nwait 200\n";  // START
    return s;
}

TEST_F(PbemStretch, ANewGameWritesEveryFirstFileAndStartsTheHosts) {
    for (const int players : {3, 5}) {
        fs::remove_all(Work());
        fs::remove_all(Data());
        gamedata::WriteDataSet(Data(), ComputeBoardVariant(players, players > 3), players > 3);
        fs::create_directories(Work() / "PBEM_OUT");
        // What an earlier game left, and files of other forms.
        for (const char* f : {"PBEM_OUT/EGYP0312.plR", "PBEM_OUT/ASSY0106.hst", "PBEM_OUT/BABL0100.1ST", "notes.pl",
                              "x.hst"})
            std::ofstream(Work() / f) << "an earlier game";
        program::Run run;
        run.work = Work();
        run.args = {"/NT", "/NS"};
        run.env = {{"QUORVANE_DATA", Data().string()}, {"QUORVANE_SEED", "13:45:30:99"}};
        // The set-up, YES to the warning, CONTINUE of the send list (one row per other player),
        // then the host's own first file to the end of its movement and CONTINUE of the notice.
        run.script = CreationScript(players) + "click 320 262\nwait 500\nclick 320 " +
                     std::to_string(30 * (players - 1) + 149) +
                     "\nwait 500\nclick 400 430\nwait 500\nclick 320 262\nwait 500\nclick 320 225\n";
        const program::Result r = program::Start(run);
        EXPECT_EQ(r.status, 0) << players << " players: " << r.out;

        // Slot 1 hosts and plays AFRICA: its first file was played into its turn-in.
        EXPECT_FALSE(fs::exists(Work() / "AFRC0100.1ST"));
        EXPECT_TRUE(ReadSaved(Work() / "AFRC0100.hst").ok);
        std::vector<uint8_t> common;
        for (int n = 2; n <= players; ++n) {
            GameOptions o{};
            o.flags = players > 3 ? kOptMoreThanThree : 0;
            const std::string name = std::string(ExchangeNationCode(n, o)) + "0100.1ST";
            auto s = std::make_unique<GameFileState>();
            const fs::path old = fs::current_path();
            fs::current_path(Work());
            const ExchangeRead read = ReadExchangeFile("PBEM_OUT", name, s.get(), nullptr);
            fs::current_path(old);
            ASSERT_EQ(read, ExchangeRead::Ok) << name;
            EXPECT_EQ(s->state.PbemGameId, s->state.RandomSeed);  // the seed as the files were written
            EXPECT_EQ(s->state.Options.flags & kOptLocalFile, 0);
            EXPECT_EQ(s->state.PbemPlayers[n - 1].nation, n);
            EXPECT_STREQ(s->state.PbemPlayers[n - 1].name_address, ("player" + std::to_string(n)).c_str());
            s->state.Options.file_nation = 0;
            std::memset(s->state.FileName, 0, sizeof s->state.FileName);
            std::memset(s->description, 0, sizeof s->description);
            const std::vector<uint8_t> bytes = SerializeGameState(*s);
            if (common.empty()) common = bytes;
            EXPECT_EQ(bytes, common) << name;
        }
        for (const char* gone : {"PBEM_OUT/EGYP0312.plR", "PBEM_OUT/ASSY0106.hst", "PBEM_OUT/BABL0100.1ST"})
            EXPECT_FALSE(fs::exists(Work() / gone)) << gone;
        for (const char* kept : {"notes.pl", "x.hst"}) EXPECT_TRUE(fs::exists(Work() / kept)) << kept;
    }
}

TEST_F(PbemStretch, ThreeSitesPlayingCopiesOfOneAnswerStopAlike) {
    // An advance only ILLYRIA can pay for: every site stops after DISCARD EXCESS, and ILLYRIA buys
    // it on its screen at its own site only.
    MakeGame(kAfrica, 3, PhaseMonotheismConvert);
    Nations[kIllyria].treasury = 50;  // from its stock: its units still add up
    Nations[kIllyria].stock = static_cast<uint8_t>(Nations[kIllyria].stock - 50);
    const Nation illyria = Nations[kIllyria];
    const int sites[3] = {kAfrica, kIberia, kIllyria};
    for (const int n : sites) {
        Options.file_nation = static_cast<int8_t>(n);
        WriteAnswer(std::string(NationCode[n]) + "0316.plR", Work() / NationCode[n]);
    }
    std::vector<std::unique_ptr<GameFileState>> turn_ins;
    for (const int n : sites) {
        const fs::path work = Work() / NationCode[n];
        // RESUME; at ILLYRIA's site Pottery, its cost from the treasury, ACQUIRE and FINISHED;
        // then CONTINUE of the notice. Sound at the first site only.
        std::string script = "click 220 225\nwait 1000\n";
        if (n == kIllyria) {
            script += "click 73 61\n";
            for (int i = 0; i < AdvanceCost[kPottery]; ++i) script += "click 604 277\n";
            script += "click 526 347\nclick 149 347\nwait 1000\n";
        }
        script += "click 320 225\n";
        const program::Result r = PlayAt(work, script, "0", n == kAfrica);
        EXPECT_EQ(r.status, 0) << NationCode[n] << ": " << r.out;
        const std::string name = std::string(NationCode[n]) + "0316.hst";
        const fs::path file = n == kAfrica ? work / name : work / "PBEM_OUT" / name;  // AFRICA hosts
        SavedGame g = ReadSaved(file);
        ASSERT_TRUE(g.ok) << file;
        EXPECT_EQ(g.state.state.Phase, PhaseShowAst) << NationCode[n];
        EXPECT_EQ(g.state.state.Options.file_nation, n);
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(g.state.state.TerrValue[k][10 * k], 20 + k) << NationCode[n];
        ForgetWhoseFile(&g.state);
        turn_ins.push_back(std::make_unique<GameFileState>(g.state));
    }
    // ILLYRIA's own file carries its purchase: Pottery, paid from the treasury.
    GameState& own = turn_ins[2]->state;
    const Nation& bought = own.board.Nations[kIllyria];
    EXPECT_TRUE(bought.advance[kPottery]);
    EXPECT_EQ(bought.treasury, illyria.treasury - AdvanceCost[kPottery]);
    EXPECT_EQ(bought.stock, illyria.stock + AdvanceCost[kPottery]);
    EXPECT_EQ(int{bought.advance_cost}, AdvanceCost[kPottery]);
    EXPECT_EQ(own.BoughtCount[kIllyria], 1);
    EXPECT_EQ(own.BoughtList[kIllyria][0], kPottery);
    // Elsewhere ILLYRIA's purchase arrives with its file: nothing of it is there.
    const GameState& elsewhere = turn_ins[0]->state;
    EXPECT_EQ(std::memcmp(&elsewhere.board.Nations[kIllyria], &illyria, sizeof illyria), 0);
    EXPECT_EQ(elsewhere.BoughtCount[kIllyria], 0);
    // But for ILLYRIA's part and the scratch record its screen composed the payment in (which
    // the host takes from the base file), the three files are the same.
    const auto illyrias_file = std::make_unique<GameFileState>(*turn_ins[2]);
    TakeNationsAdvances(kIllyria, elsewhere, &own);
    own.board.Nations[0] = elsewhere.board.Nations[0];
    const std::vector<uint8_t> first = SerializeGameState(*turn_ins[0]);
    for (size_t i = 1; i < turn_ins.size(); ++i) EXPECT_EQ(SerializeGameState(*turn_ins[i]), first) << "site " << i;

    // The host's answer, as its merge builds it here: the host's file with ILLYRIA's part taken
    // from ILLYRIA's own. Every site shows the wrap-up of ILLYRIA's purchase at SHOW AST (its
    // CONTINUE is needed) and ends the round alike.
    const auto merged = std::make_unique<GameFileState>(*turn_ins[0]);
    TakeNationsAdvances(kIllyria, illyrias_file->state, &merged->state);
    std::vector<std::unique_ptr<GameFileState>> ends;
    for (const int n : sites) {
        const fs::path work = Work() / "next" / NationCode[n];
        CommitLiveState(*merged);
        std::memcpy(TerrValueBase, TerrValue, sizeof TerrValue);
        Options.file_nation = static_cast<int8_t>(n);
        WriteAnswer(std::string(NationCode[n]) + "0320.plR", work);
        // RESUME, CONTINUE of the wrap-up, FINISHED of the chart step; the run ends after SHOW AST.
        const program::Result r =
            PlayAt(work, "click 220 225\nwait 1000\nclick 320 463\nwait 500\nclick 300 395\n", "1", false);
        EXPECT_EQ(r.status, 0) << NationCode[n] << ": " << r.out;
        SavedGame g = ReadSaved(work / "savgamea.dat");
        ASSERT_TRUE(g.ok) << NationCode[n];
        EXPECT_EQ(g.state.state.Round, 4) << NationCode[n];
        EXPECT_TRUE(g.state.state.board.Nations[kIllyria].advance[kPottery]) << NationCode[n];
        ForgetWhoseFile(&g.state);
        ends.push_back(std::make_unique<GameFileState>(g.state));
    }
    for (size_t i = 1; i < ends.size(); ++i)
        EXPECT_EQ(SerializeGameState(*ends[i]), SerializeGameState(*ends[0])) << "site " << i;
}

TEST_F(PbemStretch, ThreeSitesTaxAndDeclareAlikeButForEachNationsOwnChoices) {
    // IBERIA holds Coinage and a city and pays its tax at rate 3; it lowers the rate at its own
    // site and declares a purchase there. Every stretch runs from SHOW AST to the end of MOVEMENT.
    MakeGame(kAfrica, 3, PhaseShowAst);
    AddCity(20, kIberia);
    Nations[kIberia].advance[kCoinage] = 1;
    Nations[kIberia].tax_rate = 3;
    Nations[kIberia].treasury = 30;
    MakeConsistent();
    const int sites[3] = {kAfrica, kIberia, kIllyria};
    for (const int n : sites) {
        Options.file_nation = static_cast<int8_t>(n);
        WriteAnswer(std::string(NationCode[n]) + "0320.plR", Work() / NationCode[n]);
    }
    std::vector<std::unique_ptr<GameFileState>> turn_ins;
    for (const int n : sites) {
        const fs::path work = Work() / NationCode[n];
        // RESUME; FINISHED of the chart step; at IBERIA's site the tax rate one lower and
        // FINISHED; FINISHED of the movement and YES; BUY ONE CARD at IBERIA's site; CONTINUE.
        std::string script = "click 220 225\nwait 1000\nclick 300 395\nwait 1000\n";
        if (n == kIberia) script += "click 300 390\nclick 320 410\nwait 1000\n";
        script += "click 400 430\nwait 500\nclick 320 262\nwait 500\n";
        if (n == kIberia) script += "click 170 355\nwait 500\n";
        script += "click 320 225\n";
        const program::Result r = PlayAt(work, script, "0", n == kAfrica);
        EXPECT_EQ(r.status, 0) << NationCode[n] << ": " << r.out;
        const std::string name = std::string(NationCode[n]) + "0320.hst";
        SavedGame g = ReadSaved(n == kAfrica ? work / name : work / "PBEM_OUT" / name);
        ASSERT_TRUE(g.ok) << name;
        EXPECT_EQ(g.state.state.Phase, PhaseViewMovement) << name;
        EXPECT_EQ(g.state.state.Round, 4) << name;
        turn_ins.push_back(std::make_unique<GameFileState>(g.state));
    }
    const Nation& own = turn_ins[1]->state.board.Nations[kIberia];
    const Nation& elsewhere = turn_ins[0]->state.board.Nations[kIberia];
    EXPECT_EQ(own.tax_rate, 2);  // lowered at its own site
    EXPECT_EQ(own.treasury, 32);
    EXPECT_EQ(elsewhere.tax_rate, 3);  // its dialog's starting rate everywhere else
    EXPECT_EQ(elsewhere.treasury, 33);
    EXPECT_EQ(turn_ins[1]->state.BuyDeclaration[kIberia], -97);
    EXPECT_EQ(turn_ins[0]->state.BuyDeclaration[kIberia], 0);
    // Each nation's part agrees at every site but its own (where its player decided), and the
    // shared parts agree everywhere.
    for (int k = 1; k <= 4; ++k) {
        std::vector<const GameState*> others;
        for (int i = 0; i < 3; ++i)
            if (sites[i] != k) others.push_back(&turn_ins[i]->state);
        for (size_t i = 1; i < others.size(); ++i) {
            EXPECT_EQ(std::memcmp(&others[i]->board.Nations[k], &others[0]->board.Nations[k], sizeof(Nation)), 0)
                << "nation " << k;
            EXPECT_EQ(others[i]->BuyDeclaration[k], others[0]->BuyDeclaration[k]) << "nation " << k;
            for (int t = 0; t < kTerrRecords; ++t) {
                EXPECT_EQ(others[i]->board.Terr[t].OccpNat[k - 1], others[0]->board.Terr[t].OccpNat[k - 1]);
                EXPECT_EQ(others[i]->board.Terr[t].NumTok[k - 1], others[0]->board.Terr[t].NumTok[k - 1]);
            }
        }
    }
    for (int i = 1; i < 3; ++i) {
        const GameState& a = turn_ins[i]->state;
        const GameState& b = turn_ins[0]->state;
        EXPECT_EQ(a.RandomSeed, b.RandomSeed) << "site " << i;
        EXPECT_EQ(std::memcmp(a.PreRolled, b.PreRolled, sizeof a.PreRolled), 0) << "site " << i;
        EXPECT_EQ(std::memcmp(a.TradingStock, b.TradingStock, sizeof a.TradingStock), 0) << "site " << i;
        EXPECT_EQ(std::memcmp(a.DiscardStack, b.DiscardStack, sizeof a.DiscardStack), 0) << "site " << i;
        EXPECT_EQ(std::memcmp(a.TerrValue, b.TerrValue, sizeof a.TerrValue), 0) << "site " << i;
        EXPECT_EQ(std::memcmp(a.PbemPlayers, b.PbemPlayers, sizeof a.PbemPlayers), 0) << "site " << i;
    }
}

}  // namespace
