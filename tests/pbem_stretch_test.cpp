// A play-by-email player's program run from an exchange file in its own working directory, on
// the small data set: the stretch to the next stop point and what it leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "game_data_fixture.h"
#include "pbem/exchange_files.h"
#include "pbem/pbem_setup.h"
#include "program_run.h"
#include "saved_game.h"
#include "scratch_dir.h"
#include "state_fixture.h"
#include "trade/cards.h"

namespace fs = std::filesystem;

namespace {

using childreport::ReadText;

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
        Options.file_nation = static_cast<int8_t>(nation);
        Round = static_cast<int16_t>(round);
        Phase = static_cast<uint8_t>(phase);
    }
    void WriteAnswer(const std::string& name) {
        const fs::path old = fs::current_path();
        fs::current_path(Work());
        std::string failed;
        EXPECT_TRUE(WriteExchangeFile("", name, "PBEM file", &failed)) << failed;
        fs::current_path(old);
    }
    // "0" rounds: no stop after SHOW AST.
    program::Result Play(const std::string& script, const std::string& stop_after_rounds = "0") const {
        program::Run run;
        run.work = Work();
        run.args = {"/NT", "/NS"};
        run.env = {{"QUORVANE_DATA", Data().string()},
                   {"QUORVANE_SHOT_DIR", Work().string()},
                   {"QUORVANE_STOP_AFTER_ROUNDS", stop_after_rounds}};
        run.script = script;
        return program::Start(run);
    }
};

TEST_F(PbemStretch, AStretchWithoutChoicesRunsIntoShowAst) {
    MakeGame(kThrace, 3, PhaseMonotheismConvert);
    WriteAnswer("THRC0316.plR");
    // RESUME, then FINISHED of the chart step; the run ends after SHOW AST.
    const program::Result r = Play("click 220 225\nwait 1000\nclick 300 395\nwait 1000\nshot a.png\n", "1");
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

}  // namespace
