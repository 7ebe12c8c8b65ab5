// Internal to the platform layer: what a backend supplies. Game code never includes this.
#pragma once

#include <cstdint>

namespace plat::detail {

struct BackendOps {
    const char* name;
    bool (*open)();   // make the display ready (window or nothing); false when impossible
    void (*close)();  // undo open
    // Shows the visible page through the palette (768 6-bit values); the cursor is drawn on top
    // only in the presented frame when cursor_visible. Null: frames are never shown.
    void (*present)(const uint8_t* page, const uint8_t* dac, bool cursor_visible, int mouse_x, int mouse_y);
    // Processes pending events and reports the mouse as a poll sees it.
    void (*poll_mouse)(int* x, int* y, int* buttons);
    int (*read_key)();           // 0 or the next key code
    uint64_t (*now_us)();        // monotonic microseconds
    void (*sleep_us)(uint64_t);  // waits (headless: advances the virtual clock)
    void (*warp_mouse)(int x, int y);
    bool virtual_clock;
};

// The headless backend is always there; the SDL one only when registered.
const BackendOps& HeadlessOps();
// The headless backend as a process starts with it: no script read, the clock at 0, the mouse in
// the middle, the watchdog's limit not read yet.
void ResetHeadless();
void SetSdlOps(const BackendOps* ops);
const BackendOps& Ops();  // the backend in use (after Startup)

// Visible page state shared with the backends.
const uint8_t* ScreenPixels();
const uint8_t* DacTable();
bool ScreenDirty();
void ClearScreenDirty();
void NotifyInputWait();  // a poll or key read: lets the backend present and the watchdog count
void NotifyProgress();   // a delay or a visible change: resets the headless watchdog
void RequestClose();     // the window was closed

}  // namespace plat::detail
