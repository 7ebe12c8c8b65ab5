// Platform start-up, the backend in use, time, waiting and input plumbing.
#include "platform/system.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/catalog.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/video.h"

namespace plat {
namespace {

// Directs time, input and frame output to one backend, which Startup picks and the rest reaches
// through Active. The shared state g holds that choice together with the mouse, the cursor and the
// clock origin. Polling the mouse or keys and waiting in Delay also give MaybePresent a chance to
// show the page, so a loop that does either keeps the window current without a separate flip. The
// SDL backend has to be registered before Startup to be chosen.
const detail::BackendOps* g_sdl_ops = nullptr;  // registered by the program, kept across resets

// The platform's own state (the backend in use, the mouse and cursor, the clock origin and the
// close handler), as a process starts with it.
struct State {
    const detail::BackendOps* ops = nullptr;
    bool started = false;
    void (*close_handler)() = nullptr;
    bool mouse_ready = false;
    bool cursor_visible = false;
    int mouse_x = 0, mouse_y = 0;
    // The backend's clock reading at Startup; NowUs subtracts it, so platform time counts from
    // there.
    uint64_t start_us = 0;
    uint64_t last_present_us = 0;
};
State g;
constexpr uint64_t kFrameInterval = 16000;  // about 60 frames a second

// Before Startup and after Shutdown the headless backend answers, so callers need no null check.
const detail::BackendOps& Active() { return g.ops ? *g.ops : detail::HeadlessOps(); }

uint64_t NowUs() { return Active().now_us() - g.start_us; }

// Shows a frame when the page changed or the cursor may have moved, at most once per interval.
void MaybePresent(bool force) {
    const detail::BackendOps& ops = Active();
    // A backend may have no present function, and before a video mode is set there is no page to
    // show.
    if (!ops.present || !VideoModeSet()) return;
    const uint64_t now = NowUs();
    // With a frame shown at 100000, an unforced call at 110000 does nothing and one at 116000
    // presents. A forced present restarts the interval too.
    if (!force && now - g.last_present_us < kFrameInterval) return;
    g.last_present_us = now;
    ops.present(detail::ScreenPixels(), detail::DacTable(), g.cursor_visible && g.mouse_ready, g.mouse_x,
                g.mouse_y);
    detail::ClearScreenDirty();
}

}  // namespace

namespace detail {

void SetSdlOps(const BackendOps* ops) { g_sdl_ops = ops; }
const BackendOps& Ops() { return Active(); }

void NotifyInputWait() { MaybePresent(false); }

// A handler that returns lets the program carry on, so it can ask the player or set a flag.
// Without one the process ends here, inside whichever call was handling events.
void RequestClose() {
    if (g.close_handler) {
        g.close_handler();
        return;
    }
    std::exit(0);
}

}  // namespace detail

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

bool Startup() {
    if (g.started) return true;
    const std::string video = Env("QUORVANE_VIDEO");
    // Any value other than "headless" selects the SDL backend, provided it is registered.
    if (video == "headless" || !g_sdl_ops)
        g.ops = &detail::HeadlessOps();
    else
        g.ops = g_sdl_ops;
    if (!g.ops->open()) {
        // Puts Active back on the headless backend; started is still false, so Startup can be
        // tried again.
        g.ops = nullptr;
        return false;
    }
    g.start_us = g.ops->now_us();
    g.last_present_us = 0;
    g.started = true;
    return true;
}

void Shutdown() {
    if (!g.started) return;
    // The video mode is restored while the backend is still open and active; closing comes after.
    RestoreVideoMode();
    Active().close();
    g.started = false;
    g.mouse_ready = false;
    g.ops = nullptr;
}

// Shutdown must run before g is overwritten, as it relies on started and ops to close the backend.
// The new State also drops the close handler, so it has to be set again, while g_sdl_ops lies
// outside g and survives.
void ResetPlatform() {
    AudioShutdown();
    Shutdown();
    g = State{};
    ResetBuffers();
    SetTarget(kScreen);
    ResetClip();
    SetColor(0);
    MoveTo(0, 0);
    const uint8_t black[768] = {};
    SetDac(black);
    Erase();
    ReleaseAllFonts();
    SetCharSpacing(0);
    CatalogCloseAll();
    detail::ResetHeadless();
}

bool Headless() { return Active().virtual_clock; }
const char* BackendName() { return Active().name; }
void SetCloseHandler(void (*handler)()) { g.close_handler = handler; }

// A forced value that does not start with a number counts as 0 bytes, the same answer as when the
// system cannot tell.
int64_t FreeMemoryBytes() {
    const std::string forced = Env("QUORVANE_FREE_MEMORY");
    if (!forced.empty()) return std::strtoll(forced.c_str(), nullptr, 10);
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || size <= 0) return 0;
    // Widened before multiplying, so the product is computed in 64 bits even where long has 32.
    return static_cast<int64_t>(pages) * size;
}

bool WriteScreenPng(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    std::vector<uint8_t> rgb(kScreenWidth * kScreenHeight * 3);
    const uint8_t* page = detail::ScreenPixels();
    const uint8_t* dac = detail::DacTable();
    // Each page byte is a palette index: index 5 takes its red, green and blue from dac[15] to
    // dac[17].
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = ExpandDac(dac[page[i] * 3 + c]);
    // These rows point into rgb, which must keep its storage until the image is written.
    std::vector<png_bytep> rows(kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y) rows[y] = rgb.data() + y * kScreenWidth * 3;
    // libpng reports errors by jumping back to this point. Both vectors are built before it, so
    // the jump skips no destructor and they are freed on return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a full disk may be noticed only here.
    return std::fclose(f) == 0;
}

// --- clock ------------------------------------------------------------------------------------

uint32_t Millis() { return static_cast<uint32_t>(NowUs() / 1000); }
uint32_t Hundredths() { return static_cast<uint32_t>(NowUs() / 10000); }

// Part ticks are dropped: 25 ms waits for 2 ticks, and anything under 10 ms returns at once. The
// first tick may already be partly over, so 20 ms can last little more than 10.
void Delay(uint32_t ms) {
    // Waits until the hundredth-second clock has advanced by ms / 10 ticks.
    const uint32_t ticks = ms / 10;
    detail::NotifyProgress();
    if (ticks == 0) return;
    const uint32_t start = Hundredths();
    const detail::BackendOps& ops = Active();
    // The unsigned difference stays right when the counter wraps past its 32-bit limit.
    while (Hundredths() - start < ticks) {
        // For a 50 ms wait with 2 of 5 ticks gone this is 30000 microseconds. A virtual clock is
        // advanced by all of it in one step, while a real one sleeps 5000 at most, so events and
        // frames are still served.
        const uint64_t left_us = (static_cast<uint64_t>(ticks) - (Hundredths() - start)) * 10000;
        // The window backend handles its events while it sleeps; clicks stay queued for the next poll.
        ops.sleep_us(ops.virtual_clock ? left_us : (left_us < 5000 ? left_us : 5000));
        MaybePresent(false);
    }
    detail::NotifyProgress();
}

TimeOfDay Now() {
    const std::string pinned = Env("QUORVANE_SEED");
    if (!pinned.empty()) {
        TimeOfDay t{0, 0, 0, 0};
        // Two fields are enough, the rest staying 0: "12:30" pins the time to 12:30:00.00. A plain
        // number matches one field and goes on to the lines below.
        if (std::sscanf(pinned.c_str(), "%d:%d:%d:%d", &t.hour, &t.minute, &t.second, &t.hundredth) >= 2)
            return t;
        // A plain number counts hundredths of a second from midnight: 4500000 / 360000 gives hour
        // 12, and 4500000 / 6000 = 750, modulo 60, gives minute 30.
        const long v = std::strtol(pinned.c_str(), nullptr, 10);
        return {static_cast<int>(v / 360000 % 24), static_cast<int>(v / 6000 % 60), static_cast<int>(v / 100 % 60),
                static_cast<int>(v % 100)};
    }
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ts.tv_nsec / 10000000)};
}

// --- input ------------------------------------------------------------------------------------

int MouseInit() {
    // Any non-empty value, even "0", turns the mouse off.
    if (!Env("QUORVANE_NO_MOUSE").empty()) return -1;
    g.mouse_ready = true;
    return 0;
}

void MouseRemove() { g.mouse_ready = false; }
bool MousePresent() { return g.mouse_ready; }

void MouseState(int* x, int* y, int* buttons) {
    // The poll starts from the last known position, so a backend that leaves these untouched
    // reports no movement.
    int mx = g.mouse_x, my = g.mouse_y, mb = 0;
    Active().poll_mouse(&mx, &my, &mb);
    const bool moved = mx != g.mouse_x || my != g.mouse_y;
    // Stored before presenting, because MaybePresent draws the cursor from g.
    g.mouse_x = mx;
    g.mouse_y = my;
    if (moved && g.cursor_visible) MaybePresent(true);  // the cursor follows at once
    if (x) *x = mx;
    if (y) *y = my;
    // Without MouseInit the buttons read as 0, though the position is still tracked.
    if (buttons) *buttons = g.mouse_ready ? mb : 0;
    detail::NotifyInputWait();
}

void MouseCursor(bool visible) {
    if (g.cursor_visible != visible) {
        g.cursor_visible = visible;
        MaybePresent(true);
    }
}

bool MouseCursorVisible() { return g.cursor_visible; }

void MouseMoveTo(int x, int y) {
    g.mouse_x = x;
    g.mouse_y = y;
    // Warping is optional for a backend; the position stored above is what later polls start from
    // either way.
    if (Active().warp_mouse) Active().warp_mouse(x, y);
}

int KeyRead() {
    const int k = Active().read_key();
    detail::NotifyInputWait();
    return k;
}

// Reads from the backend directly instead of through KeyRead, so emptying a long queue does not go
// through MaybePresent for each key.
void KeyFlush() {
    while (Active().read_key() != 0) {
    }
}

}  // namespace plat
