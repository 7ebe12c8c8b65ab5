/*
 * Presses the movement buttons and the round button on a running game screen and checks the global
 * state that the presses leave behind. Each test body runs inside InGame, sets up the board
 * through the globals, then calls the dispatcher directly or lets WaitForChoice consume scripted
 * clicks. A body returns a different number at each failing check and 0 at its end, so the value
 * reported by EXPECT_EQ tells which check stopped it. Later checks build on the state left by
 * earlier ones, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/shell/dispatch.h"
#include "core/state/primitives.h"
#include "phases/movement.h"
#include "phases/phase_state.h"
#include "tests/game_screen_fixture.h"
#include "ui/button_codes.h"
#include "ui/highlights.h"

namespace {

using shelltest::InGame;

// The movement screen's buttons added to the game screen.
void AddMovementButtons() {
    ButtonSet s{};
    AppendButton(s, MakeButton(170, 430, 60, 19, "TOKENS", ButtonMoveTokens, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(235, 430, 60, 19, "SHIPS", ButtonMoveShips, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(300, 430, 60, 19, "UNDO", ButtonUndoMove, StyleFramed, FontNormal));
    // The ids from ButtonCountFirst to ButtonCountLast must run without gaps, since the id gives
    // the position: the third button sits at 170 + 20 * 2 = 210.
    for (int id = ButtonCountFirst; id <= ButtonCountLast; ++id)
        AppendButton(s, MakeButton(170 + 20 * (id - ButtonCountFirst), 405, 18, 19, "", id, StyleFramed, FontNormal));
    AddGameScreenButtons(s);
}

// The button must already be on the screen, because the result of the lookup is dereferenced
// unchecked.
int Pressed(int id) { return FindButton(GameScreenButtons, id)->pressed; }

TEST(MovementButtons, ModesAndCountsChangeOnlyWhenNotPressedAlready) {
    EXPECT_EQ(InGame("", [] {
                  AddMovementButtons();
                  if (DispatchButton(ButtonMoveTokens) != ChoiceTokenMovement || MoveMode != 1 ||
                      !Pressed(ButtonMoveTokens) || Pressed(ButtonMoveShips))
                      return 1;
                  if (DispatchButton(ButtonMoveTokens) != ChoiceNone) return 2;  // already in token mode
                  // The first count button stands for 1, so the one two ids later must set
                  // MoveCountChoice to 3.
                  constexpr int three = ButtonCountFirst + 2;
                  if (DispatchButton(three) != ChoiceNone || MoveCountChoice != 3) return 3;
                  for (int id = ButtonCountFirst; id <= ButtonCountLast; ++id)
                      if (Pressed(id) != (id == three)) return 4;
                  // Changed without touching the button, so that a second press which was wrongly
                  // acted on would show by setting 3 again.
                  MoveCountChoice = 1;
                  if (DispatchButton(three) != ChoiceNone || MoveCountChoice != 1) return 5;  // already pressed
                  if (DispatchButton(ButtonMoveShips) != ChoiceShipMovement || MoveMode != 2 ||
                      Pressed(ButtonMoveTokens) || !Pressed(ButtonMoveShips))
                      return 6;
                  // Ship mode has no use for a token count: the pressed count button is released
                  // and the whole row disabled.
                  for (int id = ButtonCountFirst; id <= ButtonCountLast; ++id)
                      if (Pressed(id) || GetButtonEnabled(GameScreenButtons, id)) return 7;
                  return DispatchButton(ButtonMoveShips) == ChoiceNone ? 0 : 8;
              }),
              0);
}

TEST(MovementButtons, UndoTakesTheTokensBackAndDropsTheRecordedMove) {
    EXPECT_EQ(InGame("", [] {
                  AddMovementButtons();
                  Options.flags |= kOptPbem;
                  // Two tokens went from 20 (where they were unmoved) to 21.
                  AddTokens(21, 1, 2);
                  // Tokens that have arrived have no movement left; the undo must give it back at
                  // 20.
                  TerrAt(21).unmoved[0] = 0;
                  UndoMove = {20, 21, 1, 1, 2};
                  HopCount = 1;
                  MoveCountCurrent = 3;
                  // The list and MoveCountCurrent both start at three, and the undo must bring
                  // both down to two.
                  MoveLists[kMoveNations - 1].assign(3, MoveRecord{});
                  if (DispatchButton(ButtonUndoMove) != ChoiceMoveUndone) return 1;
                  if (TerrAt(21).NumTok[0] != 0 || TerrAt(20).NumTok[0] != 2 || TerrAt(20).unmoved[0] != 2) return 2;
                  if (HopCount != 0 || MoveSelectState != 1) return 3;
                  if (TerrTokenColour[20] != 14 || TerrTokenColour[21] != 5) return 4;
                  // A move can be taken back once, so the button goes off with it.
                  if (GetButtonEnabled(GameScreenButtons, ButtonUndoMove)) return 5;
                  if (MoveCountCurrent != 2 || MoveLists[kMoveNations - 1].size() != 2) return 6;
                  return 0;
              }),
              0);
}

TEST(PostMovementView, ShowsTheSnapshotAndGivesTheLiveBoardBack) {
    // The round button, the right map edge (enabled during the view), SYSTEM (off), the round
    // button again.
    const std::string script = "click 556 360\nclick 635 100\nclick 20 345\nclick 556 360\n";
    EXPECT_EQ(InGame(script, [] {
                  if (DispatchButton(ButtonRound) != ChoiceNone) return 1;  // nothing before a movement phase
                  AddTokens(30, 2, 4);
                  std::memcpy(PostMoveTerr, Terr, sizeof Terr);
                  std::memcpy(PostMoveCityBuilt, CityBuilt, sizeof CityBuilt);
                  std::memcpy(PostMoveNations, Nations, sizeof PostMoveNations);
                  // Makes the live board differ from the snapshot; otherwise a view that never put
                  // the live board back would still pass.
                  AddTokens(31, 2, 1);
                  TerrAt(30).unmoved[1] = 3;
                  TerrRecord live[kTerrRecords];
                  std::memcpy(live, Terr, sizeof Terr);
                  PlaybackReady = 1;
                  PlaybackRound = 2;
                  // Differs from PlaybackRound, so the label check below proves that the button
                  // shows the live round again.
                  Round = 3;
                  const int x = MapScrollX;
                  if (WaitForChoice(GameScreenButtons, 0) != ChoiceNone) return 2;
                  if (std::memcmp(live, Terr, sizeof Terr) != 0) return 3;
                  // The one click on the map edge scrolls by one column, and that scroll outlasts
                  // the view although the board is restored.
                  if (PostMoveViewShown != 0 || MapScrollX != x + 1) return 4;
                  if (std::string(FindButton(GameScreenButtons, ButtonRound)->label) != "3") return 5;
                  // SYSTEM was off during the view, so leaving it must enable the buttons again.
                  for (int i = 0; i < GameScreenButtons.count; ++i)
                      if (!GameScreenButtons.buttons[i].enabled) return 6;
                  return 0;
              }),
              0);
}

}  // namespace
