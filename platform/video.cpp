// Video pages, drawing primitives and the DAC.
#include "platform/video.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {
namespace {

// Holds a table of pixel buffers, slot 0 being the visible page, and draws palette indices into
// whichever slot is the current target. A drawing call limits itself with EffectiveClip, writes
// through Cur and then calls Touch, which gives the buffer a new generation and, for the visible
// page, raises the dirty flag and notifies the backend. Blit works between two named handles
// instead and looks at neither target nor clip. The slots borrow their memory, so an owner must
// keep it alive until the handle is released. Everything is file-level state without locking.
struct Buffer {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

uint8_t g_screen[kScreenWidth * kScreenHeight];
// Only slot 0 is filled here. Null pixels mark a slot as free for DefineBuffer and as invalid for
// BufferValid.
Buffer g_buffers[kMaxBuffers] = {{g_screen, kScreenWidth, kScreenHeight}};
uint8_t g_dac[768];
bool g_screen_dirty = true;
bool g_mode_set = false;

// Changed generations of the buffers: a new number every time, never reused.
uint64_t g_generation[kMaxBuffers];
// One counter serves all handles and is raised before use, so no issued number is 0, the answer
// BufferGeneration gives for an invalid handle.
uint64_t g_last_generation = 0;

// Must name a valid buffer at all times, because Cur does not check. SetTarget refuses invalid
// handles, and releasing the target falls back to kScreen.
int g_target = kScreen;
int g_colour = 0;
int g_cx = 0, g_cy = 0;
// Stands for no right or lower limit; on the visible page EffectiveClip brings it down to 639 and
// 479.
constexpr int kNoLimit = 1 << 20;
int g_clip_x1 = 0, g_clip_x2 = kNoLimit, g_clip_y1 = 0, g_clip_y2 = kNoLimit;

Buffer& Cur() { return g_buffers[g_target]; }

void NewGeneration(int handle) { g_generation[handle] = ++g_last_generation; }

// Call this after changing pixels. Off-screen buffers only get a new generation, while the visible
// page must also be shown again.
void Touch(int handle) {
    NewGeneration(handle);
    if (handle == kScreen) {
        g_screen_dirty = true;
        detail::NotifyProgress();
    }
}

// The clip region limited to the current target.
void EffectiveClip(int& x1, int& x2, int& y1, int& y2) {
    // The result is empty (x1 > x2 or y1 > y2) when the clip lies outside the target, so callers
    // must test for that or compare every pixel.
    const Buffer& b = Cur();
    x1 = std::max(g_clip_x1, 0);
    y1 = std::max(g_clip_y1, 0);
    x2 = std::min(g_clip_x2, b.width - 1);
    y2 = std::min(g_clip_y2, b.height - 1);
}

// The limits must come from EffectiveClip for the current target, as they are the only bounds
// check before the write. They are passed in so that a line works them out once.
inline void PutClipped(int x, int y, int x1, int x2, int y1, int y2) {
    if (x < x1 || x > x2 || y < y1 || y > y2) return;
    Buffer& b = Cur();
    b.pixels[y * b.width + x] = static_cast<uint8_t>(g_colour);
}

// Bresenham from (x0, y0) to (x1, y1) inclusive; pattern 0xFFFF draws every pixel.
void DrawSegment(int x0, int y0, int x1, int y1, uint16_t pattern) {
    int cx1, cx2, cy1, cy2;
    EffectiveClip(cx1, cx2, cy1, cy2);
    if (pattern == 0xFFFF && (x0 == x1 || y0 == y1)) {
        // A solid level or upright line: the same pixels, a row or a column at once.
        Buffer& b = Cur();
        const int xa = std::max(std::min(x0, x1), cx1), xb = std::min(std::max(x0, x1), cx2);
        const int ya = std::max(std::min(y0, y1), cy1), yb = std::min(std::max(y0, y1), cy2);
        if (xa <= xb && ya <= yb) {
            // Also taken when clipping leaves one row of an upright line; xa equals xb then and
            // one byte is set.
            if (ya == yb) std::memset(b.pixels + ya * b.width + xa, g_colour, xb - xa + 1);
            else
                for (int y = ya; y <= yb; ++y) b.pixels[y * b.width + xa] = static_cast<uint8_t>(g_colour);
        }
        // Reached even when the whole line was clipped away: a generation says that pixels may
        // have changed, not that they did.
        Touch(g_target);
        return;
    }
    // dy is kept negative so that one error term serves every direction. From (0, 0) to (4, 2), dx
    // is 4, dy is -2 and err starts at 2; the pixels are (0,0), (1,1), (2,1), (3,2), (4,2).
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int bit = 15;
    for (;;) {
        // The pattern advances for clipped pixels too, so the dashes inside the clip do not shift
        // with its edge. 0xFF00 draws eight pixels, skips eight and repeats.
        if (pattern & (1u << bit)) PutClipped(x0, y0, cx1, cx2, cy1, cy2);
        bit = bit == 0 ? 15 : bit - 1;
        // Tested after plotting, so the end pixel is included and a segment of no length still
        // gives one pixel.
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    Touch(g_target);
}

void Blit(int src, int x1, int x2, int y1, int y2, int dst, int dx, int dy, bool transparent) {
    if (!BufferValid(src) || !BufferValid(dst)) return;
    const Buffer& s = g_buffers[src];
    Buffer& d = g_buffers[dst];
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Limit the source rectangle to the source, moving the destination with it.
    if (x1 < 0) { dx -= x1; x1 = 0; }
    // A source starting at row -5 moves dy down by 5, so the remaining rows land where they would
    // have without the cut.
    if (y1 < 0) { dy -= y1; y1 = 0; }
    x2 = std::min(x2, s.width - 1);
    y2 = std::min(y2, s.height - 1);
    // And to the destination.
    if (dx < 0) { x1 -= dx; dx = 0; }
    // Here the source start moves instead: dy of -3 skips the first three source rows.
    if (dy < 0) { y1 -= dy; dy = 0; }
    // With dx 630 on a 640-wide destination, x2 may be at most x1 + 9, which is ten columns.
    x2 = std::min(x2, x1 + (d.width - 1 - dx));
    y2 = std::min(y2, y1 + (d.height - 1 - dy));
    // Nothing is left to copy, so the destination keeps its generation.
    if (x1 > x2 || y1 > y2) return;
    const int w = x2 - x1 + 1;
    const bool same = src == dst;
    // A width equal to both buffers' after the limits above forces x1 and dx to 0, so the rows are
    // contiguous on both sides. memmove copes with overlap inside one buffer.
    if (!transparent && w == s.width && w == d.width) {  // whole rows on both sides: one block
        std::memmove(d.pixels + dy * d.width, s.pixels + y1 * s.width, static_cast<size_t>(w) * (y2 - y1 + 1));
        Touch(dst);
        return;
    }
    // Moving down within one buffer starts at the bottom row; otherwise rows 0..9 copied to row 1
    // would overwrite row 1 before it had been read.
    const bool backwards = same && dy > y1;
    for (int i = 0; i <= y2 - y1; ++i) {
        const int row = backwards ? (y2 - y1 - i) : i;
        const uint8_t* sp = s.pixels + (y1 + row) * s.width + x1;
        uint8_t* dp = d.pixels + (dy + row) * d.width + dx;
        if (!transparent) {
            std::memmove(dp, sp, w);
        } else if (same) {
            // Source and destination may share a row here, so the row is saved first; writing in
            // place could change pixels still to be read.
            uint8_t tmp[4096];
            const int n = std::min(w, 4096);
            std::memcpy(tmp, sp, n);
            for (int x = 0; x < n; ++x)
                if (tmp[x]) dp[x] = tmp[x];
        } else {
            for (int x = 0; x < w; ++x)
                if (sp[x]) dp[x] = sp[x];
        }
    }
    Touch(dst);
}

// Copies n pixels of from over to, leaving to's pixel where from's is colour 0: sixteen, then
// eight at a time without a branch per pixel (a byte's top bit of `ink` is set where that byte of
// from is not 0).
void OverlayRow(const uint8_t* from, uint8_t* to, int n) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kHigh = 0x8080808080808080ull;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        // Bytes of clear are 0xFF where the source is 0, choosing dst there and src elsewhere.
        const __m128i clear = _mm_cmpeq_epi8(src, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                         _mm_or_si128(_mm_and_si128(clear, dst), _mm_andnot_si128(clear, src)));
    }
#endif
    // After the SSE2 loop this runs at most once; without SSE2 it does the bulk of the row.
    for (; i + 8 <= n; i += 8) {
        uint64_t src, dst;
        std::memcpy(&src, from + i, 8);
        std::memcpy(&dst, to + i, 8);
        // Adding 0x7F to the low seven bits sets the top bit unless they are all 0, and cannot
        // carry into the next byte. 0x05 gives 0x84 and 0x00 gives 0x7F; 0x80 gives 0x7F too,
        // which is why src is ORed in.
        const uint64_t ink = (((src & kLow7) + kLow7) | src) & kHigh;
        // Each marked byte becomes 1 and then 0xFF, again without a carry.
        const uint64_t mask = (ink >> 7) * 0xFF;
        dst = (src & mask) | (dst & ~mask);
        std::memcpy(to + i, &dst, 8);
    }
    // The negated test is all ones for a 0 source, keeping to's pixel, and 0 otherwise.
    for (; i < n; ++i) to[i] = static_cast<uint8_t>(from[i] | (to[i] & -static_cast<int>(from[i] == 0)));
}

void DrawBitmapImpl(const uint8_t* pixels, int width, int height, int x, int y, bool mirrored) {
    if (!pixels || width <= 0 || height <= 0) return;
    int cx1, cx2, cy1, cy2;
    EffectiveClip(cx1, cx2, cy1, cy2);
    Buffer& b = Cur();
    const int ya = std::max(y, cy1), yb = std::min(y + height - 1, cy2);
    const int xa = std::max(x, cx1), xb = std::min(x + width - 1, cx2);
    if (xa > xb || ya > yb) return;
    for (int py = ya; py <= yb; ++py) {
        const uint8_t* row = pixels + (py - y) * width;
        uint8_t* out = b.pixels + py * b.width;
        if (mirrored) {
            for (int px = xa; px <= xb; ++px) {
                // Counted from the unclipped x, so a clipped bitmap still shows the right part:
                // with width 8 at x 10, column 10 takes row[7] and column 17 takes row[0].
                const uint8_t v = row[width - 1 - (px - x)];
                if (v) out[px] = v;
            }
        } else {
            OverlayRow(row + (xa - x), out + xa, xb - xa + 1);
        }
    }
    Touch(g_target);
}

}  // namespace

namespace detail {
const uint8_t* ScreenPixels() { return g_screen; }
const uint8_t* DacTable() { return g_dac; }
// Stays set until ClearScreenDirty is called, however many drawings happen in between.
bool ScreenDirty() { return g_screen_dirty; }
void ClearScreenDirty() { g_screen_dirty = false; }
}  // namespace detail

bool VideoModeAvailable() { return true; }

// Whatever was drawn on the page before is lost, but the DAC, target and clip are kept.
void SetVideoMode() {
    g_mode_set = true;
    std::memset(g_screen, 0, sizeof g_screen);
    g_screen_dirty = true;
}

void RestoreVideoMode() { g_mode_set = false; }
bool VideoModeSet() { return g_mode_set; }

// Takes the lowest free slot, so a released handle can come back for other memory; the new
// generation lets a holder of the old number notice.
int DefineBuffer(uint8_t* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) return -1;
    for (int h = 1; h < kMaxBuffers; ++h) {
        if (!g_buffers[h].pixels) {
            g_buffers[h] = {pixels, width, height};
            NewGeneration(h);
            return h;
        }
    }
    return -1;
}

// Forgets the pointer without freeing it. The visible page cannot be released.
void ReleaseBuffer(int handle) {
    if (handle <= kScreen || handle >= kMaxBuffers) return;
    g_buffers[handle] = {};
    NewGeneration(handle);
    if (g_target == handle) g_target = kScreen;
}

void ResetBuffers() {
    for (int h = 1; h < kMaxBuffers; ++h) {
        g_buffers[h] = {};
        NewGeneration(h);
    }
    g_target = kScreen;
}

bool BufferValid(int handle) { return handle >= 0 && handle < kMaxBuffers && g_buffers[handle].pixels; }
int BufferWidth(int handle) { return BufferValid(handle) ? g_buffers[handle].width : 0; }
int BufferHeight(int handle) { return BufferValid(handle) ? g_buffers[handle].height : 0; }
uint8_t* BufferPixels(int handle) {
    if (!BufferValid(handle)) return nullptr;
    // The number changes at this call and not at the write, so fetch the pointer again before each
    // round of writes.
    NewGeneration(handle);  // the caller may write through the pointer
    return g_buffers[handle].pixels;
}
uint64_t BufferGeneration(int handle) { return BufferValid(handle) ? g_generation[handle] : 0; }

bool SetTarget(int handle) {
    if (!BufferValid(handle)) return false;
    g_target = handle;
    return true;
}
int Target() { return g_target; }

void CopyRect(int src, int x1, int x2, int y1, int y2, int dst, int dx, int dy) {
    Blit(src, x1, x2, y1, y2, dst, dx, dy, false);
}
void CopyRectTransparent(int src, int x1, int x2, int y1, int y2, int dst, int dx, int dy) {
    Blit(src, x1, x2, y1, y2, dst, dx, dy, true);
}

// Only the low eight bits count: 256 becomes 0 and -1 becomes 255.
void SetColor(int colour) { g_colour = colour & 255; }
int Color() { return g_colour; }
void MoveTo(int x, int y) {
    g_cx = x;
    g_cy = y;
}
int CursorX() { return g_cx; }
int CursorY() { return g_cy; }

void Point(int x, int y) {
    int cx1, cx2, cy1, cy2;
    EffectiveClip(cx1, cx2, cy1, cy2);
    PutClipped(x, y, cx1, cx2, cy1, cy2);
    Touch(g_target);
}

// Ignores the clip region; only the target's edges matter.
int GetPixel(int x, int y) {
    const Buffer& b = Cur();
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) return -1;
    return b.pixels[y * b.width + x];
}

void LineTo(int x, int y) {
    DrawSegment(g_cx, g_cy, x, y, 0xFFFF);
    MoveTo(x, y);
}

void Line(int x1, int y1, int x2, int y2) {
    DrawSegment(x1, y1, x2, y2, 0xFFFF);
    MoveTo(x2, y2);
}

void DashTo(int x, int y, uint16_t pattern) {
    DrawSegment(g_cx, g_cy, x, y, pattern);
    MoveTo(x, y);
}

// n counts points, so three points read six ints. A single point needs its own case because the
// loop below would draw nothing.
void Polyline(const int* xy, int n) {
    if (!xy || n <= 0) return;
    MoveTo(xy[0], xy[1]);
    if (n == 1) {
        Point(xy[0], xy[1]);
        return;
    }
    for (int i = 1; i < n; ++i) LineTo(xy[2 * i], xy[2 * i + 1]);
}

void FillRect(int x1, int x2, int y1, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    int cx1, cx2, cy1, cy2;
    EffectiveClip(cx1, cx2, cy1, cy2);
    x1 = std::max(x1, cx1);
    x2 = std::min(x2, cx2);
    y1 = std::max(y1, cy1);
    y2 = std::min(y2, cy2);
    // Leaves without Touch when nothing is visible, unlike Point and the line functions.
    if (x1 > x2 || y1 > y2) return;
    Buffer& b = Cur();
    for (int y = y1; y <= y2; ++y) std::memset(b.pixels + y * b.width + x1, g_colour, x2 - x1 + 1);
    Touch(g_target);
}

void DrawRect(int x1, int x2, int y1, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Each side is clipped on its own, so a side outside the clip disappears instead of being
    // redrawn along the clip's edge.
    FillRect(x1, x2, y1, y1);
    FillRect(x1, x2, y2, y2);
    FillRect(x1, x1, y1, y2);
    FillRect(x2, x2, y1, y2);
}

void Erase() {
    Buffer& b = Cur();
    std::memset(b.pixels, 0, static_cast<size_t>(b.width) * b.height);
    Touch(g_target);
}

// The values are stored unlimited and cut to the target at each use, so one clip works across
// targets of different sizes.
void SetClip(int x1, int x2, int y1, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    g_clip_x1 = x1;
    g_clip_x2 = x2;
    g_clip_y1 = y1;
    g_clip_y2 = y2;
}

void ResetClip() {
    g_clip_x1 = g_clip_y1 = 0;
    g_clip_x2 = g_clip_y2 = kNoLimit;
}

// Gives the clip as cut to the current target, not the stored values. No pointer may be null.
void GetClip(int* x1, int* x2, int* y1, int* y2) {
    EffectiveClip(*x1, *x2, *y1, *y2);
}

void DrawBitmap(const uint8_t* pixels, int width, int height, int x, int y) {
    DrawBitmapImpl(pixels, width, height, x, y, false);
}
void DrawBitmapMirrored(const uint8_t* pixels, int width, int height, int x, int y) {
    DrawBitmapImpl(pixels, width, height, x, y, true);
}

void ReadBlock(int x, int y, int width, int height, uint8_t* out) {
    if (!out || width <= 0 || height <= 0) return;
    const Buffer& b = Cur();
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            // With x -2 and width 4, the first two bytes of each row are 0 and the next two are
            // columns 0 and 1. The clip region plays no part.
            const int sx = x + px, sy = y + py;
            const bool inside = sx >= 0 && sy >= 0 && sx < b.width && sy < b.height;
            out[py * width + px] = inside ? b.pixels[sy * b.width + sx] : 0;
        }
    }
}

void MarkScreenDirty() { Touch(kScreen); }

void GetDac(uint8_t out[768]) { std::memcpy(out, g_dac, 768); }

void SetDac(const uint8_t in[768]) { SetDacRange(0, 256, in); }

void SetDacRange(int first, int count, const uint8_t* rgb) {
    if (!rgb || first < 0 || count <= 0 || first >= 256) return;
    // A range running past the table is shortened: first 250 with count 10 sets six colours and
    // reads 18 bytes.
    count = std::min(count, 256 - first);
    for (int i = 0; i < count * 3; ++i) g_dac[first * 3 + i] = rgb[i] & 63;
    // New colours alter the picture without touching a pixel, so the page must be shown again.
    Touch(kScreen);
}

}  // namespace plat
