/*
 * Owns the two full-screen pages and the map picture, and moves pixels between them and the
 * screen. Background pictures are loaded into Page2, screens are composed in Page1, and the Show
 * functions paste rows of a page to the screen with the cursor hidden. LoadedBackground tracks
 * what Page2 holds, so code that overwrites Page2 must clear it. The palette functions work on
 * SavedPalette, the target colours, and WorkPalette, the colours being sent.
 */
#include "ui/pages.h"

#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/gif.h"
#include "platform/video.h"
#include "ui/catalogs.h"
#include "ui/mouse.h"

uint8_t* Page1 = nullptr;
uint8_t* Page2 = nullptr;
uint8_t* Map = nullptr;
int Page1Handle = -1, Page2Handle = -1, MapHandle = -1;

// Indexed by BackgroundImage, so the order must match that enum.
const char* const BackgroundImages[kBackgroundCount] = {
    "",             "plainbck.gif", "loadboat.gif", "egypt5.gif",   "astblan2.gif", "census.gif",   "choose.gif",
    "partha.gif",   "chariot.gif",  "tradoffr.gif", "traddraw.gif", "traddrw8.gif", "tradcntr.gif", "tradacpt.gif",
    "traddetl.gif", "tradresp.gif", "tradwrap.gif", "tradexss.gif", "buy_velt.gif", "goodheld.gif", "veltheld.gif",
    "message.gif",  "cpgrid.gif",   "victory.gif",  "loadboat.gif", "toolwrap.gif"};
uint8_t LoadedBackground = 0;
uint8_t ScreenBackground = 0;

uint8_t SavedPalette[768];
uint8_t WorkPalette[768];
uint8_t PaletteFaded = 0;

namespace {

constexpr int kPageBytes = plat::kScreenWidth * plat::kScreenHeight;

// Succeeds with both the memory and the handle, or frees the memory and leaves mem null. The
// pixels start at zero.
bool AllocateBuffer(uint8_t*& mem, int& handle, int w, int h) {
    mem = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(w) * h, 1));
    if (!mem) return false;
    handle = plat::DefineBuffer(mem, w, h);
    if (handle < 0) {
        std::free(mem);
        mem = nullptr;
        return false;
    }
    return true;
}

// Leaves a null pointer and handle -1, so a second call does nothing.
void FreeBuffer(uint8_t*& mem, int& handle) {
    if (handle > 0) plat::ReleaseBuffer(handle);
    std::free(mem);
    mem = nullptr;
    handle = -1;
}

void PasteRows(int src, int y1, int y2) {
    HideMouse();
    plat::CopyRect(src, 0, plat::kScreenWidth - 1, y1, y2, plat::kScreen, 0, y1);
    RestoreMouse();
}

// Steps every component towards its target: v moves by c + 1, the DAC gets v / 64 - 1.
void FadeSteps(bool in) {
    int16_t level[768];
    for (int i = 0; i < 768; ++i) level[i] = static_cast<int16_t>(in ? 0 : SavedPalette[i] * 64);
    std::memset(WorkPalette, 0, sizeof WorkPalette);
    for (int step = 0; step < 64; ++step) {
        for (int i = 0; i < 768; ++i) {
            const int c = SavedPalette[i];
            const int target = c * 64;
            if (in ? level[i] < target : level[i] > 0) {
                level[i] = static_cast<int16_t>(level[i] + (in ? c + 1 : -(c + 1)));
                const int v = level[i] / 64 - 1;
                WorkPalette[i] = static_cast<uint8_t>(v < 0 ? 0 : v);
            }
        }
        plat::SetDac(WorkPalette);
        plat::Delay(15);  // about one frame per step
    }
}

}  // namespace

bool AllocatePage1() { return AllocateBuffer(Page1, Page1Handle, plat::kScreenWidth, plat::kScreenHeight); }

// When this returns false with *map_failed false, Page2 failed and Map is still allocated;
// FreePages releases it.
bool AllocateMapAndPage2(bool* map_failed) {
    *map_failed = false;
    if (!AllocateBuffer(Map, MapHandle, kMapPictureWidth, kMapPictureHeight)) {
        *map_failed = true;
        return false;
    }
    return AllocateBuffer(Page2, Page2Handle, plat::kScreenWidth, plat::kScreenHeight);
}

void FreePages() {
    FreeBuffer(Page1, Page1Handle);
    FreeBuffer(Page2, Page2Handle);
    FreeBuffer(Map, MapHandle);
    // Page2 is gone, so the next SetBackground must not take its picture as present.
    LoadedBackground = 0;
}

void ShowPage1() { PasteRows(Page1Handle, 0, plat::kScreenHeight - 1); }
void ShowPage2() { PasteRows(Page2Handle, 0, plat::kScreenHeight - 1); }
void ShowBottomPanel() { PasteRows(Page1Handle, 325, plat::kScreenHeight - 1); }

void CopyScreenToPage1() {
    HideMouse();
    std::memcpy(Page1, plat::BufferPixels(plat::kScreen), kPageBytes);
    RestoreMouse();
}

void CopyScreenToPage2() {
    HideMouse();
    std::memcpy(Page2, plat::BufferPixels(plat::kScreen), kPageBytes);
    RestoreMouse();
    // Page2 now holds a screen copy and no background picture, so the next SetBackground has to
    // load again.
    LoadedBackground = 0;
}

// Only the low byte of index counts, and a picture already in Page2 is not loaded a second time.
// The drawing target is switched to Page2 for the load and then put back.
void SetBackground(int index) {
    const uint8_t low = static_cast<uint8_t>(index & 0xFF);
    if (low == LoadedBackground) return;
    const int old = plat::Target();
    plat::SetTarget(Page2Handle);
    plat::MoveTo(0, 0);
    if (low < kBackgroundCount) plat::ShowGifEntry(CatalogueOf(2), BackgroundImages[low], 3);
    plat::SetTarget(old);
    LoadedBackground = low;
}

// The colours in use are kept in SavedPalette, from where SetPaletteFromGif without a name can
// bring them back.
void BlackOutPalette() {
    plat::GetDac(SavedPalette);
    std::memset(WorkPalette, 0, sizeof WorkPalette);
    plat::SetDac(WorkPalette);
}

void SetPaletteFromGif(const char* name) {
    if (name && name[0]) plat::ReadGifPalette(name, SavedPalette);
    std::memcpy(WorkPalette, SavedPalette, sizeof WorkPalette);
    plat::SetDac(WorkPalette);
}

void FadeOut() {
    plat::GetDac(SavedPalette);
    FadeSteps(false);
    PaletteFaded = 1;
}

// Does nothing unless FadeOut ran before, as PaletteFaded shows. The closing SetDac is needed
// because the steps stop one short of the target colours.
void FadeIn(const char* name) {
    if (PaletteFaded != 1) return;
    plat::ReadGifPalette(name, SavedPalette);
    FadeSteps(true);
    plat::SetDac(SavedPalette);
    PaletteFaded = 0;
}

// Flag 2 wins over flag 4 when both are given, and with neither only the fill is drawn. The value
// 3 is a filled, raised box.
void DrawBevelBox(int x, int y, int w, int h, int flags) {
    if (flags & 1) {
        plat::SetColor(13);
        plat::FillRect(x + 1, x + w - 2, y + 1, y + h - 2);
    }
    int top_left, bottom_right;
    if (flags & 2) {
        top_left = 14;
        bottom_right = 54;
    } else if (flags & 4) {
        top_left = 54;
        bottom_right = 14;
    } else {
        return;
    }
    plat::SetColor(top_left);
    // Both lines cut the corners. For a 10 x 10 box at 0, 0 this one runs 1,8 - 0,7 - 0,2 - 2,0 -
    // 7,0.
    const int tl[] = {x + 1, y + h - 2, x, y + h - 3, x, y + 2, x + 2, y, x + w - 3, y};
    plat::Polyline(tl, 5);
    plat::SetColor(bottom_right);
    const int br[] = {x + w - 2, y + 1, x + w - 1, y + 2, x + w - 1, y + h - 3, x + w - 3, y + h - 1, x + 2, y + h - 1};
    plat::Polyline(br, 5);
}

// Turns a width and height into the inclusive edges of CopyRect: x 60 and w 95 give 60..154. An
// empty size is ignored.
void CopyBufferRect(int src, int x, int y, int w, int h, int dst, int nx, int ny) {
    if (w <= 0 || h <= 0) return;
    plat::CopyRect(src, x, x + w - 1, y, y + h - 1, dst, nx, ny);
}

void CopyBufferRectTransparent(int src, int x, int y, int w, int h, int dst, int nx, int ny) {
    if (w <= 0 || h <= 0) return;
    plat::CopyRectTransparent(src, x, x + w - 1, y, y + h - 1, dst, nx, ny);
}
