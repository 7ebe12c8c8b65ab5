// The SDL2 window backend: opening and closing the window, the real-time clock, the ops table.
#include "platform/sdl_backend.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/sdl/sdl_window.h"
#include "platform/video.h"

namespace plat::sdl {
namespace {

Window the_window;
uint64_t clock_start = 0;

// The largest whole factor at which the page fits the desktop's usable area; at least 1.
int ChooseScale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return std::max(1, std::min(usable.w / kScreenWidth, usable.h / kScreenHeight));
}

void Close() {
    Window& w = the_window;
    if (w.texture) SDL_DestroyTexture(w.texture);
    if (w.renderer) SDL_DestroyRenderer(w.renderer);
    if (w.window) SDL_DestroyWindow(w.window);
    if (w.window || SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    w = Window{};
    ResetInput();
}

bool Open() {
    Close();
    Window& w = the_window;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    w.scale = ChooseScale();
    w.window = SDL_CreateWindow("Quorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * w.scale,
                                kScreenHeight * w.scale, 0);
    if (w.window) w.renderer = SDL_CreateRenderer(w.window, -1, 0);
    if (w.renderer && SDL_RenderSetLogicalSize(w.renderer, kScreenWidth, kScreenHeight) == 0 &&
        SDL_RenderSetIntegerScale(w.renderer, SDL_TRUE) == 0) {
        w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                      kScreenHeight);
    }
    if (!w.texture) {
        Close();
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    RedrawFrame();
    return true;
}

void PollMouseOp(int* x, int* y, int* buttons) { PollMouse(x, y, buttons); }

int ReadKeyOp() { return ReadKey(); }

uint64_t NowUs() {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t ticks = SDL_GetPerformanceCounter() - clock_start;
    return ticks / freq * 1000000u + ticks % freq * 1000000u / freq;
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
        SDL_Delay(static_cast<uint32_t>(std::min<uint64_t>(left_ms, 5)));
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
    if (sdl::clock_start == 0) sdl::clock_start = SDL_GetPerformanceCounter();
    detail::SetSdlOps(&sdl::kOps);
    RegisterSdlAudio();
}

}  // namespace plat
