// State shared by the parts of the SDL window backend. Only files in this folder include it.
#pragma once

#include "platform/sdl/sdl_library.h"

#include <cstdint>

namespace plat::sdl {

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;  // 640x480 ARGB8888, holds the last presented frame
    int scale = 1;                   // whole factor chosen at open
    bool fullscreen = false;
    bool has_frame = false;          // the texture holds a frame worth showing again
};

Window& TheWindow();

// Frame: converts the page through the DAC into the texture, draws the cursor over it and shows it.
void PresentFrame(const uint8_t* page, const uint8_t* dac, bool cursor_visible, int mouse_x, int mouse_y);
// Shows the texture's frame again (after an expose or a mode change).
void RedrawFrame();
// Renders the texture's frame without presenting and reads it back at page resolution
// (0xRRGGBB, 640x480; kMixedBlock where the window pixels of one page pixel differ). False when
// there is no window or the read fails.
constexpr uint32_t kMixedBlock = 0x1000000u;
bool ReadFrame(uint32_t* rgb);

// Events: drains SDL's queue into the mouse state and the key queue.
void ProcessEvents();
void ResetInput();
void PollMouse(int* x, int* y, int* buttons);
int ReadKey();
void WarpMouse(int x, int y);
void ToggleFullscreen();

}  // namespace plat::sdl
