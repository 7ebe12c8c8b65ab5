// The report screens of failed game-state checks: the kept copy of the autosave, the pictures,
// the order of the screens and what CONTINUE and QUIT TO DOS do on them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/shell/autosave.h"
#include "core/shell/integrity.h"
#include "core/shell/integrity_report.h"
#include "core/state/exit.h"
#include "core/state/savefile.h"
#include "platform/gif.h"
#include "state_fixture.h"
#include "tests/ui_child.h"
#include "trade/trade_phases.h"

namespace {

const char* const kPictures[] = {"card_err.gif", "card1err.gif", "tokn_err.gif", "city_err.gif", "ship_err.gif"};
const char kClickContinue[] = "click 170 459\n";
const char kClickQuit[] = "click 470 459\n";

// Runs the reports in a child: 10 + status when the program ended, 50 when the reports returned.
headless::ChildStatus Report(const std::string& script, const IntegrityFindings& f) {
    return uitest::RunUiChild(script, [&f] {
        SetExitThrows(true);
        try {
            ReportIntegrityFailures(f);
        } catch (const ProgramExit& e) {
            return 10 + e.status;
        }
        return 50;
    });
}

bool IsFullScreenGif(const char* name) {
    const std::vector<uint8_t> bytes = ReadBytes(name);
    plat::GifInfo info;
    return plat::ReadGifInfo(bytes.data(), bytes.size(), &info) && info.image_found && info.image_width == 640 &&
           info.image_height == 480;
}

class IntegrityReports : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpSmallGame(5);
        Round = 3;
        ASSERT_TRUE(WriteGameFile("savgamea.dat", "AutoSaved after MOVEMENT - R3"));
        for (const char* p : kPictures) WriteBytes(p, {'o', 'l', 'd'});
    }
    ScratchDir dir_;
};

TEST(IntegrityScreens, OneScreenPerFailedCheckInOrder) {
    using S = IntegrityScreen;
    const struct {
        bool cards, stack, tokens, cities, ships;
        std::vector<S> screens;
    } cases[] = {
        {false, false, false, false, false, {}},
        {true, false, false, false, false, {S::Cards}},
        {true, true, false, false, false, {S::Cards, S::LostCards}},
        {true, true, true, true, true, {S::Cards, S::LostCards, S::Tokens, S::Cities, S::Ships}},
        {false, false, false, true, true, {S::Cities, S::Ships}},
        {false, false, true, false, false, {S::Tokens}},
    };
    for (const auto& c : cases) {
        IntegrityFindings f;
        f.cards_failed = c.cards;
        f.failing_stack = c.stack ? 4 : kNoFinding;
        f.tokens_failed = c.tokens;
        f.cities_failed = c.cities;
        f.ships_failed = c.ships;
        S out[5];
        const int n = IntegrityScreens(f, out);
        EXPECT_EQ(std::vector<S>(out, out + n), c.screens);
    }
}

TEST_F(IntegrityReports, AConsistentGameLeavesEverythingAlone) {
    EXPECT_EQ(Report("", IntegrityFindings{}), 50);
    EXPECT_FALSE(std::filesystem::exists("unit_err.dat"));
    for (const char* p : kPictures) EXPECT_EQ(ReadBytes(p), (std::vector<uint8_t>{'o', 'l', 'd'})) << p;
}

TEST_F(IntegrityReports, ATokenErrorKeepsTheAutosaveAndItsPictureThenQuits) {
    IntegrityFindings f;
    f.tokens_failed = true;
    f.listed_without_tokens[1] = 10;
    f.expected_tokens = 47;
    EXPECT_EQ(Report(kClickQuit, f), 10);
    EXPECT_EQ(ReadBytes("unit_err.dat"), ReadBytes("savgamea.dat"));
    EXPECT_TRUE(IsFullScreenGif("tokn_err.gif"));
    for (const char* p : {"card_err.gif", "card1err.gif", "city_err.gif", "ship_err.gif"})
        EXPECT_FALSE(std::filesystem::exists(p)) << p;
}

TEST_F(IntegrityReports, QuitIsOfferedOnlyOnTheLastAndContinueThereEndsToo) {
    IntegrityFindings f;
    f.cards_failed = true;
    f.failing_stack = 2;
    f.tokens_failed = true;
    f.ships_failed = true;
    // QUIT on the first two screens is disabled and so ignored; CONTINUE goes on; CONTINUE on the
    // last (ships) ends the program.
    const std::string script = std::string(kClickQuit) + kClickContinue + kClickQuit + kClickContinue + kClickQuit +
                               kClickContinue + kClickContinue;
    EXPECT_EQ(Report(script, f), 10);
    for (const char* p : {"card_err.gif", "card1err.gif", "tokn_err.gif", "ship_err.gif"})
        EXPECT_TRUE(IsFullScreenGif(p)) << p;
    EXPECT_FALSE(std::filesystem::exists("city_err.gif"));

    // The same with QUIT taken on the last screen.
    std::filesystem::remove("ship_err.gif");
    EXPECT_EQ(Report(std::string(kClickContinue) + kClickContinue + kClickContinue + kClickQuit, f), 10);
    EXPECT_TRUE(IsFullScreenGif("ship_err.gif"));
}

TEST_F(IntegrityReports, WithTheReportsOffOnlyTheCopyIsMade) {
    IntegrityFindings f;
    f.cities_failed = true;
    EXPECT_EQ(uitest::RunUiChild("", [&f] {
                  ShowIntegrityReports = 0;
                  ReportIntegrityFailures(f);
                  return 50;
              }),
              50);
    EXPECT_EQ(ReadBytes("unit_err.dat"), ReadBytes("savgamea.dat"));
    EXPECT_FALSE(std::filesystem::exists("city_err.gif"));
}

}  // namespace

namespace {

// The whole road: a phase leaves a token where the nation's list does not have it; the check
// after the phase keeps the game from before the phase and shows the token report.
TEST_F(IntegrityReports, AnInjectedTokenFaultAfterAPhaseIsReported) {
    const headless::ChildStatus status = uitest::RunUiChild(kClickQuit, [] {
        SetExitThrows(true);
        InitTradingCards();  // a consistent deck: the token check is the only one to fail
        AutoSaveAfterPhase(PhaseShipConstruction);
        ++TerrAt(3).NumTok[0];  // what a faulty phase might leave behind
        try {
            CheckGameIntegrity();
        } catch (const ProgramExit& e) {
            return 10 + e.status;
        }
        return 50;
    });
    EXPECT_EQ(status, 10);
    EXPECT_EQ(ReadBytes("unit_err.dat"), ReadBytes("savgamea.dat"));
    EXPECT_TRUE(IsFullScreenGif("tokn_err.gif"));
}

}  // namespace
