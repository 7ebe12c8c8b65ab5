// Whole games on a small data set: the self-running demo for every number of nations, and a
// scripted game of two humans and two computers from the title menu through three rounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/savefile.h"
#include "core/savestate.h"
#include "core/terrflag.h"
#include "game_data_fixture.h"
#include "program_run.h"
#include "scratch_dir.h"

namespace {

struct SavedGame {
    bool ok = false;
    bool crc_ok = false;
    std::string description;
    GameFileState state{};
};

SavedGame ReadSaved(const std::filesystem::path& p) {
    SavedGame g;
    const std::string text = program::ReadText(p);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    if (bytes.size() < kSaveHeaderBytes) return g;
    g.crc_ok = SaveFileCrcOk(bytes.data(), bytes.size());
    CaptureLiveState(&g.state);
    LoadResult r;
    g.ok = ParseGameFile(bytes.data(), bytes.size(), &g.state, &r);
    g.description = r.description;
    return g;
}

class NewGame : public ScratchDirTest {
protected:
    std::filesystem::path Data() const { return root_ / "data"; }
    std::filesystem::path Work() const { return root_ / "work"; }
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

        const GameOptions& o = a.state.options;
        EXPECT_EQ(o.humans, 0) << n;
        EXPECT_EQ(o.computers, n) << n;
        EXPECT_EQ(o.trade_rules, 0x62) << n;
        EXPECT_EQ(o.flags, n == 3 ? 0x0404 : 0x0406) << n;  // new game, ai Normal, more_than_three from 4
        EXPECT_EQ(a.state.phase, 0) << n;
        EXPECT_EQ(a.state.round, 3) << n;
        int computers = 0;
        for (int j = 1; j <= 9; ++j) {
            const Nation& nat = a.state.nations[j];
            if (nat.player_kind == kNotInPlay) continue;
            ++computers;
            EXPECT_EQ(nat.player_kind, kComputer) << n << " nation " << j;
            // Every computer nation started on its home, where its plan puts the highest value.
            EXPECT_EQ(nat.tokens_inplay, 1) << n << " nation " << j;
            EXPECT_EQ(nat.terr_occp[0], gamedata::kHome[j] + 1) << n << " nation " << j;
            EXPECT_EQ(a.state.terr[gamedata::kHome[j] + 1].NumTok[j - 1], 1) << n << " nation " << j;
        }
        EXPECT_EQ(computers, n);
        EXPECT_NE(a.state.nations[kAfrica].player_kind, kNotInPlay) << n;
    }
}

}  // namespace
