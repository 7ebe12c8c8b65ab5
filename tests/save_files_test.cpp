// The end-of-game save and the start-up pass that gives play-by-email files their own names back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/shell/save_files.h"
#include "core/state/crc.h"
#include "core/state/game_state.h"
#include "core/state/savefile.h"
#include "state_fixture.h"

namespace {

// A play-by-email file of the small game that carries stored_name as its own name.
std::vector<uint8_t> PbemFileBytes(const char* stored_name, int round = 4) {
    // Each call rebuilds the global game, so the files made in one test differ in just what the
    // arguments set.
    SetUpSmallGame(5);
    Options.flags |= kOptPbem;
    Round = static_cast<int16_t>(round);
    // Clears the whole field so that nothing of a longer name from an earlier call is left in the
    // file.
    std::memset(FileName, 0, sizeof FileName);
    std::snprintf(FileName, sizeof FileName, "%s", stored_name);
    std::vector<uint8_t> bytes = WriteSaveGame("ROMA turn");
    // This CRC comes on top of what WriteSaveGame returns. A test that alters such a file and
    // wants it intact has to cut the last four bytes and append them again.
    AppendCrc(&bytes);
    return bytes;
}

struct RepairRun {
    std::string output;
    bool ended = false;
    // Stays -1 when the repair returns normally.
    int status = -1;
};

RepairRun RunRepair() {
    RepairRun run;
    testing::internal::CaptureStdout();
    try {
        RepairSaveFileNames();
    } catch (const ProgramExit& e) {
        run.ended = true;
        run.status = e.status;
    }
    // Fetched after the catch, so the capture ends whether or not the repair threw.
    run.output = testing::internal::GetCapturedStdout();
    return run;
}

TEST(RepairSaveFileNames, GivesAMailedExchangeFileItsNameBack) {
    ScratchDir dir;
    const std::vector<uint8_t> file = PbemFileBytes("ROMA0102.hst");
    WriteBytes("attach01.dat", file);
    const RepairRun run = RunRepair();
    EXPECT_FALSE(run.ended);
    EXPECT_EQ(run.output, "attach01.dat was renamed to ROMA0102.hst\n");
    EXPECT_EQ(ReadBytes("ROMA0102.hst"), file);
    // ReadBytes gives nothing for a missing file: the old name is gone and not merely copied.
    EXPECT_TRUE(ReadBytes("attach01.dat").empty());
}

TEST(RepairSaveFileNames, LeavesAloneWhatIsNotAnIntactExchangeFile) {
    ScratchDir dir;
    const std::vector<uint8_t> good = PbemFileBytes("ROMA0102.pl3");
    std::vector<uint8_t> corrupt = good;
    corrupt[5000] ^= 0x40;
    std::vector<uint8_t> user_save = good;  // the title of a slot copy
    std::memcpy(user_save.data() + 2, "QUORVANE", 8);
    std::vector<uint8_t> old = good;  // below the play-by-email floor of 44
    old[0] = 43;
    // With a matching CRC the version alone is the reason to leave this file.
    old.resize(old.size() - 4);
    AppendCrc(&old);
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 20000);
    const std::vector<uint8_t> small(good.begin(), good.begin() + 10000);
    const std::vector<uint8_t> no_name = PbemFileBytes("");
    // The stored name equals the name on disk apart from upper and lower case, so there is nothing
    // to rename.
    const std::vector<uint8_t> same_name = PbemFileBytes("ROMA0203.HST");
    struct Case {
        const char* name;
        // The "SavGame7.dat" row holds a perfectly good exchange file and is passed over because
        // of its own name, whatever the case of its letters.
        const std::vector<uint8_t>& bytes;
    } cases[] = {{"SavGame7.dat", good},  {"crc.dat", corrupt},      {"user.dat", user_save}, {"old.dat", old},
                 {"short.dat", truncated}, {"small.dat", small},     {"noname.dat", no_name}, {"roma0203.hst", same_name}};
    for (const Case& c : cases) WriteBytes(c.name, c.bytes);
    const RepairRun run = RunRepair();
    EXPECT_FALSE(run.ended);
    // Files that are passed over are not reported.
    EXPECT_EQ(run.output, "");
    for (const Case& c : cases) EXPECT_EQ(ReadBytes(c.name), c.bytes) << c.name;
    EXPECT_TRUE(ReadBytes("ROMA0102.pl3").empty());
}

TEST(RepairSaveFileNames, RefusesPathsOtherNamesAndExistingFilesThenEnds) {
    ScratchDir dir;
    const std::vector<uint8_t> path = PbemFileBytes("..\\ROMA.hst");
    const std::vector<uint8_t> other = PbemFileBytes("autoexec.bat");
    const std::vector<uint8_t> taken = PbemFileBytes("ROMA0102.1ST");
    WriteBytes("a_path.dat", path);
    WriteBytes("b_other.dat", other);
    WriteBytes("c_taken.dat", taken);
    // The name is taken in lower case, and that is enough to block the upper-case one.
    WriteBytes("roma0102.1st", {1, 2, 3});
    const RepairRun run = RunRepair();
    // Names that could not be given back end the program, though with status 0.
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "Unable to rename a_path.dat to ..\\ROMA.hst\n"
              "Unable to rename b_other.dat to autoexec.bat\n"
              "Unable to rename c_taken.dat to ROMA0102.1ST\n"
              "To correct the above problems - refer to the manual\n");
    EXPECT_EQ(ReadBytes("a_path.dat"), path);
    EXPECT_EQ(ReadBytes("c_taken.dat"), taken);
    EXPECT_EQ(ReadBytes("roma0102.1st"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(ReadBytes("../ROMA.hst").empty());

    std::remove("a_path.dat");
    std::remove("b_other.dat");
    // With a single name left, the closing line says "problem" and not "problems".
    EXPECT_EQ(RunRepair().output,
              "Unable to rename c_taken.dat to ROMA0102.1ST\nTo correct the above problem - refer to the manual\n");
}

TEST(RepairSaveFileNames, ExchangeNamePatterns) {
    // The pattern is four letters, four digits and the ending hst, 1st or pl with one more
    // character, in either case. That character may be a letter, as in "PLx", but not a full stop.
    for (const char* ok : {"ROMA0102.hst", "roma0102.1st", "ABCD9999.pl1", "Abcd0000.PLx"}) EXPECT_TRUE(IsPbemFileName(ok)) << ok;
    for (const char* bad : {"ROMA102.hst", "ROM10102.hst", "ROMA0102.hs", "ROMA0102.pl", "ROMA0102.pl12", "ROMA0102.dat",
                            "..\\A0102.hst", "RO/A0102.hst", "ROMA0102.pl."})
        EXPECT_FALSE(IsPbemFileName(bad)) << bad;
}

TEST(AutoSaveEndOfGame, RewritesTheAutosaveWithOneCrcAndKeepsTheLiveGame) {
    ScratchDir dir;
    SetUpSmallGame(4);
    Round = 9;
    ASSERT_TRUE(WriteGameFile("savgamea.dat", "AutoSaved after SHOW AST - R9"));
    Round = 12;  // the live game moved on after the autosave
    Nations[1].treasury = 7;
    ASSERT_TRUE(AutoSaveEndOfGame());
    const std::vector<uint8_t> bytes = ReadBytes("savgamea.dat");
    // The exact size shows that rewriting the file did not append a second CRC.
    ASSERT_EQ(bytes.size(), kSaveFileBytes);
    EXPECT_EQ(BufferCrc(bytes.data(), bytes.size()), 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 24), "AutoSaved at End of Game");
    // The live values are checked before ReadSaveGame below replaces them with those of the file.
    EXPECT_EQ(Round, 12);
    EXPECT_EQ(Nations[1].treasury, 7);
    const LoadResult loaded = ReadSaveGame(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded.ok) << loaded.error;
    // The file keeps the game of the autosave, round 9 and an empty treasury; only its description
    // is new.
    EXPECT_EQ(Round, 9);
    EXPECT_EQ(Nations[1].treasury, 0);
}

TEST(AutoSaveEndOfGame, WritesTheLiveGameWhenTheAutosaveIsUnusable) {
    // With no autosave, or one of the right size filled with zeros, there is nothing to rewrite
    // and the live game is saved.
    for (const bool missing : {true, false}) {
        ScratchDir dir;
        SetUpSmallGame(3);
        Round = 5;
        if (!missing) WriteBytes("savgamea.dat", std::vector<uint8_t>(kSaveFileBytes, 0));
        ASSERT_TRUE(AutoSaveEndOfGame());
        const std::vector<uint8_t> bytes = ReadBytes("savgamea.dat");
        ASSERT_EQ(bytes.size(), kSaveFileBytes);
        EXPECT_EQ(BufferCrc(bytes.data(), bytes.size()), 0u);
        // Moved away from 5 so that the last check depends on the file.
        Round = 1;
        ASSERT_TRUE(ReadSaveGame(bytes.data(), bytes.size()).ok);
        EXPECT_EQ(Round, 5);
    }
}

TEST(CheckSaveVersion, AcceptedVersionsPassWithoutANotice) {
    EXPECT_EQ(CheckSaveVersion(56, false), 1);
    EXPECT_EQ(CheckSaveVersion(53, false), 1);
    EXPECT_EQ(CheckSaveVersion(44, true), 1);
    Options.flags |= kOptPbem;
    // Without a second argument the play-by-email flag in Options decides, and it lets version 50
    // pass.
    EXPECT_EQ(CheckSaveVersion(50), 1);
    // Options is global, so the flag is taken off again for later tests.
    Options.flags &= static_cast<uint16_t>(~kOptPbem);
}

}  // namespace
