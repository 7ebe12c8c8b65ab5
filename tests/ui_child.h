// Runs a piece of a screen test in a child process on the headless backend with its own input
// script, the test font and a palette of distinct colours (so that shots show every pixel).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/video.h"
#include "tests/headless_child.h"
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

// The child's exit status (see headless::RunInChild); 3 comes from the backend's watchdog. setup
// runs after the screen layer is ready and before body.
template <class Setup, class F>
headless::ChildStatus RunUiChild(const std::string& script, Setup setup, F body) {
    setenv("QUORVANE_WATCHDOG_MS", "20000", 1);
    return headless::RunInChild(script, [&] {
        plat::SetVideoMode();
        ScreenLayer layer;
        std::memset(Page2, 0, 640 * 480);
        SetDistinctPalette();
        setup();
        return body();
    });
}

template <class F>
headless::ChildStatus RunUiChild(const std::string& script, F body) {
    return RunUiChild(script, [] {}, body);
}

}  // namespace uitest
