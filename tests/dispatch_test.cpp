// The button tables and the dispatcher: no id both acts and answers, every screen's buttons give
// codes its loop handles, and the dispatcher's actions on the game screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/shell/dispatch.h"
#include "core/shell/settings.h"
#include "core/shell/system_menu.h"
#include "core/state/exit.h"
#include "tests/game_screen_fixture.h"
#include "tests/headless_child.h"
#include "trade/offer_compose.h"
#include "ui/button_codes.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/mouse.h"

namespace {

using shelltest::InGame;

// A screen's button ids and the result codes its loop acts on.
struct ScreenButtons {
    const char* screen;
    std::vector<int> ids;
    std::vector<int> handled;
};

std::vector<int> IdsOf(const ButtonSet& set) {
    std::vector<int> ids;
    for (int i = 0; i < set.count; ++i) ids.push_back(set.buttons[i].id);
    return ids;
}

// The codes and count more codes from first downwards (the rows of a list, the tabs).
std::vector<int> Rows(std::vector<int> codes, int first, int count) {
    for (int i = 0; i < count; ++i) codes.push_back(first - i);
    return codes;
}

// The compose screens: their buttons, the hand row, the picker and the slot groups given.
std::vector<int> ComposeCodes(std::vector<int> groups) {
    std::vector<int> codes = {ChoiceDone, ChoiceClearSection, ChoiceClearAll, ChoiceHandRow, ChoicePicker};
    for (int g : groups) codes.push_back(kGroupCodeFirst - g);
    return codes;
}

// The screens that wait for their buttons through the dispatcher, the game screen with the tabs
// SetupNationTabs makes for eight nations.
std::vector<ScreenButtons> DispatchedScreens() {
    SetupNationTabs(8);
    std::vector<int> slots, slot_answers;
    for (int id = ButtonSaveSlotFirst; id <= ButtonSaveSlotLast; ++id) {
        slots.push_back(id);
        slot_answers.push_back(id - ButtonSaveSlotFirst);  // the dialog takes the slot number
    }
    slots.push_back(ButtonCancel);
    slot_answers.push_back(ChoiceCancel);
    return {
        {"game screen", IdsOf(GameScreenButtons), {ChoiceDone}},  // the CONTINUE that messages add
        // The phase screens' own buttons come with their modules; the others have their nation
        // tabs so far. The trading screens answer their rows and groups; the goods screens answer ACQUIRE GOODS, BUY GOODS, a stack row and
        // FINISHED, and a discard row and FINISHED (codes of their own modules).
        {"advances screen", IdsOf(AdvanceScreenButtons),
         {ChoiceDone, ChoiceRestart, ChoiceAcquireAdvance, ChoiceTreasuryLess, ChoiceTreasuryMore, ChoicePurchaseRow,
          ChoiceMiningPrev, ChoiceMiningNext, ChoiceHandRow}},
        {"acquire goods", IdsOf(AcquireGoodsButtons), {ChoiceDone, -50, -51, -52}},
        {"excess goods", IdsOf(ExcessGoodsButtons), {ChoiceDone, -53}},
        {"declare offers", IdsOf(DeclareOffersButtons),
         ComposeCodes({GroupTrulyStated, GroupBluff, GroupWanted, GroupOwnReplacement})},
        {"counter offers", IdsOf(CounterOffersButtons),
         Rows({ChoiceDone, ChoicePrevPage, ChoiceNextPage}, ChoiceRespondFirst, 5)},
        {"respond to offer", IdsOf(RespondOfferButtons),
         ComposeCodes({GroupTrulyStated, GroupBluff, GroupCounterReplacement})},
        {"accept trades", IdsOf(AcceptTradesButtons),
         Rows(Rows(Rows({ChoiceDone, ChoicePrevPage, ChoiceNextPage}, ChoiceAcceptFirst, 3), ChoiceAcceptTabFirst, 8),
              ChoiceRankFirst, 21)},
        {"system menu", IdsOf(SystemMenuButtons), {ChoiceDone}},
        {"toggles", IdsOf(TogglesButtons), TogglesCodes()},
        {"audio/visuals", IdsOf(AudioVisualsButtons), AudioVisualsCodes()},
        {"yes/no box", IdsOf(YesNoButtons), {ChoiceYes, ChoiceNo}},
        {"message CONTINUE", IdsOf(ContinueButton), {ChoiceDone}},
        {"message box CONTINUE", IdsOf(ContinueBoxButton), {ChoiceDone}},
        {"save and restore slots", slots, slot_answers},
    };
}

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

TEST(ButtonTables, GlobalActionsHaveNoResultCode) {
    for (int id = ButtonIdFirst - 10; id <= ButtonIdLast + 10; ++id) {
        if (!IsGlobalActionId(id)) continue;
        EXPECT_TRUE(id >= ButtonIdFirst && id <= ButtonIdLast) << "id " << id;
        EXPECT_EQ(ButtonResultCode(id), ChoiceNone) << "id " << id;
    }
}

TEST(ButtonTables, NoResultCodeIsOneOfTheDispatchersOwn) {
    // The movement and advance screens tell the dispatcher's answers from their buttons' codes.
    for (int id = ButtonIdFirst; id <= ButtonIdLast; ++id)
        for (int own : {ChoiceShipMovement, ChoiceTokenMovement, ChoiceMoveUndone, ChoiceAdvance})
            EXPECT_NE(ButtonResultCode(id), own) << "id " << id;
}

TEST(ButtonTables, EveryScreenHandlesTheCodesOfItsButtons) {
    headless::InChild("", [] {  // the tabs are set up in the child, away from the other tests
        for (const ScreenButtons& s : DispatchedScreens()) {
            EXPECT_FALSE(s.ids.empty()) << s.screen;
            std::vector<std::pair<int, int>> answers;  // id, code
            for (int id : s.ids) {
                if (IsGlobalActionId(id)) continue;
                const int code = ButtonResultCode(id);
                EXPECT_TRUE(Contains(s.handled, code)) << s.screen << ": id " << id << " gives " << code;
                for (const auto& [other, other_code] : answers)
                    EXPECT_TRUE(other == id || other_code != code)
                        << s.screen << ": ids " << other << " and " << id << " both give " << code;
                answers.emplace_back(id, code);
            }
        }
        return testing::Test::HasFailure() ? 1 : 0;
    });
}

// Every test starts from the reset program; the templates the trade screens fill at program start
// must come through it, or their screens have nothing but nation tabs to click.
TEST(ButtonTables, TheGoodsScreensHaveTheirFinishedButtonAfterTheReset) {
    headless::InChild("", [] {
        SetupNationTabs(4);
        EXPECT_TRUE(Contains(IdsOf(AcquireGoodsButtons), ButtonDone));
        EXPECT_TRUE(Contains(IdsOf(ExcessGoodsButtons), ButtonDone));
        return testing::Test::HasFailure() ? 1 : 0;
    });
}

TEST(Dispatcher, PassesTheCodeOfEveryIdWithoutAnActionOfItsOwn) {
    for (int id = ButtonIdFirst - 10; id <= ButtonIdLast + 10; ++id) {
        if (IsGlobalActionId(id)) continue;
        EXPECT_EQ(DispatchButton(id), ButtonResultCode(id)) << "id " << id;
    }
    for (int id : {-5, 0, 1, 2, 264, 300, 1000}) EXPECT_EQ(DispatchButton(id), ChoiceNone) << "id " << id;
}

TEST(Dispatcher, AdvanceButtonsNameTheirAdvance) {
    for (int id = ButtonAdvanceFirst; id <= ButtonAdvanceLast; ++id) {
        EXPECT_EQ(DispatchButton(id), ChoiceAdvance);
        EXPECT_EQ(ClickedAdvance, id - ButtonAdvanceFirst);
    }
}

TEST(Dispatcher, MovementButtonsAbsentFromTheScreenDoNothing) {
    // Outside the movement screen the movement buttons are not in the game-screen set.
    GameScreenButtons.count = 0;
    for (int id : {ButtonMoveTokens, ButtonMoveShips, ButtonCountFirst, ButtonCountLast})
        EXPECT_EQ(DispatchButton(id), ChoiceNone) << "id " << id;
}

TEST(Dispatcher, MapEdgesScrollByOneColumnAndStopAtTheVariantLimit) {
    // Variant 0 scrolls over columns 5..8. Right edge twice from 7, then the left edge four times.
    const std::string script = "click 635 100\nclick 635 100\nclick 3 100\nclick 3 100\nclick 3 100\nclick 3 100\n";
    EXPECT_EQ(InGame(script, [] {
                  MapScrollX = 7;
                  DrawMapView(0, 0);
                  const int expected[] = {8, 8, 7, 6, 5, 5};
                  for (int i = 0; i < 6; ++i) {
                      if (WaitForChoice(GameScreenButtons, 0) != ChoiceNone) return 10 + i;
                      if (MapScrollX != expected[i] || MapScrollY != 0) return 20 + i;
                  }
                  // The window shows the map picture from column 5 on.
                  const uint8_t* s = plat::BufferPixels(plat::kScreen);
                  for (int y = 0; y < kMapWindowH; y += 37)
                      for (int x = 0; x < kMapWindowW; x += 41)
                          if (s[(kMapWindowY + y) * 640 + kMapWindowX + x] != Map[y * kMapPictureWidth + 5 * 78 + x]) return 30;
                  return 0;
              }, 4, 0),
              0);
}

TEST(Dispatcher, MiniMapClickCentresTheViewThere) {
    // (551, 389): column 70 / 7 - 3 = 7, row 2 x 21 / 7 - 4 = 2; (482, 368) clamps to 5, 0;
    // (634, 418) to the variant's last column and the last row.
    const std::string script = "click 551 389\nclick 482 368\nclick 634 418\n";
    EXPECT_EQ(InGame(script, [] {
                  const int expected[3][2] = {{7, 2}, {5, 0}, {14, 7}};
                  for (int i = 0; i < 3; ++i) {
                      if (WaitForChoice(GameScreenButtons, 0) != ChoiceNone) return 10 + i;
                      if (MapScrollX != expected[i][0] || MapScrollY != expected[i][1]) return 20 + i;
                  }
                  return 0;
              }),
              0);
}

TEST(Dispatcher, ZoomAndBackRestoresTheScreen) {
    // ZOOM, a nation tab and TOGGLE UNITS inside the overview, then UN-ZOOM.
    const std::string script = "click 500 360\nclick 200 465\nclick 600 360\nclick 500 360\n";
    EXPECT_EQ(InGame(script, [] {
                  MapScrollX = 9;
                  MapScrollY = 3;
                  DrawMapView(0, 0);
                  const std::vector<uint8_t> before = shelltest::Screen();
                  if (WaitForChoice(GameScreenButtons, 0) != ChoiceNone) return 1;
                  if (OverviewMode != 0 || UnitDisplay != 0) return 2;
                  if (std::string(FindButton(GameScreenButtons, ButtonZoom)->label) != "ZOOM") return 3;
                  if (MapScrollX != 9 || MapScrollY != 3) return 4;
                  UnitDisplay = 3;
                  DrawMapView(0, 0);
                  const std::string diff = shelltest::FirstDifference(before);
                  if (!diff.empty()) {
                      std::fprintf(stderr, "screen differs at %s\n", diff.c_str());
                      return 5;
                  }
                  for (int i = 0; i < GameScreenButtons.count; ++i)
                      if (!GameScreenButtons.buttons[i].enabled) return 6;
                  return 0;
              }),
              0);
}

TEST(Dispatcher, QuitToDosEndsWithStatusZero) {
    // SYSTEM, then QUIT TO DOS.
    EXPECT_EQ(InGame("click 20 345\nclick 380 170\n", [] {
                  WaitForChoice(GameScreenButtons, 0);
                  return 7;  // not reached
              }),
              0);
}

}  // namespace
