// Every in-process test starts from the state the program starts with, whatever ran before it:
// both tests look at a few values of every layer and then change them all, so the one that runs
// second sees whether the changes of the first were put back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/shell/round_driver.h"
#include "core/shell/save_dialogs.h"
#include "core/shell/system_menu.h"
#include "core/shell/title_loop.h"
#include "core/state/cmdline.h"
#include "core/state/config.h"
#include "core/state/datapaths.h"
#include "core/state/game_state.h"
#include "core/state/territory.h"
#include "core/state/utils.h"
#include "phases/movement.h"
#include "platform/font.h"
#include "platform/video.h"
#include "tests/ui_fixture.h"
#include "ui/buttons.h"
#include "ui/mapview.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/text.h"

namespace {

ButtonSet g_leftover{};

void ExpectFreshStateThenSpoilIt() {
    // The game state.
    EXPECT_EQ(RandomSeed, 1u);
    EXPECT_EQ(Round, 0);
    EXPECT_EQ(TradingEverPossible, 0);
    EXPECT_EQ(Options.trade_rules, 0x62);
    // The rest of the state layer.
    EXPECT_EQ(DemoPlayers, 0);
    EXPECT_EQ(SoundEnabled, 1);
    EXPECT_EQ(Config[0], 0);
    EXPECT_EQ(MediaRoot, "D");
    // The screen layer.
    EXPECT_EQ(CurrentButtonSet, nullptr);
    EXPECT_EQ(Page1, nullptr);
    EXPECT_EQ(MessageRect.y, kDefaultMessageRect.y);
    EXPECT_EQ(UnitDisplay, 3);
    EXPECT_EQ(MouseVisibility[0], 0);
    // The shell.
    EXPECT_FALSE(GameHasAutosave);
    EXPECT_EQ(GetButtonEnabled(SystemMenuButtons, 79), 1);
    EXPECT_EQ(PendingTitleChoice, 0);
    EXPECT_EQ(MoveCountChoice, 1);
    // The platform and the process.
    EXPECT_EQ(plat::Target(), plat::kScreen);
    EXPECT_FALSE(plat::FontDefined(1));
    EXPECT_EQ(std::getenv("QUORVANE_STOP_AFTER_ROUNDS"), nullptr);

    RandomSeed = 99;
    Round = 7;
    TradingEverPossible = 1;
    Options.trade_rules = 0;
    DemoPlayers = 8;
    SoundEnabled = 0;
    Config[0] = 0xFF;
    MediaRoot = "E";
    {
        uitest::ScreenLayer layer;  // the pages stay allocated
        AppendButton(g_leftover, MakeButton(0, 0, 10, 10, "", 42, StyleFramed, FontNormal));
        DrawButtonSet(g_leftover);  // leaves the set current
    }
    const std::vector<uint8_t> font = uitest::TestFontImage();
    plat::DefineFont(font.data(), font.size());
    MessageRect.y = 0;
    UnitDisplay = 0;
    MouseVisibility[0] = 1;
    GameHasAutosave = true;
    SetSavingAllowed(false);
    PendingTitleChoice = 5;
    MoveCountChoice = 4;
    plat::SetTarget(Page1Handle);
    SetStopAfterRounds(2);
    setenv("QUORVANE_STOP_AFTER_ROUNDS", "2", 1);
}

TEST(FreshState, FirstTest) { ExpectFreshStateThenSpoilIt(); }
TEST(FreshState, SecondTest) { ExpectFreshStateThenSpoilIt(); }

}  // namespace
