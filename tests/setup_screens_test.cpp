// The set-up screens' rules without their drawing: the options and variants buttons, the
// computer nations' assignment and the title menu built from the files present.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "ai/ai_state.h"
#include "core/shell/nation_choice.h"
#include "core/shell/new_game_screens.h"
#include "core/shell/start_territories.h"
#include "core/shell/title_loop.h"
#include "core/shell/title_menu.h"
#include "core/state/cmdline.h"
#include "core/state/savefile.h"
#include "pbem/exchange_files.h"
#include "core/state/utils.h"
#include "headless_child.h"
#include "state_fixture.h"
#include "ui/button_codes.h"
#include "ui_fixture.h"

namespace {

// The screens draw into pages of their own; they run in a child so that no page or target of
// theirs stays behind for other tests. The child's failures are printed there and fail here.
template <class F>
void WithScreens(F body) {
    headless::InChild("", [&] {
        uitest::ScreenLayer screen;
        body();
        // HasFailure covers fatal and non-fatal failures alike, so a single failed EXPECT in the
        // body is enough to make the child return 1.
        return testing::Test::HasFailure() ? 1 : 0;
    });
}

void NewOptions(int humans, int computers) {
    // Every field is reset first, so nothing that an earlier case clicked carries over into the
    // next one.
    Options = GameOptions{};
    Options.humans = static_cast<int8_t>(humans);
    Options.computers = static_cast<int8_t>(computers);
    // Two hex digits hold two settings: the high one the goods, the low one the sessions, so 0x62
    // is 6 goods and 2 sessions.
    Options.trade_rules = 0x62;
    Options.flags = 0x0400;
}

TEST(NewGameOptions, ButtonsKeepTheCountsInRange) {
    WithScreens([] {
        struct Case {
            const char* what;
            int humans, computers;
            std::vector<int> clicks;
            int want_humans, want_computers;
        } cases[] = {
            {"3 players: both minus do nothing", 3, 0, {ButtonHumansDown, ButtonComputersDown}, 3, 0},
            {"8 players: both plus do nothing", 5, 3, {ButtonHumansUp, ButtonComputersUp}, 5, 3},
            {"all computers", 3, 0,
             {ButtonComputersUp, ButtonComputersUp, ButtonComputersUp, ButtonHumansDown, ButtonHumansDown,
              ButtonHumansDown},
             0, 3},
            {"the sum stays at 3 or more", 3, 0, {ButtonComputersUp, ButtonHumansDown, ButtonHumansDown}, 2, 1},
            {"humans up to 8", 7, 0, {ButtonHumansUp, ButtonHumansUp}, 8, 0},
        };
        // Clicks are applied in order because each limit is on the sum of both counts, 3 to 8. In
        // "all computers" the humans can only go down after the computers have come up: 3+0
        // becomes 3+3, then 0+3. In the fourth case 3+1 goes to 2+1, and the second minus is
        // refused because it would leave 2 players.
        for (const Case& c : cases) {
            NewOptions(c.humans, c.computers);
            for (int id : c.clicks) EXPECT_EQ(NewGameOptionsButton(id), ChoiceNone) << c.what;
            EXPECT_EQ(Options.humans, c.want_humans) << c.what;
            EXPECT_EQ(Options.computers, c.want_computers) << c.what;
        }
        NewOptions(3, 0);
        // More clicks than there are steps, so both upper limits are hit: sessions go from 2 to 4
        // and goods from 6 to 7, and the remaining clicks change nothing.
        for (int i = 0; i < 5; ++i) NewGameOptionsButton(ButtonSessionsUp);
        for (int i = 0; i < 5; ++i) NewGameOptionsButton(ButtonMinGoodsUp);
        EXPECT_EQ(Options.trade_rules, 0x74);  // 4 sessions, 7 goods at most
        // Down from 4 to 1 session and from 7 to 3 goods. A low digit that went on below its limit
        // would borrow from the goods digit beside it, and the comparison of the whole byte would
        // show it.
        for (int i = 0; i < 9; ++i) NewGameOptionsButton(ButtonSessionsDown);
        for (int i = 0; i < 9; ++i) NewGameOptionsButton(ButtonMinGoodsDown);
        EXPECT_EQ(Options.trade_rules, 0x31);
        EXPECT_EQ(NewGameOptionsButton(ButtonCancel), ChoiceCancel);
        EXPECT_EQ(NewGameOptionsButton(ButtonDone), ChoiceDone);
        EXPECT_EQ(NewGameOptionsButton(ButtonVariants), kChoiceVariants);
    });
}

TEST(NewGameOptions, StrengthButtonsFollowTheComputers) {
    WithScreens([] {
        NewOptions(3, 0);
        NewGameOptionsButton(ButtonComputersDown);  // refreshes the strength buttons
        ButtonSet& s = NewGameOptionsButtons();
        EXPECT_EQ(GetButtonEnabled(s, ButtonWeakerAi), 0);
        NewGameOptionsButton(ButtonComputersUp);
        EXPECT_EQ(GetButtonEnabled(s, ButtonStrongerAi), 1);
        NewGameOptionsButton(ButtonStrongerAi);  // "+" makes the computers stronger
        EXPECT_EQ(AiLevel(Options), 0);
        NewGameOptionsButton(ButtonStrongerAi);
        EXPECT_EQ(AiLevel(Options), 0);
        // Level 0 is the strongest. Three clicks from there end at 2, so the third must be refused
        // at the weakest level.
        NewGameOptionsButton(ButtonWeakerAi);
        NewGameOptionsButton(ButtonWeakerAi);
        NewGameOptionsButton(ButtonWeakerAi);
        EXPECT_EQ(AiLevel(Options), 2);
    });
}

TEST(NewGameOptions, PlayByEmailSwitch) {
    WithScreens([] {
        NewOptions(1, 3);
        // Set before the switch so that the test can see play by e-mail clear it; NewOptions
        // leaves this option to its flags value.
        Options.flags |= kOptBuyAnyStack;
        // Switching on takes the three computers out and raises the single human to 3, since the
        // game still needs three players.
        NewGameOptionsButton(ButtonPbemSwitch);
        EXPECT_NE(Options.flags & kOptPbem, 0);
        EXPECT_EQ(Options.humans, 3);
        EXPECT_EQ(Options.computers, 0);
        EXPECT_EQ(Options.flags & kOptBuyAnyStack, 0);
        EXPECT_EQ(GetButtonEnabled(NewGameOptionsButtons(), ButtonComputersUp), 0);
        EXPECT_EQ(GetButtonEnabled(VariantsButtons(), ButtonVariantBuyAnyStack), 0);
        // Switching off brings back the buttons but not the former counts: the humans stay at 3,
        // and with no computers the strength buttons stay disabled.
        NewGameOptionsButton(ButtonPbemSwitch);
        EXPECT_EQ(Options.flags & kOptPbem, 0);
        EXPECT_EQ(Options.humans, 3);
        EXPECT_EQ(GetButtonEnabled(NewGameOptionsButtons(), ButtonComputersUp), 1);
        EXPECT_EQ(GetButtonEnabled(NewGameOptionsButtons(), ButtonWeakerAi), 0);  // no computers
        EXPECT_EQ(GetButtonEnabled(VariantsButtons(), ButtonVariantBuyAnyStack), 1);
    });
}

TEST(NewGameOptions, StartGameSetsThePlayerCountAndTheBoardFlags) {
    struct Case {
        int humans, computers;
        uint16_t flags_before, flags_after;
    } cases[] = {
        {3, 0, kOptMoreThanThree | kOptTwoPerCity | kOptMovesRecorded, kOptTwoPerCity},
        {2, 2, kOptTwoPerCity, kOptMoreThanThree | kOptTwoPerCity},
        {3, 2, kOptTwoPerCity | kOptExtraCalamities, kOptMoreThanThree | kOptExtraCalamities},
    };
    // The totals 3, 4 and 5 fall on either side of two limits: kOptMoreThanThree is set from 4
    // players on and cleared at 3, and kOptTwoPerCity survives at 3 and 4 but not at 5. The first
    // case also shows kOptMovesRecorded dropped, the last one kOptExtraCalamities kept.
    for (const Case& c : cases) {
        NewOptions(c.humans, c.computers);
        // This must follow NewOptions, which writes flags itself.
        Options.flags = c.flags_before;
        ApplyStartGame();
        EXPECT_EQ(Options.flags, c.flags_after) << c.humans << "+" << c.computers;
        EXPECT_EQ(PlayerCount, c.humans + c.computers);
        EXPECT_EQ(NationsInGame, c.humans + c.computers);
    }
}

TEST(NewGameDefaults, TheFlagsKeptAndCleared) {
    DemoPlayers = 0;
    // With every bit set beforehand, the result shows exactly which bits the defaults let through.
    Options.flags = 0xFFFF;
    SetNewGameDefaults();
    EXPECT_EQ(Options.flags, (0xC587 & ~kOptMoreThanThree) | 0x0400);
    EXPECT_EQ(Options.humans, 3);
    EXPECT_EQ(Options.trade_rules, 0x62);
    // A demo count becomes the number of computers, and the flag for more than three players
    // follows it: clear at 3, set at 4.
    DemoPlayers = 3;
    SetNewGameDefaults();
    EXPECT_EQ(Options.flags & kOptMoreThanThree, 0);
    EXPECT_EQ(Options.computers, 3);
    DemoPlayers = 4;
    SetNewGameDefaults();
    EXPECT_NE(Options.flags & kOptMoreThanThree, 0);
    EXPECT_EQ(PlayerCount, 4);
    // DemoPlayers is a global and this test runs in no child, so it is put back for the tests that
    // follow.
    DemoPlayers = 0;
}

// The computer nations given the human ones, over many seeds.
std::set<std::set<int>> Assignments(int players, std::set<int> humans) {
    // A set of sets, so repeated draws collapse into one. Comparing it for equality therefore
    // proves two things: no other assignment came up, and each listed one did.
    std::set<std::set<int>> seen;
    for (uint32_t seed = 1; seed < 200; ++seed) {
        RandomSeed = seed * 7919;
        PlayerCount = players;
        // All nine nations are reset for each seed, or the computers of the previous draw would
        // still be in play.
        for (int n = 1; n <= 9; ++n) Nations[n].player_kind = humans.count(n) ? kHuman : kNotInPlay;
        AssignComputerNations();
        std::set<int> computers;
        for (int n = 1; n <= 9; ++n)
            if (Nations[n].player_kind == kComputer) computers.insert(n);
        // Also catches a human nation turned into a computer, since the computers would then be
        // one too many.
        EXPECT_EQ(static_cast<int>(computers.size() + humans.size()), players);
        seen.insert(computers);
    }
    return seen;
}

TEST(ComputerNations, FixedRulesWithDraws) {
    WithScreens([] {
        // 3 players, AFRICA human: one of ITALY and ILLYRIA, one of THRACE and CRETE.
        EXPECT_EQ(Assignments(3, {kAfrica}), (std::set<std::set<int>>{{2, 4}, {2, 5}, {3, 4}, {3, 5}}));
        // 4 players, humans on ILLYRIA, THRACE, CRETE: AFRICA; IBERIA stays out.
        EXPECT_EQ(Assignments(4, {3, 4, 5}), (std::set<std::set<int>>{{kAfrica}}));
        // 8 players, humans on ASIA, ASSYRIA, BABYLON: CRETE stays out.
        EXPECT_EQ(Assignments(8, {6, 7, 8}), (std::set<std::set<int>>{{1, 2, 3, 4, 9}}));
        // 7 players, no human in the eastern group: never ASIA and ASSYRIA together.
        for (const std::set<int>& c : Assignments(7, {1, 2})) EXPECT_FALSE(c.count(kAsia) && c.count(kAssyria));
        // 0 humans: every player count is filled with computers.
        for (int players = 3; players <= 8; ++players) EXPECT_FALSE(Assignments(players, {}).empty());
    });
}

TEST(StartingTerritory, ComputersPickTheBestScore) {
    std::memset(TerrValue, 0, sizeof TerrValue);
    std::memset(TerrPlanFlags, 0, sizeof TerrPlanFlags);
    TerrValue[4][10] = 24;
    TerrValue[4][30] = 20;
    TerrPlanFlags[4][30] = kPlanPriority;  // 20 + 5 beats 24
    // The result is the position plus one: index 30 comes back as 31.
    EXPECT_EQ(PickStartingTerritory(4), 31);
    // Three positions sharing the best score are each taken.
    TerrValue[4][30] = 0;
    // Index 10 still holds its 24 from above, so 10, 11 and 12 tie. Index 30 keeps only its
    // priority bonus of 5 and drops out.
    TerrValue[4][11] = TerrValue[4][12] = 24;
    std::set<int> picked;
    int aggressive = 0;
    for (uint32_t seed = 1; seed < 300; ++seed) {
        RandomSeed = seed;
        picked.insert(PickStartingTerritory(4));
        aggressive += Nations[4].ai_aggressive;
    }
    EXPECT_EQ(picked, (std::set<int>{11, 12, 13}));
    // One in five of 299 seeds is about 60; the wide bounds leave room for chance while still
    // ruling out a flag that is never or always set.
    EXPECT_GT(aggressive, 20);  // about one in five
    EXPECT_LT(aggressive, 110);
}

class TitleMenu : public testing::Test {
protected:
    // As a fixture member it is made anew for each test. The tests name their files without a
    // path, and the first menu must find none.
    ScratchDir dir_;
};

TEST_F(TitleMenu, ButtonsFromTheFilesPresent) {
    SetUpSmallGame(4);
    BuildTitleMenu();
    EXPECT_EQ(GetButtonEnabled(const_cast<ButtonSet&>(TitleMenuButtons()), ButtonRestoreGame), 0);
    EXPECT_EQ(TitleMenuButtons().count, 3);

    // The menu checks the exchange files it finds and ends the program when the tokens do not add
    // up, so the state has to be consistent before it is written.
    MakeConsistent();
    ASSERT_TRUE(WriteGameFile("savgameb.dat", "end of round"));
    // Exchange files bear their own names and nations; names of another form are passed over.
    Options.flags |= kOptPbem;
    std::string failed;
    const auto exchange = [&](int nation, int round, int phase, const char* name) {
        Options.file_nation = static_cast<int8_t>(nation);
        Round = static_cast<int16_t>(round);
        Phase = static_cast<uint8_t>(phase);
        // Only the first eight characters are kept, which drops the extension: "AFRC0100.1st"
        // gives "AFRC0100".
        std::snprintf(PbemBaseName, sizeof PbemBaseName, "%.8s", name);
        EXPECT_TRUE(WriteExchangeFile("", name, "exchange", &failed)) << failed;
    };
    exchange(1, 1, 0, "AFRC0100.1st");
    exchange(9, 3, 5, "EGYP0305.pl9");
    exchange(4, 3, 6, "THRC0305.hst");
    // The first name has an extension one character short, the second starts with a digit; neither
    // may add a button.
    ASSERT_TRUE(WriteGameFile("xxxx0100.1s", "not an exchange name"));
    ASSERT_TRUE(WriteGameFile("0xxx0100.1st", "not an exchange name"));
    BuildTitleMenu();
    ButtonSet& m = const_cast<ButtonSet&>(TitleMenuButtons());
    EXPECT_EQ(GetButtonEnabled(m, ButtonRestoreGame), 1);
    // The three buttons of the bare menu plus one for each exchange file. It is an ASSERT because
    // the lines below dereference what FindButton returns.
    ASSERT_EQ(m.count, 6);
    EXPECT_STREQ(FindButton(m, ButtonStartPbem)->label, "START NEW AFRICAN PBEM GAME");
    EXPECT_STREQ(FindButton(m, ButtonResumePbem)->label, "RESUME EGYPTIAN PBEM GAME");
    EXPECT_STREQ(FindButton(m, ButtonHostPbem)->label, "HOST PROCESS PBEM GAME");
    EXPECT_EQ(GetButtonY(m, ButtonStartPbem), 220);
    EXPECT_EQ(GetButtonY(m, ButtonResumePbem), 260);
    EXPECT_EQ(GetButtonY(m, ButtonHostPbem), 300);
    EXPECT_EQ(LoadedFileName, "EGYP0305.pl9");
    EXPECT_EQ(TitleMenuButton(ButtonNewGame), kChoiceNewGame);
    EXPECT_EQ(TitleMenuButton(ButtonRestoreGame), kChoiceRestore);
    EXPECT_EQ(TitleMenuButton(1), ChoiceNone);
}

TEST_F(TitleMenu, ACorruptedPlayByEmailFileEndsTheProgram) {
    // A flipped byte, and an intact file whose tokens do not add up.
    for (bool flipped : {true, false}) {
        SetUpSmallGame(4);
        MakeConsistent();
        // One token too many in the stock, written into a file that is otherwise whole, so only
        // the count of the tokens can reject it. The flipped pass is the reverse: consistent
        // tokens, damaged bytes.
        if (!flipped) ++Nations[2].stock;
        ASSERT_TRUE(WriteGameFile("THRC0100.1st", "first"));
        std::vector<uint8_t> b = ReadBytes("THRC0100.1st");
        if (flipped) b[200] ^= 1;
        WriteBytes("THRC0100.1st", b);
        try {
            BuildTitleMenu();
            // Reached only if the menu was built without ending the program, which the tests see
            // as a ProgramExit exception.
            ADD_FAILURE() << "no exit";
        } catch (const ProgramExit&) {
            EXPECT_STREQ(ExitMessage, "THRC0100.1st has been corrupted.\n");
        }
    }
}

}  // namespace
