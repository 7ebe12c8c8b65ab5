// Random, the CRC, the program exit, the nation records and the name tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/state/crc.h"
#include "core/state/exit.h"
#include "core/state/nation.h"
#include "core/state/terrflag.h"
#include "core/state/terrnames.h"
#include "core/state/utils.h"
#include "platform/clock.h"
#include "platform/system.h"
#include "state_fixture.h"

#include <sys/wait.h>

namespace {

// Checks the low-level helpers against fixed values: random numbers, delays, the CRC, the program
// exit, nation records and name tables. Most tests call a function in this process and read the
// globals it leaves, so each sets the seed, player count or option flags it depends on first.
// Tests that start the platform or really end the program do so in a child process, where the
// change of state and the exit cannot reach the other tests.
TEST(Random, FromSeedOneGivesTheKnownSequence) {
    RandomSeed = 1;
    EXPECT_EQ(Random(), 346);
    // The seed becomes 1 * 22695477 + 1, and the number returned is its upper part: 22695478 /
    // 65536 rounds down to 346.
    EXPECT_EQ(RandomSeed, 22695478u);
    EXPECT_EQ(Random(), 130);
    EXPECT_EQ(Random(), 10982);
    // The largest draw must still stay below the limit: 32767 * 6 / 32768 is just under 6 and
    // rounds down to 5, so the range is 0 to 5.
    EXPECT_EQ(ScaleRandom(32767, 6), 5);
    EXPECT_EQ(ScaleRandom(0, 6), 0);
}

TEST(Delay, WaitsInHundredthTicksOfTheClock) {
    // Flushing before the fork leaves the child no buffered output that it could write a second
    // time.
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {  // the headless backend's virtual clock, in a process of its own
        setenv("QUORVANE_VIDEO", "headless", 1);
        // Each failure has its own exit status (10 start-up, 1 short delay, 2 long delay), because
        // an assertion in the child would not reach the parent's test result.
        if (!plat::Startup()) _exit(10);
        const uint32_t h0 = plat::Hundredths();
        // Five units are less than one hundredth, so the clock must not move. The 1000 units below
        // make exactly 100 hundredths, counted from the same h0, so the short delay must not have
        // added any.
        Delay(5);
        if (plat::Hundredths() != h0) _exit(1);
        Delay(1000);
        if (plat::Hundredths() - h0 != 100) _exit(2);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Crc, AbcAndTheAppendedCrcGiveZero) {
    const uint8_t abc[] = {'a', 'b', 'c'};
    const uint32_t crc = CrcUpdate(3, 0, abc);
    EXPECT_EQ(crc, 0xCA6598D0u);
    // The CRC is appended low byte first, the order in which a right-shifting CRC takes its bytes,
    // so each byte cancels what is left in the register. This gives zero only because there is no
    // final inversion.
    const uint8_t with_crc[] = {'a', 'b', 'c', static_cast<uint8_t>(crc), static_cast<uint8_t>(crc >> 8),
                                static_cast<uint8_t>(crc >> 16), static_cast<uint8_t>(crc >> 24)};
    EXPECT_EQ(CrcUpdate(sizeof with_crc, 0, with_crc), 0u);
    // Continuing a CRC equals one pass over the whole.
    EXPECT_EQ(CrcUpdate(1, CrcUpdate(2, 0, abc), abc + 2), crc);
}

// Long runs are taken several bytes a step: every length, start offset and starting CRC must
// give what the bit-by-bit definition gives.
TEST(Crc, EveryLengthAndOffsetMatchesTheBitwiseDefinition) {
    std::vector<uint8_t> bytes(64);
    // The factor 37 is odd, so the 64 bytes all differ and a skipped or swapped byte shows. Byte
    // 7, for instance, is 7 * 37 + 11 = 270, stored as 14.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    // The reference takes one bit at a time, lowest first, and has no inversion before or after.
    // With length 0 it returns the starting CRC unchanged, which CrcUpdate must do too.
    auto bitwise = [](uint32_t crc, const uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            crc ^= p[i];
            for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
        return crc;
    };
    for (uint32_t start : {0u, 0xCA6598D0u})
        for (size_t offset = 0; offset < 8; ++offset)
            for (size_t length = 0; offset + length <= bytes.size(); ++length)
                ASSERT_EQ(CrcUpdate(length, start, bytes.data() + offset), bitwise(start, bytes.data() + offset, length))
                    << start << " " << offset << " " << length;
}

TEST(Crc, FileCrcStartsAfterTheHeaderOfItsVersion) {
    std::vector<uint8_t> file(120, 0x55);
    // One version on each side of the limit at 40: for 56 the CRC covers 120 - 75 = 45 bytes, for
    // 39 it covers 120 - 53 = 67.
    for (int version : {56, 39}) {
        file[0] = static_cast<uint8_t>(version);
        file[1] = 0;
        const size_t start = version < 40 ? 53 : 75;
        EXPECT_EQ(BufferCrc(file.data(), file.size()), CrcUpdate(file.size() - start, 0, file.data() + start));
        // Bytes of the header are not covered.
        std::vector<uint8_t> changed = file;
        // This is the last header byte, right before the covered range, so a start that is one too
        // early would change the result.
        changed[start - 1] ^= 0xFF;
        EXPECT_EQ(BufferCrc(changed.data(), changed.size()), BufferCrc(file.data(), file.size()));
    }
}

TEST(ExitProgram, PrintsTheMessageAsTextAndReportsTheStatus) {
    struct Case {
        const char* message;
        int status;
    };
    // The first message holds conversions such as %n that would read or write through missing
    // arguments if it were used as a format. The status follows from the text: 1 with a message, 0
    // when it is empty, and then nothing is printed.
    for (const Case& c : {Case{"Can't find %s %d %n\n", 1}, Case{"", 0}}) {
        std::snprintf(ExitMessage, sizeof ExitMessage, "%s", c.message);
        testing::internal::CaptureStdout();
        // The -1 is no status of either case, so a return without the exception fails the
        // comparison below.
        int status = -1;
        try {
            ExitProgram();
        } catch (const ProgramExit& e) {
            status = e.status;
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(out, c.message[0] ? std::string(c.message) + "\n" : std::string());
    }
}

// At file scope so that the hook, a lambda without captures, can count in it.
int g_hook_calls = 0;
TEST(ExitProgram, OutsideRunUntilExitTheProcessEnds) {
    // EXPECT_EXIT runs its block in a child process, so switching the exception off there leaves
    // the setting of this process alone.
    EXPECT_EXIT(
        {
            SetExitThrows(false);
            ExitMessage[0] = '\0';
            ExitProgram();
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            SetExitThrows(false);
            FatalError("no mouse found\n");
        },
        testing::ExitedWithCode(1), "");
}

TEST(ExitProgram, RunsTheShutdownHooksOnceAndRunUntilExitReturnsTheStatus) {
    g_hook_calls = 0;
    AddExitHook([] { ++g_hook_calls; });
    testing::internal::CaptureStdout();
    // FatalCantOpenFile leaves through the exit path, so the lambda needs no return value and the
    // status 1 comes from RunUntilExit.
    const int status = RunUntilExit([](int, char**) -> int { FatalCantOpenFile("terrflag.dat"); }, 0, nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "Can't open file - terrflag.dat\n\n");
    EXPECT_EQ(g_hook_calls, 1);
    // Without this the counting hook would stay registered and run at later exits in this process.
    ClearExitHooks();
    SetExitThrows(true);  // RunUntilExit put it back as it found it
    EXPECT_THROW(FatalError("x"), ProgramExit);
}

TEST(Nations, TokensPerNationByPlayerCount) {
    // Indexed by player count. Entries 0 to 2 only fill the places below the smallest game.
    const int expected[9] = {0, 0, 0, 47, 55, 47, 55, 55, 47};
    for (int players = 3; players <= 8; ++players) {
        PlayerCount = players;
        InitNationRecords();
        EXPECT_EQ(TokensPerNation, expected[players]) << players;
        // A fresh nation has nothing on the map or in its treasury, so its stock is the full
        // number of tokens.
        EXPECT_EQ(Nations[1].stock, expected[players]);
    }
}

TEST(Nations, InitBuildsFreshRecordsAndASecondGameInheritsNothing) {
    PlayerCount = 4;
    InitNationRecords();
    // A reference into the table, so after the second InitNationRecords it shows the rebuilt
    // record. The fields set here would keep their values if that call skipped any of them.
    Nation& n = Nations[3];
    n.cards_bought = 4;
    n.ship_moves[2] = 3;
    n.ai_spare_tokens = 9;
    n.calamity_passed[1] = 1;
    n.reserved_189 = 7;
    n.treasury = 12;
    InitNationRecords();
    for (int i = 1; i <= 13; ++i) {
        const Nation& r = Nations[i];
        EXPECT_EQ(r.id, i);
        // Records 1 to 9 start out of play, and a game set-up then gives its nations a player
        // kind. Records 10 to 13 are built as human from the start.
        EXPECT_EQ(r.player_kind, i < 10 ? kNotInPlay : kHuman);
        EXPECT_EQ(r.stock, 55);
        EXPECT_EQ(r.terr_occp_count, 0);
        EXPECT_EQ(r.terr_occp[54], 255);
        EXPECT_EQ(r.tax_rate, 2);
        EXPECT_EQ(r.trade_attitude[8], 20);
        EXPECT_EQ(r.calamity_from[7], 255);
        EXPECT_EQ(r.reserved_187, 1);
        EXPECT_EQ(r.ai_trade_trait, 1);
    }
    EXPECT_EQ(n.cards_bought, 0);
    EXPECT_EQ(n.ship_moves[2], 0);
    EXPECT_EQ(n.ai_spare_tokens, 0);
    EXPECT_EQ(n.calamity_passed[1], 0);
    EXPECT_EQ(n.reserved_189, 0);
    EXPECT_EQ(n.treasury, 0);
}

TEST(Nations, SetRowsByPlayerCount) {
    struct Case {
        int players;
        bool more;
        int row;
    };
    // The flag changes the row for the same number of players: 4 gives row 2 with it and 3
    // without, 5 gives 4 or 5, and 6 gives 9 or 6.
    for (const Case& c : {Case{3, false, 1}, Case{4, true, 2}, Case{5, true, 4}, Case{6, true, 9}, Case{7, true, 7},
                          Case{8, true, 8}, Case{4, false, 3}, Case{5, false, 5}, Case{6, false, 6}}) {
        EXPECT_EQ(NationSetRow(c.players, c.more), c.row) << c.players << " " << c.more;
    }
    // Six nations: BABYLON cannot be chosen.
    const NationSet& six = NationSets[9];
    bool babylon = false;
    for (int i = 0; i < six.count; ++i) babylon = babylon || six.nations[i] == kBabylon;
    EXPECT_FALSE(babylon);
    EXPECT_EQ(six.count, 9);
}

TEST(Nations, ArticleOfTheAdjective) {
    for (int n = 1; n <= 11; ++n)
        EXPECT_EQ(TakesArticleAn(n), (n == kThrace || n == kCrete || n == kBabylon) ? 0 : 1) << n;
}

TEST(Nations, ThreeNationVariantNamesItalyEverywhere) {
    ClearTerr();
    PlayerCount = 3;
    Options.flags = 0;
    ApplyNationVariant();
    EXPECT_STREQ(NationName[2], "ITALY");
    EXPECT_STREQ(NationCode[2], "ITAL");
    EXPECT_STREQ(NationAdjective[2], "Italian");
    EXPECT_EQ(TakesArticleAn(2), 1);
    // The names are globals changed in place. Going back to four players checks that the change is
    // undone, and also leaves IBERIA in the tables for later tests.
    PlayerCount = 4;
    Options.flags = kOptMoreThanThree;
    ApplyNationVariant();
    EXPECT_STREQ(NationName[2], "IBERIA");
    EXPECT_STREQ(NationCode[2], "IBER");
    EXPECT_EQ(Nation2ChoiceX, 8);
    EXPECT_EQ(Nation2ChoiceY, 155);
}

TEST(TerritoryNames, KnownNamesAndSecondCoasts) {
    EXPECT_STREQ(TerritoryName(0), "SUDETEN");
    EXPECT_STREQ(TerritoryName(155), "CIRTA");
    EXPECT_STREQ(TerritoryName(157), "DELPHI EAST");
    EXPECT_STREQ(TerritoryName(158), "LSR ARM SOUTH");
    EXPECT_STREQ(TerritoryName(159), "AQUI NORTH");
    EXPECT_STREQ(TerritoryName(160), "");
    // Positions 157 to 159 are second coasts and map back to the territory they belong to.
    // SecondCoastOf goes the other way, 13 to 158, and returns its argument when there is no
    // second coast, as for 14.
    EXPECT_EQ(TerritoryOfPosition[157], 57);
    EXPECT_EQ(TerritoryOfPosition[158], 13);
    EXPECT_EQ(TerritoryOfPosition[159], 135);
    EXPECT_EQ(SecondCoastOf(13), 158);
    EXPECT_EQ(SecondCoastOf(14), 14);
}

TEST(TerritoryRecords, ClearTerrAndClearCityBuilt) {
    // The records are filled with a non-zero pattern first, so a byte that ClearTerr misses is
    // seen.
    std::memset(Terr, 0x5A, sizeof Terr);
    ClearTerr();
    EXPECT_EQ(Terr[0].index, 0);
    EXPECT_EQ(Terr[160].index, 160);
    for (int i = 0; i < kTerrRecords; ++i) {
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&Terr[i]);
        // Starts at 1 because byte 0 is the index, which ClearTerr sets to the record's own
        // number.
        for (size_t k = 1; k < sizeof(TerrRecord); ++k) ASSERT_EQ(b[k], 0) << i << " " << k;
    }
    CityBuilt[4] = CitySite{3, 255, kCityPlanned | kCityPresent};
    ClearCityBuilt();
    EXPECT_EQ(CityBuilt[4].owner, 0);
    EXPECT_EQ(CityBuilt[4].flags, 0);
    // Unlike the owner and flags, the round must read 255 after clearing, not 0.
    EXPECT_EQ(CityBuilt[4].round, 255);
}

}  // namespace
