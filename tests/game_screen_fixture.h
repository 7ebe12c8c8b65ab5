// Runs a game screen in a headless child process with the test font and an input script.
#pragma once

#include <cstdlib>
#include <string>

#include "core/state/exit.h"
#include "tests/game_screen.h"
#include "tests/headless_child.h"
#include "tests/ui_fixture.h"

namespace shelltest {

// body's status from a child with the game screen composed and the input script given; an
// ExitProgram inside gives its exit status, as the process would see it (see headless::RunInChild).
template <class F>
headless::ChildStatus InGame(const std::string& script, F body, int nations = 4, int variant = 4) {
    setenv("QUORVANE_WATCHDOG_MS", "20000", 1);
    return headless::RunInChild(script, [&] {
        plat::SetVideoMode();
        uitest::ScreenLayer layer;
        ComposeGameScreen(nations, variant);
        return body();
    });
}

}  // namespace shelltest
