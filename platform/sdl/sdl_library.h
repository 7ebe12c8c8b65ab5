// The SDL2 library, opened when the window or the sound device is first opened, so a headless run
// never maps it nor the many libraries behind it. Only files in this folder include it.
#pragma once

#include <SDL.h>

#include <string>

namespace plat::sdl {

// The SDL2 functions the backend calls.
#define QUORVANE_SDL_FUNCTIONS(X)                                                                          \
    X(CloseAudioDevice) X(CreateRenderer) X(CreateTexture) X(CreateWindow) X(Delay) X(DestroyRenderer)     \
    X(DestroyTexture) X(DestroyWindow) X(GetDisplayUsableBounds) X(GetError) X(GetScancodeFromKey)          \
    X(GetWindowID) X(InitSubSystem) X(LockTexture) X(OpenAudioDevice) X(PauseAudioDevice) X(PollEvent)       \
    X(PushEvent) X(QuitSubSystem) X(RenderClear) X(RenderCopy) X(RenderGetScale) X(RenderGetViewport)        \
    X(RenderLogicalToWindow) X(RenderPresent) X(RenderReadPixels) X(RenderSetIntegerScale)                   \
    X(RenderSetLogicalSize) X(SetHint) X(SetRenderDrawColor) X(SetWindowFullscreen) X(ShowCursor)            \
    X(StartTextInput) X(UnlockTexture) X(WarpMouseInWindow) X(WasInit)

struct Library {
#define QUORVANE_SDL_MEMBER(name) decltype(&SDL_##name) name = nullptr;
    QUORVANE_SDL_FUNCTIONS(QUORVANE_SDL_MEMBER)
#undef QUORVANE_SDL_MEMBER
};

// The functions; usable once LoadSdl has returned true.
extern Library api;

// Opens the library on the first call; false, with the reason in *error, when it cannot be opened
// or lacks a function. Later calls give the first answer.
bool LoadSdl(std::string* error);
// Whether LoadSdl has succeeded (nothing of SDL can be open before).
bool SdlLoaded();

}  // namespace plat::sdl
