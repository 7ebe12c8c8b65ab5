/*
 * Drives the message boxes of the user interface with scripted mouse clicks and checks the answer,
 * the width and what is left on the screen. The standard boxes are shown in a child process with a
 * headless screen; the body run there returns 0 for success and another number for each failed
 * check, and the parent compares the result with 0. The screen is filled with a pattern
 * beforehand, so a box that does not put back what it covered is found.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/state/cmdline.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/system.h"
#include "tests/headless_child.h"
#include "tests/ui_fixture.h"
#include "ui/button_codes.h"
#include "ui/messages.h"
#include "ui/mouse.h"

namespace {

// body's result from a child on the headless backend with the test font and the script given.
template <class F>
headless::ChildStatus InChild(const std::string& script, F body) {
    setenv("QUORVANE_WATCHDOG_MS", "20000", 1);
    return headless::RunInChild(script, [&] {
        plat::SetVideoMode();
        uitest::ScreenLayer layer;
        return body();
    });
}

std::vector<uint8_t> PaintScreen() {
    uint8_t* s = plat::BufferPixels(plat::kScreen);
    // 251 does not divide 640, so each row starts 138 values further on than the one above and a
    // shifted restore is noticed as well.
    for (int i = 0; i < 640 * 480; ++i) s[i] = static_cast<uint8_t>(i % 251);
    plat::MarkScreenDirty();
    return std::vector<uint8_t>(s, s + 640 * 480);
}

bool ScreenIs(const std::vector<uint8_t>& before) {
    return std::memcmp(plat::BufferPixels(plat::kScreen), before.data(), before.size()) == 0;
}

TEST(StandardBoxes, YesAnswersAndTheScreenComesBack) {
    // "Is this right?" is 70 pixels wide: a 180 x 75 box at (230, 202); NO at y 228, YES at y 248.
    EXPECT_EQ(InChild("click 300 255\n", [] {
                  const std::vector<uint8_t> before = PaintScreen();
                  const int answer = AskYesNo("Is this right?");
                  if (answer != ChoiceYes) return 1;
                  return ScreenIs(before) ? 0 : 2;
              }),
              0);
    EXPECT_EQ(InChild("click 10 10\nclick 300 235\n", [] {  // a click beside the box is ignored
                  PaintScreen();
                  return AskYesNo("Is this right?") == ChoiceNo ? 0 : 1;
              }),
              0);
}

TEST(StandardBoxes, ContinueGoesOnByItselfInTheDemo) {
    EXPECT_EQ(InChild("", [] {
                  DemoPlayers = 8;
                  const std::vector<uint8_t> before = PaintScreen();
                  const uint32_t t0 = plat::Millis();
                  ShowMessageContinue("The demo goes on.");
                  // No click is scripted, so the box has to close by itself, but not before it has
                  // stood for a second.
                  if (plat::Millis() - t0 < 1000) return 1;
                  return ScreenIs(before) ? 0 : 2;
              }),
              0);
}

TEST(StandardBoxes, BoxWidthRules) {
    uitest::ScreenLayer layer;  // 5-pixel characters
    // The width is that of the text plus 10, but at least 180: 35 characters make 175 + 10 = 185.
    // This holds up to 72 characters, 360 pixels; the longer texts here get a fixed 350.
    struct Case {
        int chars, width;
    } cases[] = {{3, 180}, {34, 180}, {35, 185}, {69, 355}, {71, 365}, {72, 370}, {73, 350}, {100, 350}};
    for (const Case& c : cases) EXPECT_EQ(StandardBoxWidth(std::string(c.chars, 'x').c_str()), c.width) << c.chars;
}

}  // namespace

#include "tests/game_screen_fixture.h"

namespace {

TEST(EventMessage, ContinueTakesOutItsOwnButtonNotTheScreens) {
    // The screen has a ButtonDone of its own at (500, 400); the message's CONTINUE sits at (265, 428).
    EXPECT_EQ(shelltest::InGame("click 300 435\n", [] {
                  Button own = MakeButton(500, 400, 60, 19, "MINE", ButtonDone, StyleFramed, FontNormal);
                  AppendButton(GameScreenButtons, own);
                  const int count = GameScreenButtons.count;
                  ShowEventMessage(WaitContinue, 1, FocusNone, "A message.", MediaNone);
                  // Both buttons carry the id ButtonDone, so a removal by id could take the
                  // screen's own. An unchanged count alone would not show which one went, hence
                  // the look at the last button.
                  if (GameScreenButtons.count != count) return 1;
                  const Button& last = GameScreenButtons.buttons[count - 1];
                  return last.id == ButtonDone && last.x == 500 && std::string(last.label) == "MINE" ? 0 : 2;
              }),
              0);
}

}  // namespace
