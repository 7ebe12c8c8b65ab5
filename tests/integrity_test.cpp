// The consistency checks after every phase: a consistent game passes silently, each kind of
// disagreement fails its own check, and a failure keeps the last autosave.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/shell/autosave.h"
#include "core/shell/integrity.h"
#include "core/shell/integrity_report.h"
#include "core/shell/save_dialogs.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "platform/files.h"
#include "state_fixture.h"
#include "trade/trade_phases.h"

namespace {

void Write(const std::string& name, const std::string& text) {
    WriteBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
}
std::string Read(const std::string& name) {
    const std::vector<uint8_t> b = ReadBytes(name);
    return std::string(b.begin(), b.end());
}

// Starts each test from a four-nation game that passes the checks, so that a test can spoil one
// thing and know what caused the failure. The state lives in globals shared between tests; a test
// that changes a setting SetUp does not restore has to put it back itself.
class Integrity : public testing::Test {
protected:
    void SetUp() override {
        SetUpSmallGame(4);
        InitTradingCards();
        std::memset(TerrInPlay, 1, sizeof TerrInPlay);
        for (TerrFlagRecord& f : TerrFlag) f.site = 1 << 3;  // population limit 1
        // A token of nation 1 on position 3, taken from its stock.
        AddTokens(3, 1, 1);
        // The token went onto the map above, so the nation's own books must follow: one less in
        // stock, one more in play. Without both, the token check would fail before a test spoils
        // anything.
        --Nations[1].stock;
        ++Nations[1].tokens_inplay;
    }
    ScratchDir dir_;
};

TEST_F(Integrity, AConsistentGamePasses) {
    const IntegrityReport r = RunIntegrityChecks();
    EXPECT_FALSE(r.AnyFailed());
    EXPECT_EQ(r.tokens_on_map[1], 1);
    EXPECT_EQ(ExpectedTokens, 55);
    // An autosave has to exist here, or the missing unit_err.dat would not show that
    // CheckGameIntegrity chose not to copy it.
    Write("savgamea.dat", "x");
    CheckGameIntegrity();  // returns: nothing copied, nothing removed
    EXPECT_FALSE(plat::FileExists("unit_err.dat"));
}

TEST_F(Integrity, EachDisagreementFailsItsCheck) {
    // The flags are compared exactly, so a case must fail its own check and leave the other three
    // passing. NumTok is indexed from 0 and nations from 1, hence the - 1. Where tokens are placed
    // on 40, NumOccupyingNations is set to match, so that the nation count is not what fails. Two
    // barbarians are one too many because SetUp gives every site a limit of 1.
    struct Case {
        const char* what;
        std::function<void()> spoil;
        bool cards, tokens, cities, ships;
    } cases[] = {
        {"a card missing from a stack", [] { --TradingStock[4].count; }, true, false, false, false},
        {"a negative commodity", [] { Nations[2].goods[3] = 0xFF; ++TradingStock[1].count; }, true, false, false, false},
        {"a calamity held and still in its pile", [] { Nations[2].calamity[0] = 27; Nations[2].calamities_held = 1; },
         true, false, false, false},
        {"a token from nowhere", [] { ++TerrAt(3).NumTok[0]; }, false, true, false, false},
        {"a token sum too small", [] { --Nations[2].stock; }, false, true, false, false},
        {"a wrong nation count", [] { TerrAt(9).NumOccupyingNations = 1; }, false, true, false, false},
        {"a listed territory without tokens", [] { Nations[1].terr_occp[0] = 9; }, false, true, false, false},
        {"tokens in an open sea", [] { MoveTokens(3, 17, 1, 0, 1); }, false, true, false, false},
        {"tokens out of play", [] { TerrInPlay[3] = 0; }, false, true, false, false},
        {"a pirate token", [] { TerrAt(40).NumTok[kPirate - 1] = 1; TerrAt(40).NumOccupyingNations = 1; },
         false, true, false, false},
        {"two barbarians where one may stand", [] { TerrAt(40).NumTok[kBarbarian - 1] = 2; TerrAt(40).NumOccupyingNations = 1; },
         false, true, false, false},
        {"a faction token left behind", [] { TerrAt(40).NumTok[kFirstFaction - 1] = 1; TerrAt(40).NumOccupyingNations = 1; },
         false, true, false, false},
        {"a city not counted", [] { CityBuilt[3] = CitySite{1, 1, kCityPresent}; }, false, false, true, false},
        {"a barbarian city", [] { CityBuilt[30] = CitySite{kBarbarian, 1, kCityPresent}; }, false, false, true, false},
        {"a ship not counted", [] { TerrAt(5).ships[0] = 1; }, false, false, false, true},
        {"a ship slot on an empty sea", [] { Nations[1].ship[0] = 6; Nations[1].ships_inplay = 0; },
         false, false, false, true},
    };
    for (const Case& c : cases) {
        // The cases change the same globals, so the game is built anew before each one; otherwise
        // earlier faults would add up.
        SetUp();
        c.spoil();
        const IntegrityReport r = RunIntegrityChecks();
        EXPECT_EQ(r.cards_failed, c.cards) << c.what;
        EXPECT_EQ(r.tokens_failed, c.tokens) << c.what;
        EXPECT_EQ(r.cities_failed, c.cities) << c.what;
        EXPECT_EQ(r.ships_failed, c.ships) << c.what;
    }
}

TEST_F(Integrity, TheReportNamesWhatWasFound) {
    // Several faults at once, to show that one finding does not hide another. Each field holds the
    // stack or position concerned, here 4, 17 and 40, and the pirate field keeps kNoEntry because
    // no pirate was placed.
    --TradingStock[4].count;
    MoveTokens(3, 17, 1, 0, 1);
    TerrAt(40).NumTok[kBarbarian - 1] = 2;
    TerrAt(40).NumOccupyingNations = 1;
    const IntegrityReport r = RunIntegrityChecks();
    EXPECT_EQ(r.failing_stack, 4);
    EXPECT_EQ(r.tokens_in_sea, 17);
    EXPECT_EQ(r.too_many_barbarians, 40);
    EXPECT_EQ(r.pirate_tokens, kNoEntry);
}

TEST_F(Integrity, TheCardCheckRunsInPlayByEmailGamesWithTheDiscardsHeldForTheHost) {
    Options.flags |= kOptPbem;
    --TradingStock[0].count;
    EXPECT_TRUE(RunIntegrityChecks().cards_failed);
    // The check counts held discards along with the stacks, so this card makes up for the one
    // taken from stack 0.
    HeldDiscards[0].cards[HeldDiscards[0].count++] = 1;
    EXPECT_FALSE(RunIntegrityChecks().AnyFailed());
}

TEST_F(Integrity, TokenTotalsFollowThePlayerCount) {
    // 55 tokens in all pass in a 7-nation game and fail in an 8-nation game.
    SetUpSmallGame(7);
    InitTradingCards();
    EXPECT_EQ(Nations[1].stock + Nations[1].treasury, 55);
    EXPECT_FALSE(RunIntegrityChecks().tokens_failed);
    // Only the player count changes. Nation 1 still owns 55 tokens, 8 more than the 47 now
    // expected.
    PlayerCount = 8;
    EXPECT_TRUE(RunIntegrityChecks().tokens_failed);
    EXPECT_EQ(ExpectedTokens, 47);
}

TEST_F(Integrity, AFailureKeepsTheAutosaveRemovesOldPicturesAndHandsOverToTheReports) {
    AutoSaveAfterPhase(PhaseShipMaintenance);
    Write("tokn_err.gif", "old");
    Write("card_err.gif", "old");
    // Static, so that the lambda below can write them without a capture. They are set in separate
    // statements because a static initializer runs only once, even if the test is repeated.
    static int reports;
    static bool tokens_reported;
    reports = 0;
    tokens_reported = false;
    SetIntegrityReportScreens([](const IntegrityReport& r) {
        ++reports;
        tokens_reported = r.tokens_failed;
    });
    ++TerrAt(3).NumTok[0];
    CheckGameIntegrity();
    // Taken out again so that neither the second half of this test nor a later test calls the
    // lambda.
    SetIntegrityReportScreens(nullptr);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(tokens_reported);
    EXPECT_EQ(Read("unit_err.dat"), Read("savgamea.dat"));
    EXPECT_FALSE(plat::FileExists("tokn_err.gif"));
    EXPECT_FALSE(plat::FileExists("card_err.gif"));

    // With the reports off the program ends with a line naming the checks.
    ShowIntegrityReports = 0;
    try {
        // The surplus token is still on position 3, so this call fails as well; it must leave by
        // the exception and not reach the next line.
        CheckGameIntegrity();
        ADD_FAILURE() << "no exit";
    } catch (const ProgramExit& e) {
        EXPECT_NE(e.status, 0);
        EXPECT_NE(std::string(ExitMessage).find("tokens"), std::string::npos);
    }
    ShowIntegrityReports = 1;
}

// A flag file of the data set in the working directory: every territory in play in every
// board variant but the given one.
void WriteFlagFileWithout(int position) {
    // Two leading bytes, the version and a 0, come before the raw records, one per position in
    // order.
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(kTerrFlagVersion), 0};
    for (int p = 0; p < kPositions; ++p) {
        // Starting from the live record keeps the site and other flags equal, so only in_play can
        // change the outcome.
        TerrFlagRecord r = TerrFlag[p];
        std::memset(r.in_play, p == position ? 0 : 1, sizeof r.in_play);
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&r);
        bytes.insert(bytes.end(), b, b + sizeof r);
    }
    WriteBytes("terrflag.dat", bytes);
}

TEST_F(Integrity, AStateHeldApartIsCheckedWithItsOwnBoardAndTheLiveGameStays) {
    GameState copy = Game;
    EXPECT_TRUE(GameStatePassesIntegrity(copy));
    // The copy now has 56 tokens for nation 1 instead of 55, while the live game, checked below,
    // keeps its own count.
    ++copy.board.Nations[1].stock;
    EXPECT_FALSE(GameStatePassesIntegrity(copy));
    EXPECT_FALSE(RunIntegrityChecks().AnyFailed());

    // Out of play by the data set's flag file, whatever the live tables say.
    copy = Game;
    // Position 3 holds the only token on the map, so taking it out of play must fail the copy.
    // Position 4 is empty, and leaving it out does no harm.
    WriteFlagFileWithout(3);
    EXPECT_FALSE(GameStatePassesIntegrity(copy));
    WriteFlagFileWithout(4);
    EXPECT_TRUE(GameStatePassesIntegrity(copy));
}

TEST_F(Integrity, BeforeItsFirstAutosaveALoadedGameKeepsTheFileItCameFrom) {
    // This autosave belongs to some other game. Keeping it as the last good state would be wrong,
    // so the copy must come from GameLoadedFrom while GameHasAutosave is false.
    Write("savgamea.dat", "another game");
    Write("EGYP0305.pl9", "the file as it came by mail");
    GameHasAutosave = false;
    GameLoadedFrom = "EGYP0305.pl9";
    // An empty handler lets CheckGameIntegrity return here, so the kept file can be compared.
    SetIntegrityReportScreens([](const IntegrityReport&) {});
    ++TerrAt(3).NumTok[0];
    CheckGameIntegrity();
    SetIntegrityReportScreens(nullptr);
    EXPECT_EQ(Read("unit_err.dat"), "the file as it came by mail");
    // Once the game has an autosave of its own, that file takes precedence, even though
    // GameLoadedFrom is still set.
    GameHasAutosave = true;
    EXPECT_EQ(LastGoodGameFile(), "savgamea.dat");
    GameLoadedFrom.clear();
}

}  // namespace
