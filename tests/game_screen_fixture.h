// A game screen for the shell tests: the test font, the pages, a patterned map picture, the
// game-screen buttons with nation tabs and a composed screen, run in a headless child process.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/exit.h"
#include "core/nation.h"
#include "core/phase_names.h"
#include "core/territory.h"
#include "platform/video.h"
#include "tests/headless_child.h"
#include "tests/ui_fixture.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/pages.h"

namespace shelltest {

inline void ComposeGameScreen(int nations, int variant) {
    Options = {};
    NationsInGame = PlayerCount = nations;
    for (int i = 0; i < 8; ++i) TurnOrder[i] = static_cast<int16_t>(i < nations ? i + 1 : 0);
    for (int k = 0; k < kNationRecords; ++k) Nations[k] = {};
    for (int k = 1; k <= 9; ++k) Nations[k].player_kind = k <= nations ? kHuman : kNotInPlay;
    CurrentNation = 1;
    Round = 3;
    Phase = PhaseMovement;
    MapScrollMinX = ScrollMinXByVariant[variant];
    MapScrollMaxX = ScrollMaxXByVariant[variant];
    for (int i = 0; i < kMapPictureWidth * kMapPictureHeight; ++i)
        Map[i] = static_cast<uint8_t>(((i % kMapPictureWidth) / 3 + i / kMapPictureWidth) % 200 + 20);
    for (int i = 0; i < 640 * 480; ++i) Page1[i] = static_cast<uint8_t>(60 + (i / 640) % 7);
    SetupNationTabs(nations);
    LabelNationTabs(GameScreenButtons, GameScreenFirstTab);
    DrawButtonSet(GameScreenButtons);
    DrawNationTabs(GameScreenButtons, GameScreenFirstTab);
    MapScrollX = MapScrollMinX;
    MapScrollY = 0;
    ShowPage1();
    DrawMapView(0, 0);
}

inline std::vector<uint8_t> Screen() {
    const uint8_t* s = plat::BufferPixels(plat::kScreen);
    return std::vector<uint8_t>(s, s + 640 * 480);
}

// The first differing pixel as "(x, y)", or "" when the screen is the same.
inline std::string FirstDifference(const std::vector<uint8_t>& before) {
    const uint8_t* s = plat::BufferPixels(plat::kScreen);
    for (int i = 0; i < 640 * 480; ++i)
        if (s[i] != before[i]) return "(" + std::to_string(i % 640) + ", " + std::to_string(i / 640) + ")";
    return "";
}

// body's status from a child (an ExitProgram inside gives its exit status) with the game screen composed and the input script given.
template <class F>
int InGame(const std::string& script, F body, int nations = 4, int variant = 4) {
    setenv("QUORVANE_WATCHDOG_MS", "20000", 1);
    return headless::RunInChild(script, [&] {
        plat::SetVideoMode();
        uitest::ScreenLayer layer;
        ComposeGameScreen(nations, variant);
        try {
            return body();
        } catch (const ProgramExit& e) {  // the program's end, as the process would see it
            return e.status;
        } catch (...) {
            return 97;
        }
    });
}

}  // namespace shelltest
