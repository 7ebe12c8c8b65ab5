// Runs a piece of a screen test in a child process on the headless backend with its own input
// script, the test font and a palette of distinct colours (so that shots show every pixel).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/input.h"
#include "platform/system.h"
#include "platform/video.h"
#include "tests/ui_fixture.h"
#include "ui/pages.h"

namespace uitest {

inline void SetDistinctPalette() {
    uint8_t palette[768];
    for (int i = 0; i < 256; ++i) {
        palette[3 * i] = static_cast<uint8_t>(i & 63);
        palette[3 * i + 1] = static_cast<uint8_t>((i >> 6) * 16 + (i & 7));
        palette[3 * i + 2] = static_cast<uint8_t>((i * 5) & 63);
    }
    plat::SetDac(palette);
}

// The child's exit status: body's result, 90 when the platform does not start, 3 from the
// backend's watchdog, 99 when the child did not exit normally. setup runs after the screen layer
// is ready and before body. The script file goes into the working directory.
template <class Setup, class F>
int RunUiChild(const std::string& script, Setup setup, F body) {
    const std::string path = (std::filesystem::current_path() / "input.script").string();
    std::ofstream(path) << script;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QUORVANE_VIDEO", "headless", 1);
        setenv("QUORVANE_INPUT", path.c_str(), 1);
        setenv("QUORVANE_WATCHDOG_MS", "20000", 1);
        if (!plat::Startup() || plat::MouseInit() != 0) _exit(90);
        plat::SetVideoMode();
        ScreenLayer layer;
        std::memset(Page2, 0, 640 * 480);
        SetDistinctPalette();
        setup();
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::filesystem::remove(path);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

template <class F>
int RunUiChild(const std::string& script, F body) {
    return RunUiChild(script, [] {}, body);
}

}  // namespace uitest
