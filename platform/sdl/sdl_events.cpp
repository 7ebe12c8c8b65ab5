// Window events: mouse position and buttons, the key queue, Alt+Enter and closing the window.
//
// Button changes are queued with the position they happened at and handed out one per poll, so a
// press and release that both arrive between two polls are still seen as down, then up.
#include <algorithm>

#include "platform/backend.h"
#include "platform/sdl/sdl_window.h"
#include "platform/video.h"

namespace plat::sdl {
namespace {

struct ButtonChange {
    int buttons, x, y;
};

constexpr int kMaxChanges = 16;
constexpr int kMaxKeys = 64;

struct Input {
    int x = 0, y = 0;      // latest position in page coordinates
    int buttons = 0;       // latest button bits
    int shown_buttons = 0; // as the last poll reported them
    ButtonChange changes[kMaxChanges];
    int change_head = 0, change_count = 0;
    int keys[kMaxKeys];
    int key_head = 0, key_count = 0;
};

Input input;

int ClampX(int x) { return std::clamp(x, 0, kScreenWidth - 1); }
int ClampY(int y) { return std::clamp(y, 0, kScreenHeight - 1); }

void QueueKey(int code) {
    if (input.key_count == kMaxKeys) return;  // a full queue drops new keys, as a keyboard buffer does
    input.keys[(input.key_head + input.key_count) % kMaxKeys] = code;
    ++input.key_count;
}

void QueueButtons(int buttons, int x, int y) {
    if (input.change_count == kMaxChanges) {
        // Keep the newest state: overwrite the last queued change.
        input.changes[(input.change_head + kMaxChanges - 1) % kMaxChanges] = {buttons, x, y};
        return;
    }
    input.changes[(input.change_head + input.change_count) % kMaxChanges] = {buttons, x, y};
    ++input.change_count;
}

int ButtonBit(uint8_t sdl_button) {
    if (sdl_button == SDL_BUTTON_LEFT) return 1;
    if (sdl_button == SDL_BUTTON_RIGHT) return 2;
    return 0;
}

// Keys that produce no text: Esc, Enter, Backspace, Tab, Ctrl-X. Printable characters come from
// the text events, so a key is never queued twice.
void HandleKeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const uint16_t mod = key.keysym.mod;
    if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
        if (!key.repeat) ToggleFullscreen();
        return;
    }
    switch (sym) {
        case SDLK_ESCAPE: QueueKey(27); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: QueueKey(13); break;
        case SDLK_BACKSPACE: QueueKey(8); break;
        case SDLK_TAB: QueueKey(9); break;
        case SDLK_x:
            if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT)) QueueKey(24);
            break;
        default: break;
    }
}

void HandleText(const char* text) {
    // Only plain ASCII is a key code; the bytes of other characters are skipped whole.
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 32 && c <= 126) QueueKey(c);
    }
}

void HandleWindowEvent(const SDL_WindowEvent& ev) {
    switch (ev.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: RedrawFrame(); break;
        default: break;  // closing the only window also sends SDL_QUIT, which is handled once
    }
}

void HandleEvent(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT: detail::RequestClose(); break;
        case SDL_WINDOWEVENT: HandleWindowEvent(ev.window); break;
        case SDL_KEYDOWN: HandleKeyDown(ev.key); break;
        case SDL_TEXTINPUT: HandleText(ev.text.text); break;
        case SDL_MOUSEMOTION:
            input.x = ClampX(ev.motion.x);
            input.y = ClampY(ev.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int bit = ButtonBit(ev.button.button);
            if (!bit) break;
            input.x = ClampX(ev.button.x);
            input.y = ClampY(ev.button.y);
            if (ev.type == SDL_MOUSEBUTTONDOWN) {
                input.buttons |= bit;
            } else {
                input.buttons &= ~bit;
            }
            QueueButtons(input.buttons, input.x, input.y);
            break;
        }
        default: break;
    }
}

}  // namespace

void ProcessEvents() {
    SDL_Event ev;
    while (api.PollEvent(&ev)) HandleEvent(ev);
}

void ResetInput() { input = Input{}; }

void PollMouse(int* x, int* y, int* buttons) {
    ProcessEvents();
    int px = input.x;
    int py = input.y;
    if (input.change_count > 0) {
        const ButtonChange& change = input.changes[input.change_head];
        input.shown_buttons = change.buttons;
        // While changes wait, the position is where the change happened.
        if (input.change_count > 1) {
            px = change.x;
            py = change.y;
        }
        input.change_head = (input.change_head + 1) % kMaxChanges;
        --input.change_count;
    }
    if (x) *x = px;
    if (y) *y = py;
    if (buttons) *buttons = input.shown_buttons;
}

int ReadKey() {
    ProcessEvents();
    if (input.key_count == 0) return 0;
    const int code = input.keys[input.key_head];
    input.key_head = (input.key_head + 1) % kMaxKeys;
    --input.key_count;
    return code;
}

void WarpMouse(int x, int y) {
    Window& w = TheWindow();
    input.x = ClampX(x);
    input.y = ClampY(y);
    if (!w.window || !w.renderer) return;
    // Window coordinates: the page position times the scale, plus the letterbox offset.
    int wx = 0;
    int wy = 0;
    api.RenderLogicalToWindow(w.renderer, static_cast<float>(input.x), static_cast<float>(input.y), &wx, &wy);
    api.WarpMouseInWindow(w.window, wx, wy);
}

void ToggleFullscreen() {
    Window& w = TheWindow();
    if (!w.window) return;
    const bool want = !w.fullscreen;
    if (api.SetWindowFullscreen(w.window, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        w.fullscreen = want;
    }
    RedrawFrame();
}

}  // namespace plat::sdl
