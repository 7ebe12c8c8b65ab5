// Turning the palette page into the window's frame: DAC conversion, the mouse arrow, read-back.
#include <cstring>
#include <vector>

#include "platform/sdl/sdl_window.h"
#include "platform/video.h"

namespace plat::sdl {
namespace {

// The arrow, hot spot at its tip (top-left): 'X' outline, 'o' fill, ' ' see-through.
constexpr int kArrowWidth = 11;
constexpr int kArrowHeight = 17;
constexpr const char* kArrow[kArrowHeight] = {
    "X          ",
    "XX         ",
    "XoX        ",
    "XooX       ",
    "XoooX      ",
    "XooooX     ",
    "XoooooX    ",
    "XooooooX   ",
    "XoooooooX  ",
    "XooooooooX ",
    "XoooooXXXXX",
    "XooXooX    ",
    "XoX XooX   ",
    "XX  XooX   ",
    "X    XooX  ",
    "     XooX  ",
    "      XX   ",
};
constexpr uint32_t kArrowOutline = 0xFF000000u;
constexpr uint32_t kArrowFill = 0xFFFFFFFFu;

void DrawArrow(uint8_t* pixels, int pitch, int mouse_x, int mouse_y) {
    for (int row = 0; row < kArrowHeight; ++row) {
        const int y = mouse_y + row;
        if (y < 0 || y >= kScreenHeight) continue;
        auto* line = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * pitch);
        for (int col = 0; col < kArrowWidth; ++col) {
            const int x = mouse_x + col;
            if (x < 0 || x >= kScreenWidth) continue;
            const char c = kArrow[row][col];
            if (c == 'X') line[x] = kArrowOutline;
            if (c == 'o') line[x] = kArrowFill;
        }
    }
}

// What the texture holds, so that a present of an unchanged picture costs a comparison only.
struct Shown {
    uint8_t page[kScreenWidth * kScreenHeight];
    uint8_t dac[768];
    bool cursor_visible;
    int mouse_x, mouse_y;
};
Shown shown;

bool SameAsShown(const uint8_t* page, const uint8_t* dac, bool cursor_visible, int mouse_x, int mouse_y) {
    if (cursor_visible != shown.cursor_visible) return false;
    if (cursor_visible && (mouse_x != shown.mouse_x || mouse_y != shown.mouse_y)) return false;
    return std::memcmp(dac, shown.dac, sizeof shown.dac) == 0 && std::memcmp(page, shown.page, sizeof shown.page) == 0;
}

void Render(Window& w) {
    api.SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    api.RenderClear(w.renderer);
    api.RenderCopy(w.renderer, w.texture, nullptr, nullptr);
}

}  // namespace

void PresentFrame(const uint8_t* page, const uint8_t* dac, bool cursor_visible, int mouse_x, int mouse_y) {
    Window& w = TheWindow();
    if (!w.texture || !page || !dac) return;
    if (w.has_frame && SameAsShown(page, dac, cursor_visible, mouse_x, mouse_y)) return;
    std::memcpy(shown.page, page, sizeof shown.page);
    std::memcpy(shown.dac, dac, sizeof shown.dac);
    shown.cursor_visible = cursor_visible;
    shown.mouse_x = mouse_x;
    shown.mouse_y = mouse_y;
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i] = 0xFF000000u | (uint32_t{ExpandDac(dac[3 * i])} << 16) |
                     (uint32_t{ExpandDac(dac[3 * i + 1])} << 8) | ExpandDac(dac[3 * i + 2]);
    }
    void* locked = nullptr;
    int pitch = 0;
    if (api.LockTexture(w.texture, nullptr, &locked, &pitch) != 0) return;
    auto* pixels = static_cast<uint8_t*>(locked);
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* src = page + static_cast<ptrdiff_t>(y) * kScreenWidth;
        auto* dst = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * pitch);
        for (int x = 0; x < kScreenWidth; ++x) dst[x] = colours[src[x]];
    }
    if (cursor_visible) DrawArrow(pixels, pitch, mouse_x, mouse_y);
    api.UnlockTexture(w.texture);
    w.has_frame = true;
    Render(w);
    api.RenderPresent(w.renderer);
}

void RedrawFrame() {
    Window& w = TheWindow();
    if (!w.renderer) return;
    if (w.has_frame) {
        Render(w);
    } else {
        api.SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
        api.RenderClear(w.renderer);
    }
    api.RenderPresent(w.renderer);
}

bool ReadFrame(uint32_t* rgb) {
    Window& w = TheWindow();
    if (!w.renderer || !w.has_frame) return false;
    Render(w);
    // With a logical size set, the viewport is the page's place in the window; the read takes
    // that place in output pixels (the page times the current scale).
    float scale_x = 1.0f;
    float scale_y = 1.0f;
    api.RenderGetScale(w.renderer, &scale_x, &scale_y);
    SDL_Rect view;
    api.RenderGetViewport(w.renderer, &view);
    const int sx = scale_x < 1.0f ? 1 : static_cast<int>(scale_x + 0.5f);
    const int sy = scale_y < 1.0f ? 1 : static_cast<int>(scale_y + 0.5f);
    const int width = kScreenWidth * sx;
    const int height = kScreenHeight * sy;
    SDL_Rect area{view.x * sx, view.y * sy, width, height};
    std::vector<uint32_t> out(static_cast<size_t>(width) * height);
    if (api.RenderReadPixels(w.renderer, &area, SDL_PIXELFORMAT_ARGB8888, out.data(), width * 4) != 0) {
        return false;
    }
    // Each page pixel must cover a whole sx x sy block; a block that is not one colour (a smoothed
    // or misplaced picture) reads as kMixedBlock.
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const uint32_t* block = out.data() + static_cast<size_t>(y) * sy * width + static_cast<size_t>(x) * sx;
            uint32_t value = block[0] & 0xFFFFFFu;
            for (int by = 0; by < sy; ++by) {
                for (int bx = 0; bx < sx; ++bx) {
                    if ((block[by * width + bx] & 0xFFFFFFu) != (block[0] & 0xFFFFFFu)) value = kMixedBlock;
                }
            }
            rgb[y * kScreenWidth + x] = value;
        }
    }
    api.RenderPresent(w.renderer);
    return true;
}

}  // namespace plat::sdl
