// The SDL2 window backend: opening and closing the window, the real-time clock, the ops table.
#include "platform/sdl_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/sdl/sdl_window.h"
#include "platform/video.h"

namespace plat::sdl {
namespace {

Window the_window;
using Clock = std::chrono::steady_clock;
Clock::time_point clock_start;
bool clock_started = false;

// The largest whole factor at which the page fits the desktop's usable area; at least 1.
int ChooseScale() {
    SDL_Rect usable;
    if (api.GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return std::max(1, std::min(usable.w / kScreenWidth, usable.h / kScreenHeight));
}

void Close() {
    Window& w = the_window;
    if (SdlLoaded()) {  // else nothing of SDL was ever opened
        if (w.texture) api.DestroyTexture(w.texture);
        if (w.renderer) api.DestroyRenderer(w.renderer);
        if (w.window) api.DestroyWindow(w.window);
        if (w.window || api.WasInit(SDL_INIT_VIDEO)) api.QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    w = Window{};
    ResetInput();
}

bool Open() {
    Close();
    std::string error;
    if (!LoadSdl(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    Window& w = the_window;
    if (api.InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    api.SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    w.scale = ChooseScale();
    w.window = api.CreateWindow("Quorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * w.scale,
                                kScreenHeight * w.scale, 0);
    if (w.window) w.renderer = api.CreateRenderer(w.window, -1, 0);
    if (w.renderer && api.RenderSetLogicalSize(w.renderer, kScreenWidth, kScreenHeight) == 0 &&
        api.RenderSetIntegerScale(w.renderer, SDL_TRUE) == 0) {
        w.texture = api.CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                      kScreenHeight);
    }
    if (!w.texture) {
        Close();
        return false;
    }
    api.ShowCursor(SDL_DISABLE);
    api.StartTextInput();
    RedrawFrame();
    return true;
}

void PollMouseOp(int* x, int* y, int* buttons) { PollMouse(x, y, buttons); }

int ReadKeyOp() { return ReadKey(); }

uint64_t NowUs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - clock_start).count());
}

// Sleeps in short slices and keeps handling window events, so the window stays responsive and a
// close request is noticed during long waits.
void SleepUs(uint64_t us) {
    const uint64_t end = NowUs() + us;
    for (;;) {
        ProcessEvents();
        const uint64_t now = NowUs();
        if (now >= end) break;
        const uint64_t left_ms = (end - now + 999) / 1000;
        api.Delay(static_cast<uint32_t>(std::min<uint64_t>(left_ms, 5)));
    }
}

void WarpMouseOp(int x, int y) { WarpMouse(x, y); }

const detail::BackendOps kOps = {
    "sdl", Open, Close, PresentFrame, PollMouseOp, ReadKeyOp, NowUs, SleepUs, WarpMouseOp, false,
};

}  // namespace

Window& TheWindow() { return the_window; }

}  // namespace plat::sdl

namespace plat {

void RegisterSdlBackend() {
    if (!sdl::clock_started) {
        sdl::clock_start = sdl::Clock::now();
        sdl::clock_started = true;
    }
    detail::SetSdlOps(&sdl::kOps);
    RegisterSdlAudio();
}

}  // namespace plat
