// The exchange files of a play-by-email game: names, listings, the safe write and the check of a
// file's contents against its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/state/crc.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "pbem/exchange_files.h"
#include "platform/files.h"
#include "tests/scratch_dir.h"
#include "tests/state_fixture.h"

namespace {

// Runs the names, listings, writes and reads of exchange files against real files in a scratch
// directory, with a small game of five human nations as the live state. What a file holds comes
// from globals such as Options.file_nation, Round and Phase, while its name is passed separately,
// so a test can make the two agree or clash. WriteAs sets those globals and writes the file; Load
// reads it into a state of its own and returns just the verdict. Globals must therefore be set
// before a file is written or prepared, and they keep their values until the test changes them
// again.
class ExchangeFiles : public ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        SetUpSmallGame(5);
        ApplyNationVariant();
        PlaceOneTokenEach();
        // Without this flag the reader refuses even a file whose name and contents agree, as the
        // end of the contents test shows.
        Options.flags |= kOptPbem;
        for (int n = 1; n <= 5; ++n) Nations[n].player_kind = kHuman;
        Options.humans = 5;
        Options.computers = 0;
        // The counts must agree with the kinds set above: five humans and no computers. The prefix
        // test also needs 5 here, since it puts a nation in slot 5 to show that slots 0 to 4 alone
        // are searched.
        NationsInGame = 5;
    }
    // The live state as nation n's file at round/phase, written under `name` in the working directory.
    static void WriteAs(int nation, int round, int phase, const std::string& name) {
        // These three globals give the file its identity and are not restored, so a later write in
        // the same test starts from them.
        Options.file_nation = static_cast<int8_t>(nation);
        Round = static_cast<int16_t>(round);
        Phase = static_cast<uint8_t>(phase);
        std::string failed;
        // A failed ASSERT leaves this helper alone, not the test that called it; the test goes on
        // and fails again at its next Load.
        ASSERT_TRUE(WriteExchangeFile("", name, "test", &failed)) << failed;
    }
    static ExchangeRead Load(const std::string& name) {
        auto s = std::make_unique<GameFileState>();
        return ReadExchangeFile("", name, s.get(), nullptr);
    }
};

TEST_F(ExchangeFiles, NamesAreEightCharactersAndAnExtension) {
    struct Case {
        std::string got, want;
    };
    // Round and phase take two digits each: round 2345 at phase 19 gives 45 and 19, so ILLY4519.
    // In answer names the last argument picks the final character: 0 and 1 both give R, 2 gives 2,
    // and 9 gives the same 4 as 4 does.
    const Case cases[] = {
        {FirstFileName(1), "AFRC0100.1ST"},
        {ExchangeBaseName(9, 12, 6), "EGYP1206"},
        {ExchangeBaseName(3, 100, 14), "ILLY0014"},   // round 100 keeps two digits
        {ExchangeBaseName(3, 2345, 19), "ILLY4519"},
        {TurnInFileName("AFRC0106"), "AFRC0106.hst"},
        {AnswerFileName(1, 1, 6, 0), "AFRC0106.plR"},
        {AnswerFileName(1, 1, 6, 1), "AFRC0106.plR"},
        {AnswerFileName(4, 7, 12, 2), "THRC0712.pl2"},
        {AnswerFileName(4, 7, 12, 4), "THRC0712.pl4"},
        {AnswerFileName(4, 7, 12, 9), "THRC0712.pl4"},
        {InDirectory(kPbemOutDir, "AFRC0100.1ST"), "PBEM_OUT\\AFRC0100.1ST"},
        {InDirectory("", "AFRC0100.1ST"), "AFRC0100.1ST"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
    // Nation 2 is the one whose code depends on the size of the game. The flag is changed in a
    // copy of the options, so the live game stays one of more than three nations.
    for (const int size : {3, 5}) {
        GameOptions o = Options;
        o.flags = static_cast<uint16_t>(size > 3 ? (o.flags | kOptMoreThanThree) : (o.flags & ~kOptMoreThanThree));
        EXPECT_STREQ(ExchangeNationCode(2, o), size > 3 ? "IBER" : "ITAL");
    }
}

TEST_F(ExchangeFiles, OnlyNamesOfTheExchangeFormAreTaken) {
    struct Case {
        const char* name;
        ExchangeKind kind;
        int nation, round, phase;
    };
    // A name needs four letters, four digits and a known extension, in either case. Both ITAL and
    // IBER parse as nation 2, because the parser is given no options; which of them suits the game
    // is settled when the contents are read.
    const Case cases[] = {
        {"AFRC0100.1ST", ExchangeKind::First, 1, 1, 0},
        {"afrc0100.1st", ExchangeKind::First, 1, 1, 0},
        {"EGYP1206.hst", ExchangeKind::TurnIn, 9, 12, 6},
        {"ital0312.PL2", ExchangeKind::Answer, 2, 3, 12},
        {"IBER0312.plR", ExchangeKind::Answer, 2, 3, 12},
        {"XXXX0312.plR", ExchangeKind::Answer, 0, 3, 12},  // the form, but no nation's code
        {"notes.pl", ExchangeKind::None, 0, 0, 0},
        {"AFRC0106.pl", ExchangeKind::None, 0, 0, 0},
        {"AFRC010.1ST", ExchangeKind::None, 0, 0, 0},
        {"AFRC01000.1ST", ExchangeKind::None, 0, 0, 0},
        {"AFR10100.1ST", ExchangeKind::None, 0, 0, 0},
        {"AFRC01a0.hst", ExchangeKind::None, 0, 0, 0},
        {"AFRC0100.1STX", ExchangeKind::None, 0, 0, 0},
        {"AFRC0106.pl?", ExchangeKind::None, 0, 0, 0},
        {"x.hst", ExchangeKind::None, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ExchangeName parsed;
        EXPECT_EQ(ParseExchangeName(c.name, &parsed), c.kind != ExchangeKind::None) << c.name;
        EXPECT_EQ(parsed.kind, c.kind) << c.name;
        // The nation is checked for refused names too and must be 0 there; round and phase are
        // compared just for accepted ones.
        EXPECT_EQ(parsed.nation, c.nation) << c.name;
        if (c.kind == ExchangeKind::None) continue;
        EXPECT_EQ(parsed.round, c.round) << c.name;
        EXPECT_EQ(parsed.phase, c.phase) << c.name;
    }

    // Near misses stand among the good names: cret0312.plr0 has one character too many in its
    // extension, and notes.pl and x.hst lack the eight-character base.
    for (const char* f : {"notes.pl", "x.hst", "ASIA0100.1st", "AFRC0100.1ST", "CRET0312.plR", "cret0312.plr0",
                          "AFRC0312.pl2", "THRC0106.hst"})
        Write(f, "x");
    Mkdir("PBEM_OUT");
    Write("PBEM_OUT/BABL0106.hst", "x");
    Write("PBEM_OUT/readme.hst", "x");
    // Names come back sorted and without their directory, though ASIA was written before AFRC.
    EXPECT_EQ(ListExchangeFiles("", ExchangeKind::First), (std::vector<std::string>{"AFRC0100.1ST", "ASIA0100.1st"}));
    EXPECT_EQ(ListExchangeFiles("", ExchangeKind::Answer), (std::vector<std::string>{"AFRC0312.pl2", "CRET0312.plR"}));
    EXPECT_EQ(ListExchangeFiles("PBEM_OUT", ExchangeKind::TurnIn), (std::vector<std::string>{"BABL0106.hst"}));
    for (const ExchangeKind k : {ExchangeKind::First, ExchangeKind::Answer, ExchangeKind::TurnIn}) {
        // Having nothing to delete counts as success: PBEM_OUT holds no first file and no answer,
        // yet each call must return true.
        EXPECT_TRUE(DeleteExchangeFiles("", k));
        EXPECT_TRUE(DeleteExchangeFiles("PBEM_OUT", k));
    }
    for (const char* kept : {"notes.pl", "x.hst", "cret0312.plr0", "PBEM_OUT/readme.hst"})
        EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
    for (const char* gone : {"ASIA0100.1st", "AFRC0100.1ST", "CRET0312.plR", "THRC0106.hst", "PBEM_OUT/BABL0106.hst"})
        EXPECT_FALSE(std::filesystem::exists(gone)) << gone;
}

TEST_F(ExchangeFiles, FindPbemPlayerByPrefixLooksAtTheUsedSlotsOnly) {
    // The result is the slot, not the nation: IBER is nation 2 and sits in slot 3, so 3 is
    // expected.
    const int nations[8] = {3, 1, 5, 2, 4, 9, 0, 0};
    for (int i = 0; i < 8; ++i) PbemPlayers[i].nation = static_cast<int8_t>(nations[i]);
    EXPECT_EQ(FindPbemPlayerByPrefix("AFRC0106.hst"), 1);
    EXPECT_EQ(FindPbemPlayerByPrefix("iber0106.hst"), 3);
    EXPECT_EQ(FindPbemPlayerByPrefix("THRC"), 4);
    EXPECT_EQ(FindPbemPlayerByPrefix("EGYP0106.hst"), -1);  // slot 5 is beyond NationsInGame
    EXPECT_EQ(FindPbemPlayerByPrefix("ASS"), -1);
}

TEST_F(ExchangeFiles, AWrittenFileIsWholeAndBearsItsOwnName) {
    WriteAs(3, 1, 0, "ILLY0100.1ST");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile("ILLY0100.1ST", bytes));
    // The CRC is taken over the whole file and must come to 0, so a damaged byte shows without a
    // separate value to compare with.
    EXPECT_EQ(BufferCrc(bytes.data(), bytes.size()), 0u);
    EXPECT_EQ(Load("ILLY0100.1ST"), ExchangeRead::Ok);
    EXPECT_EQ(Load("illy0100.1st"), ExchangeRead::Ok);  // found and compared ignoring case
    // No temporary file is left beside it.
    int entries = 0;
    // Counting regular files alone leaves out directories that the fixture keeps here.
    for (const auto& e : std::filesystem::directory_iterator(".")) entries += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1);
}

TEST_F(ExchangeFiles, AFailedBatchLeavesEveryOldFileAsItWas) {
    Mkdir("PBEM_OUT");
    Write("AFRC0100.1ST", "old host file");
    Write("PBEM_OUT/ASIA0100.1ST", "old file");
    std::vector<PendingExchangeFile> files;
    // Each file takes its nation when it is prepared, not when it is placed. AFRC0100.1ST still
    // reads as nation 1 at the end, although file_nation is 7 by then.
    Options.file_nation = 1;
    files.push_back(PrepareExchangeFile("", "AFRC0100.1ST", "a"));
    Options.file_nation = 6;
    files.push_back(PrepareExchangeFile("PBEM_OUT", "ASIA0100.1ST", "b"));
    Options.file_nation = 7;
    // NO_DIR is never created, so this last entry fails the batch while the two before it could
    // have been written. None of them may be replaced.
    files.push_back(PrepareExchangeFile("NO_DIR", "ASSY0100.1ST", "c"));
    std::string failed;
    EXPECT_FALSE(PlaceExchangeFiles(&files, &failed));
    EXPECT_EQ(failed, "NO_DIR\\ASSY0100.1ST");
    EXPECT_EQ(ExchangeWriteFailure(failed), "NO_DIR\\ASSY0100.1ST could not be written.");
    EXPECT_EQ(Load("AFRC0100.1ST"), ExchangeRead::Corrupted);
    EXPECT_EQ(Read("AFRC0100.1ST"), "old host file");
    EXPECT_EQ(Read("PBEM_OUT/ASIA0100.1ST"), "old file");
    int entries = 0;
    for (const char* dir : {".", "PBEM_OUT"})
        for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 2);  // no temporary file stays

    // The same pending files can be placed again after a failure; with the bad entry gone, both
    // old files are replaced.
    files.pop_back();
    ASSERT_TRUE(PlaceExchangeFiles(&files, &failed)) << failed;
    EXPECT_EQ(Load("AFRC0100.1ST"), ExchangeRead::Ok);
    auto s = std::make_unique<GameFileState>();
    EXPECT_EQ(ReadExchangeFile("PBEM_OUT", "ASIA0100.1ST", s.get(), nullptr), ExchangeRead::Ok);
}

TEST_F(ExchangeFiles, AFileWhoseContentsDisagreeWithItsNameIsInvalid) {
    // Each file is written correctly under `written` and then renamed to `shown`.
    struct Case {
        int nation, round, phase;
        const char* written;
        const char* shown;
        ExchangeRead want;
    };
    // Nation, round modulo 100, phase and the stored file name must all fit the name on disk.
    // Round 101 passes as 01, while renaming plR to pl2 fails although nation, round and phase
    // still match.
    const Case cases[] = {
        {1, 1, 6, "AFRC0106.plR", "AFRC0106.plR", ExchangeRead::Ok},
        {1, 1, 6, "AFRC0106.plR", "afrc0106.PLR", ExchangeRead::Ok},
        {1, 1, 6, "AFRC0106.plR", "ASIA0106.plR", ExchangeRead::Invalid},    // another nation's name
        {1, 1, 6, "AFRC0106.plR", "AFRC0206.plR", ExchangeRead::Invalid},    // another round
        {1, 1, 6, "AFRC0106.plR", "AFRC0107.plR", ExchangeRead::Invalid},    // another phase
        {1, 1, 6, "AFRC0106.plR", "AFRC0106.pl2", ExchangeRead::Invalid},    // its FileName differs
        {1, 101, 6, "AFRC0106.plR", "AFRC0106.plR", ExchangeRead::Ok},       // round 101 is 01
        {1, 1, 6, "AFRC0106.plR", "AFRC0106.hst", ExchangeRead::Invalid},
        {6, 1, 0, "ASIA0100.1ST", "AFRC0100.1ST", ExchangeRead::Invalid},
        {2, 1, 0, "IBER0100.1ST", "IBER0100.1ST", ExchangeRead::Ok},
        {2, 1, 0, "ITAL0100.1ST", "ITAL0100.1ST", ExchangeRead::Invalid},    // a five-nation game's nation 2
    };
    for (const Case& c : cases) {
        WriteAs(c.nation, c.round, c.phase, c.written);
        if (std::string(c.written) != c.shown) std::filesystem::rename(c.written, c.shown);
        EXPECT_EQ(Load(c.shown), c.want) << c.written << " as " << c.shown;
        // The file goes before the next case, which often writes the same name again.
        std::filesystem::remove(c.shown);
    }
    // A turn-in is known by the base name it stores, whatever state it carries.
    std::snprintf(PbemBaseName, sizeof PbemBaseName, "THRC0106");
    // The file carries phase 12 under a name that says 06 and is still accepted, because
    // PbemBaseName, set before the write, matches. After the rename to THRC0107 it no longer does.
    WriteAs(4, 1, 12, "THRC0106.hst");
    EXPECT_EQ(Load("THRC0106.hst"), ExchangeRead::Ok);
    std::filesystem::rename("THRC0106.hst", "THRC0107.hst");
    EXPECT_EQ(Load("THRC0107.hst"), ExchangeRead::Invalid);
    EXPECT_EQ(ExchangeRefusal(ExchangeRead::Invalid, "THRC0107.hst"), "THRC0107.hst is an invalid save game.\n");
    EXPECT_EQ(ExchangeRefusal(ExchangeRead::Corrupted, "THRC0107.hst"), "THRC0107.hst has been corrupted.\n");
    // A file that is not a play-by-email file is no exchange file.
    Options.flags &= static_cast<uint16_t>(~kOptPbem);
    // Nation, round and phase all fit this name, so the cleared flag is the one reason left for
    // refusal.
    WriteAs(4, 1, 6, "THRC0106.plR");
    EXPECT_EQ(Load("THRC0106.plR"), ExchangeRead::Invalid);
}

TEST_F(ExchangeFiles, ADamagedFileIsCorrupted) {
    WriteAs(5, 3, 12, "CRET0312.pl2");
    std::string text = Read("CRET0312.pl2");
    // Flips one bit in the middle and keeps the length, so the damage can be found by the contents
    // but not by the size.
    text[text.size() / 2] = static_cast<char>(text[text.size() / 2] ^ 0x40);
    Write("CRET0312.pl2", text);
    EXPECT_EQ(Load("CRET0312.pl2"), ExchangeRead::Corrupted);
    // A missing file has no verdict of its own: callers get Corrupted, as for a damaged or too
    // short one.
    EXPECT_EQ(Load("CRET0312.pl3"), ExchangeRead::Corrupted);  // missing
    Write("CRET0312.pl4", "short");
    EXPECT_EQ(Load("CRET0312.pl4"), ExchangeRead::Corrupted);
}

}  // namespace
