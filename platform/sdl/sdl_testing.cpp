// Read-back and synthetic events for the window backend's test program.
#include "platform/sdl/sdl_testing.h"

#include <cstring>

#include "platform/sdl/sdl_window.h"
#include "platform/video.h"

namespace plat::sdl_testing {
namespace {

// Turns a test's requests into SDL events and pushes them onto SDL's own queue, so they take the
// same path through ProcessEvents as real input. A push changes no input state by itself; the
// effect shows once the backend next drains the queue, for example in PollMouse or ReadKey. Mouse
// positions are given in page pixels and go through ToWindow first. Pushing needs the SDL library
// loaded, since the calls go through sdl::api.
SDL_Keycode KeycodeOf(Key key) {
    switch (key) {
        case Key::Escape: return SDLK_ESCAPE;
        case Key::Enter: return SDLK_RETURN;
        case Key::KeypadEnter: return SDLK_KP_ENTER;
        case Key::Backspace: return SDLK_BACKSPACE;
        case Key::Tab: return SDLK_TAB;
        case Key::Space: return SDLK_SPACE;
        case Key::A: return SDLK_a;
        case Key::X: return SDLK_x;
    }
    return SDLK_UNKNOWN;
}

uint32_t WindowId() {
    SDL_Window* window = sdl::TheWindow().window;
    return window ? sdl::api.GetWindowID(window) : 0;
}

// Page pixels to window pixels, the inverse of what the renderer does to incoming mouse events.
void ToWindow(int x, int y, int* wx, int* wy) {
    *wx = x;
    *wy = y;
    SDL_Renderer* renderer = sdl::TheWindow().renderer;
    if (renderer) sdl::api.RenderLogicalToWindow(renderer, static_cast<float>(x), static_cast<float>(y), wx, wy);
}

}  // namespace

// The vector is sized to one page before the read, because ReadFrame writes through a bare
// pointer. When it returns false the vector still has page size, filled with zeros.
bool ReadWindowFrame(std::vector<uint32_t>* rgb) {
    rgb->assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
    return sdl::ReadFrame(rgb->data());
}

int WindowScale() { return sdl::TheWindow().scale; }

bool Fullscreen() { return sdl::TheWindow().fullscreen; }

// Key::A and Key::Space queue no key code this way, because HandleKeyDown ignores printable keys;
// a test that wants the character also calls PushText. With ctrl set, Key::X does queue code 24.
void PushKey(Key key, bool ctrl, bool alt) {
    SDL_Event ev;
    std::memset(&ev, 0, sizeof ev);
    ev.key.windowID = WindowId();
    ev.key.keysym.sym = KeycodeOf(key);
    ev.key.keysym.scancode = sdl::api.GetScancodeFromKey(ev.key.keysym.sym);
    ev.key.keysym.mod = static_cast<uint16_t>((ctrl ? KMOD_LCTRL : 0) | (alt ? KMOD_LALT : 0));
    ev.type = SDL_KEYDOWN;
    ev.key.state = SDL_PRESSED;
    sdl::api.PushEvent(&ev);
    ev.type = SDL_KEYUP;
    ev.key.state = SDL_RELEASED;
    sdl::api.PushEvent(&ev);
}

void PushText(const char* utf8) {
    SDL_Event ev;
    std::memset(&ev, 0, sizeof ev);
    ev.type = SDL_TEXTINPUT;
    ev.text.windowID = WindowId();
    // The copy stops one byte short of the array, and the memset above has zeroed that last byte,
    // so a long text is cut but still terminated.
    std::strncpy(ev.text.text, utf8, sizeof ev.text.text - 1);
    sdl::api.PushEvent(&ev);
}

void PushButton(int bit, bool down, int x, int y) {
    SDL_Event ev;
    std::memset(&ev, 0, sizeof ev);
    ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    ev.button.windowID = WindowId();
    // A bit other than 2 is sent as the left button.
    ev.button.button = bit == 2 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
    ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = 1;
    ToWindow(x, y, &ev.button.x, &ev.button.y);
    sdl::api.PushEvent(&ev);
}

void PushMotion(int x, int y) {
    SDL_Event ev;
    std::memset(&ev, 0, sizeof ev);
    ev.type = SDL_MOUSEMOTION;
    ev.motion.windowID = WindowId();
    ToWindow(x, y, &ev.motion.x, &ev.motion.y);
    sdl::api.PushEvent(&ev);
}

void PushQuit() {
    SDL_Event ev;
    std::memset(&ev, 0, sizeof ev);
    ev.type = SDL_QUIT;
    sdl::api.PushEvent(&ev);
}

}  // namespace plat::sdl_testing
