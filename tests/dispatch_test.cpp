#include <gtest/gtest.h>

#include "core/shell/dispatch.h"
#include "core/state/exit.h"
#include "tests/game_screen_fixture.h"
#include "ui/mapview.h"
#include "ui/mouse.h"

namespace {

using shelltest::InGame;

// Every id that only answers its screen, with its code: first id, last id, code of the first, step.
struct CodeRange {
    int first, last, code, step;
};
constexpr CodeRange kCodeTable[] = {
    {18, 25, -54, -1},   {41, 41, -121, 0},  {42, 42, -1, 0},     {51, 51, -8, 0},     {52, 52, -5, 0},
    {54, 54, -5, 0},     {53, 53, -6, 0},    {55, 55, -6, 0},     {56, 56, -7, 0},     {57, 57, -9, 0},
    {58, 58, -10, 0},    {59, 59, -11, 0},   {60, 60, -12, 0},    {61, 61, -13, 0},    {62, 62, -14, 0},
    {63, 63, -101, 0},   {64, 64, -102, 0},  {65, 65, -99, 0},    {66, 77, 0, 1},      {78, 78, -15, 0},
    {88, 88, -16, 0},    {105, 111, -123, -1}, {112, 116, -17, -1}, {117, 117, -29, 0}, {118, 118, -28, 0},
    {119, 119, -36, 0},  {120, 120, -30, 0}, {121, 121, -32, 0},  {122, 122, -34, 0},  {123, 123, -31, 0},
    {124, 124, -33, 0},  {125, 125, -35, 0}, {126, 126, -37, 0},  {127, 127, -122, 0}, {128, 132, -38, -1},
    {133, 134, -43, -1}, {135, 137, -47, -1}, {138, 139, -50, -1}, {140, 141, -52, -1}, {166, 171, -63, -1},
    {176, 177, -88, -1}, {178, 185, -80, -1}, {186, 193, -72, -1}, {194, 195, -90, -1}, {201, 201, -94, 0},
    {202, 202, -97, 0},  {203, 203, -98, 0}, {204, 221, -103, -1}, {222, 225, -131, -1}, {227, 232, -135, -1},
    {233, 233, -172, 0}, {234, 234, -149, 0}, {236, 256, -151, -1},
};

constexpr int kUnlisted[] = {17, 26, 84, 85, 89, 95, 100, 104, 172, 173, 174, 175, 235, 258, 260, 261, 262};

TEST(Dispatcher, EveryCodeOfTheTable) {
    for (const CodeRange& r : kCodeTable)
        for (int id = r.first; id <= r.last; ++id)
            EXPECT_EQ(DispatchButton(id), r.code + (id - r.first) * r.step) << "id " << id;
    for (int id : kUnlisted) EXPECT_EQ(DispatchButton(id), ChoiceNone) << "id " << id;
    for (int id : {-5, 0, 1, 2, 264, 300, 1000}) EXPECT_EQ(DispatchButton(id), ChoiceNone) << "id " << id;
}

TEST(Dispatcher, AdvanceButtonsNameTheirAdvance) {
    for (int id = 142; id <= 165; ++id) {
        EXPECT_EQ(DispatchButton(id), -62);
        EXPECT_EQ(ClickedAdvance, id - 142);
    }
}

TEST(Dispatcher, MovementButtonsAbsentFromTheScreenDoNothing) {
    // Outside the movement screen the movement buttons are not in the game-screen set.
    GameScreenButtons.count = 0;
    for (int id : {38, 39, 196, 200}) EXPECT_EQ(DispatchButton(id), ChoiceNone) << "id " << id;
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
                  if (std::string(FindButton(GameScreenButtons, 37)->label) != "ZOOM") return 3;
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
