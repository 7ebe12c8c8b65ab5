/*
 * Keeps a stack of pixel blocks read from the screen, so that a pop-up can put back what it
 * covered. SaveScreenArea pushes one and RestoreScreenArea pops the newest, so saves and restores
 * must pair up in reverse order.
 */
#include "ui/screen_save.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/video.h"
#include "ui/mouse.h"

namespace {

struct SavedArea {
    int w, h;
    std::vector<uint8_t> pixels;
};
std::vector<SavedArea> g_areas;

}  // namespace

void SaveScreenArea(int x1, int y1, int x2, int y2) {
    SavedArea a{x2 - x1 + 1, y2 - y1 + 1, {}};
    // An empty area is still pushed, with no pixels, so that its restore does not take an older
    // save.
    if (a.w <= 0 || a.h <= 0) a.w = a.h = 0;
    a.pixels.resize(static_cast<size_t>(a.w) * a.h);
    HideMouse();
    const int old = plat::Target();
    plat::SetTarget(plat::kScreen);
    if (!a.pixels.empty()) plat::ReadBlock(x1, y1, a.w, a.h, a.pixels.data());
    plat::SetTarget(old);
    RestoreMouse();
    g_areas.push_back(std::move(a));
}

bool RestoreScreenArea(int target, int x, int y) {
    if (g_areas.empty()) return false;
    const SavedArea a = std::move(g_areas.back());
    // The save is dropped even if the target turns out to have no pixels.
    g_areas.pop_back();
    uint8_t* dst = plat::BufferPixels(target);
    if (!dst) return false;
    const int bw = plat::BufferWidth(target), bh = plat::BufferHeight(target);
    if (target == plat::kScreen) HideMouse();
    for (int row = 0; row < a.h; ++row) {
        const int ty = y + row;
        // Pixels are written straight into the buffer, so rows and columns outside it are skipped
        // here.
        if (ty < 0 || ty >= bh) continue;
        for (int col = 0; col < a.w; ++col) {
            const int tx = x + col;
            if (tx >= 0 && tx < bw) dst[ty * bw + tx] = a.pixels[static_cast<size_t>(row) * a.w + col];
        }
    }
    if (target == plat::kScreen) {
        // The direct writes bypass the drawing calls, so the screen is marked as changed by hand.
        plat::MarkScreenDirty();
        RestoreMouse();
    }
    return true;
}

int SavedScreenAreas() { return static_cast<int>(g_areas.size()); }
void DropSavedScreenAreas() { g_areas.clear(); }
