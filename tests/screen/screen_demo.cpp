// Composes a test screen in an off-screen page, pastes it to the visible page and waits for
// input, so that a script can take a shot of it (headless) or a person can look at it (window).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/video.h"
#ifdef QUORVANE_HAVE_SDL
#include "platform/sdl_backend.h"
#include "tests/screen/window_shot.h"
#endif

namespace {

void SetTestPalette() {
    uint8_t dac[768] = {};
    for (int i = 0; i < 64; ++i) {  // four ramps: grey, red, green, blue
        const uint8_t v = static_cast<uint8_t>(i);
        dac[(i) * 3 + 0] = dac[(i) * 3 + 1] = dac[(i) * 3 + 2] = v;
        dac[(64 + i) * 3 + 0] = v;
        dac[(128 + i) * 3 + 1] = v;
        dac[(192 + i) * 3 + 2] = v;
    }
    plat::SetDac(dac);
}

void Compose() {
    plat::SetColor(20);
    plat::FillRect(0, 639, 0, 479);
    for (int i = 0; i < 256; ++i) {  // the palette as a strip
        plat::SetColor(i);
        plat::FillRect(64 + i * 2, 65 + i * 2, 20, 59);
    }
    // Raised and sunken boxes with cut corners.
    for (int k = 0; k < 2; ++k) {
        const int x = 80 + k * 260, y = 100, w = 220, h = 120;
        plat::SetColor(40);
        plat::FillRect(x + 1, x + w - 2, y + 1, y + h - 2);
        plat::SetColor(k ? 10 : 60);
        const int tl[] = {x + 1, y + h - 2, x, y + h - 3, x, y + 2, x + 2, y, x + w - 3, y};
        plat::Polyline(tl, 5);
        plat::SetColor(k ? 60 : 10);
        const int br[] = {x + w - 2, y + 1, x + w - 1, y + 2, x + w - 1, y + h - 3, x + w - 3, y + h - 1, x + 2, y + h - 1};
        plat::Polyline(br, 5);
    }
    // Lines, a dashed frame and a clipped fan.
    plat::SetColor(127);
    plat::MoveTo(80, 260);
    plat::DashTo(560, 260, 0xFF00);
    plat::DashTo(560, 440, 0xF0F0);
    plat::DashTo(80, 440, 0xCCCC);
    plat::DashTo(80, 260, 0xAAAA);
    plat::SetClip(100, 540, 280, 420);
    for (int i = 0; i < 24; ++i) {
        plat::SetColor(130 + i * 2);
        plat::Line(320, 460, 40 + i * 25, 250);
    }
    plat::ResetClip();
    // A bitmap with transparent pixels, normal and mirrored.
    std::vector<uint8_t> arrow(16 * 16, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x <= y / 2 + 4 && x < 16; ++x) arrow[y * 16 + x] = static_cast<uint8_t>(200 + y);
    for (int i = 0; i < 4; ++i) {
        plat::DrawBitmap(arrow.data(), 16, 16, 120 + i * 24, 230);
        plat::DrawBitmapMirrored(arrow.data(), 16, 16, 420 + i * 24, 230);
    }
}


}  // namespace

int main() {
#ifdef QUORVANE_HAVE_SDL
    plat::RegisterSdlBackend();
#endif
    if (!plat::Startup()) {
        std::fprintf(stderr, "screen_demo: no display\n");
        return 1;
    }
    plat::SetVideoMode();
    if (plat::MouseInit() != 0) {
        std::fprintf(stderr, "screen_demo: no mouse\n");
        return 1;
    }
    SetTestPalette();
    std::vector<uint8_t> page1(plat::kScreenWidth * plat::kScreenHeight);
    const int handle = plat::DefineBuffer(page1.data(), plat::kScreenWidth, plat::kScreenHeight);
    plat::SetTarget(handle);
    Compose();
    plat::SetTarget(plat::kScreen);
    plat::CopyRect(handle, 0, 639, 0, 479, plat::kScreen, 0, 0);
#ifdef QUORVANE_HAVE_SDL
    // With QUORVANE_WINDOW_SHOT the window's content is written out (without the cursor) and the
    // program ends.
    const std::string window_shot = plat::Env("QUORVANE_WINDOW_SHOT");
    if (!window_shot.empty() && !plat::Headless()) {
        plat::Delay(100);
        const bool ok = screenshot::WriteWindowShot(window_shot);
        plat::Shutdown();
        return ok ? 0 : 1;
    }
#endif
    plat::MouseCursor(true);
    // Wait for Esc or a click; a window can also be closed.
    for (;;) {
        int x, y, b;
        plat::MouseState(&x, &y, &b);
        if (b || plat::KeyRead() == 27) break;
        plat::Delay(10);
    }
    plat::Shutdown();
    return 0;
}
