// The host's set-up of the play-by-email players, click by click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shell/nation_choice.h"
#include "core/shell/new_game_screens.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/terrflag.h"
#include "core/state/terrnames.h"
#include "core/state/territory.h"
#include "headless_child.h"
#include "pbem/pbem_setup.h"
#include "ui/button_codes.h"
#include "ui/button_ids.h"
#include "ui_fixture.h"

namespace {

void NewPbemGame(int players) {
    ResetGameState();
    PlayerCount = NationsInGame = players;
    Options = GameOptions{static_cast<int8_t>(players), 0, 0, 0x62,
                          static_cast<uint16_t>(0x0400 | kOptPbem | (players > 3 ? kOptMoreThanThree : 0))};
    ApplyNationVariant();
    BeginPbemUserSetup();
}

std::vector<int> Offered() { return std::vector<int>(NationChoices.nations, NationChoices.nations + NationChoices.count); }

std::vector<std::string> StartNames(int nation) {
    std::vector<std::string> out;
    for (int i = 0; i < PbemStartAreas[nation].count; ++i) out.push_back(TerritoryName(PbemStartAreas[nation].areas[i]));
    return out;
}

int Click(int id) { return PbemUserSetupButton(id); }

// Each name cell runs the line editor, which reads the typed names from the child's script.
const char kNames[] = "wait 10\ntext Alice a@x.org\nkey 13\nwait 10\ntext Bob\nkey 13\nwait 10\ntext Cy\nkey 13\n";

TEST(PbemUserSetup, TheCasesOfOneThreePlayerSetUp) {
    const auto status = headless::RunInChild(kNames, [] {
        uitest::ScreenLayer screen;
        NewPbemGame(3);
        // Three players: five nations, AFRICA from NUMIDIA, ITALY from the Italian territories.
        EXPECT_EQ(Offered(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(StartNames(1), (std::vector<std::string>{"NUMIDIA", "TUNISIA", "SAHARA", "TRIPOLITANIA"}));
        EXPECT_EQ(StartNames(2), (std::vector<std::string>{"ETRURIA", "CISALPINA", "PANNONIA"}));
        EXPECT_EQ(PbemPlayers[0].start_area, 255);

        Click(ButtonPbemListRight);
        EXPECT_EQ(PbemPlayers[0].nation, 1);
        EXPECT_EQ(PbemPlayers[0].start_area, 73);
        Click(ButtonPbemStartCellFirst);  // the territory column: the list steps and stops
        Click(ButtonPbemListRight);
        EXPECT_EQ(PbemPlayers[0].start_area, 100);
        for (int i = 0; i < 5; ++i) Click(ButtonPbemListRight);
        EXPECT_EQ(PbemPlayers[0].start_area, 105);
        for (int i = 0; i < 5; ++i) Click(ButtonPbemListLeft);
        EXPECT_EQ(PbemPlayers[0].start_area, 73);
        // Back to no nation clears the territory.
        Click(ButtonPbemNationCellFirst);
        Click(ButtonPbemListLeft);
        EXPECT_EQ(PbemPlayers[0].nation, 0);
        EXPECT_EQ(PbemPlayers[0].start_area, 255);
        Click(ButtonPbemListLeft);
        EXPECT_EQ(PbemPlayers[0].nation, 0);
        Click(ButtonPbemListRight);
        EXPECT_EQ(Click(ButtonDone), ChoiceNone);  // START waits for every row
        EXPECT_FALSE(PbemSetupComplete());

        // A name on a row that is not the last moves on to the next row's nation.
        Click(ButtonPbemNameCellFirst);
        EXPECT_STREQ(PbemPlayers[0].name_address, "Alice a@x.org");
        EXPECT_EQ(Offered(), (std::vector<int>{0, 2, 3, 4, 5}));  // AFRICA is taken
        Click(ButtonPbemListRight);
        EXPECT_EQ(PbemPlayers[1].nation, 2);
        EXPECT_EQ(PbemPlayers[1].start_area, 18);
        Click(ButtonPbemNameCellFirst + 1);
        EXPECT_EQ(Offered(), (std::vector<int>{0, 3, 4, 5}));
        for (int i = 0; i < 9; ++i) Click(ButtonPbemListRight);
        EXPECT_EQ(PbemPlayers[2].nation, 5);
        Click(ButtonPbemNationCellFirst);  // row 0 is offered neither ITALY nor CRETE
        EXPECT_EQ(Offered(), (std::vector<int>{0, 1, 3, 4}));
        EXPECT_FALSE(PbemSetupComplete());
        // The last row's name leaves the cursor there: the arrows do nothing after it.
        Click(ButtonPbemNameCellFirst + 2);
        Click(ButtonPbemListLeft);
        EXPECT_EQ(PbemPlayers[2].nation, 5);
        EXPECT_TRUE(PbemSetupComplete());

        // The host arrows stop at the first and at the last used slot.
        Click(ButtonPbemHostLeft);
        EXPECT_EQ(PbemHost, 0);
        for (int i = 0; i < 4; ++i) Click(ButtonPbemHostRight);
        EXPECT_EQ(PbemHost, 2);
        Click(ButtonPbemHostLeft);
        EXPECT_EQ(PbemHost, 1);
        EXPECT_EQ(Click(ButtonDone), ChoiceDone);

        // CANCEL leaves play-by-email and gives the options screens their buttons back.
        SetButtonEnabled(NewGameOptionsButtons(), ButtonComputersUp, 0);
        EXPECT_EQ(Click(ButtonCancel), ChoiceCancel);
        EXPECT_EQ(Options.flags & kOptPbem, 0);
        EXPECT_EQ(GetButtonEnabled(NewGameOptionsButtons(), ButtonComputersUp), 1);
        EXPECT_EQ(GetButtonEnabled(VariantsButtons(), ButtonVariantBuyAnyStack), 1);

        // A five-player set-up after it offers IBERIA its own territories again.
        NewPbemGame(5);
        EXPECT_EQ(StartNames(2), (std::vector<std::string>{"LUSITANIA", "BAETICA", "CORDUBA"}));
        EXPECT_EQ(StartNames(1).front(), "CIRTA");
        EXPECT_EQ(PbemPlayers[0].nation, 0);  // every used slot starts empty
        EXPECT_EQ(PbemPlayers[0].name_address[0], '\0');
        EXPECT_EQ(PbemHost, 0);

        // Six players: no BABYLON, and EGYPT without NUBIA.
        NewPbemGame(6);
        EXPECT_EQ(Offered(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 9}));
        EXPECT_EQ(PbemStartAreas[9].count, 5);
        EXPECT_EQ(StartNames(9).back(), "THEBES");
        return testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
