// The program in a real window: once the title menu is up, a click on QUIT TO DOS ends it, and
// what the window showed at that moment is written as a PNG for comparison with the headless
// reference. The click comes from a second thread, as the window system would deliver it.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "core/shell/hv_qorn.h"
#include "core/state/exit.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/sdl_backend.h"
#include "platform/system.h"
#include "platform/video.h"
#include "tests/screen/window_shot.h"

namespace {

void WriteWindowShot() {
    const std::string path = plat::Env("QUORVANE_WINDOW_SHOT");
    // A frame without the pointer, which the headless page never shows.
    plat::MouseCursor(false);
    plat::MarkScreenDirty();
    plat::Delay(100);
    if (!path.empty()) screenshot::WriteWindowShot(path);
}

}  // namespace

int main() {
    plat::RegisterSdlBackend();
    AddExitHook(WriteWindowShot);  // runs before the program's own hook closes the window
    std::thread clicker([] {
        std::this_thread::sleep_for(std::chrono::seconds(4));
        plat::sdl_testing::PushMotion(220, 405);
        plat::sdl_testing::PushButton(1, true, 220, 405);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        plat::sdl_testing::PushButton(1, false, 220, 405);
    });
    clicker.detach();
    char name[] = "quorvane", nt[] = "/NT", ns[] = "/NS";
    char* argv[] = {name, nt, ns, nullptr};
    return QuorvaneMain(3, argv);
}
