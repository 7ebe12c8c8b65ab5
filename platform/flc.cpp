// FLI/FLC playback into the current drawing target, paced by the header's speed.
#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "platform/flc.h"
#include "platform/input.h"
#include "platform/video.h"

namespace plat {

// The cursor position is taken once here as the picture's top-left corner, so moving the cursor
// during playback does not shift later frames.
FlcResult FlcPlayer::Open(const uint8_t* data, size_t size) {
    x_ = CursorX();
    y_ = CursorY();
    return decoder_.Open(data, size);
}

FlcResult FlcPlayer::ShowNext() {
    const FlcResult r = decoder_.Next();
    if (r == FlcResult::kOk) Show();
    return r;
}

FlcResult FlcPlayer::ShowLoop() {
    const FlcResult r = decoder_.Loop();
    if (r == FlcResult::kOk) Show();
    return r;
}

// Brings the drawing target up to date with the frame just decoded, copying only the changed rows.
// The palette goes first, because a frame may change colours without touching a row and the row
// check then returns early.
void FlcPlayer::Show() {
    int first = 0, count = 0;
    if (decoder_.PaletteChanged(&first, &count)) SetDacRange(first, count, decoder_.Palette() + first * 3);

    int y1 = 0, y2 = 0;
    if (!decoder_.RowsChanged(&y1, &y2)) return;
    const int target = Target();
    uint8_t* dst = BufferPixels(target);
    if (!dst) return;
    const int tw = BufferWidth(target), th = BufferHeight(target);
    int cx1, cx2, cy1, cy2;
    GetClip(&cx1, &cx2, &cy1, &cy2);
    // Clip bounds are inclusive. Limiting them to the buffer keeps the copy below inside its
    // memory whatever clip is set.
    cx1 = std::max(cx1, 0);
    cy1 = std::max(cy1, 0);
    cx2 = std::min(cx2, tw - 1);
    cy2 = std::min(cy2, th - 1);

    const int w = decoder_.Width();
    // Target rectangle of the changed rows, limited to the clip region (wide arithmetic: the
    // corner may lie anywhere).
    const long long x0 = x_, y0 = y_;
    // With x0 = -10, w = 320 and a clip of 0 to 319, ax1 is 0 and ax2 is 309: 310 bytes are
    // copied, starting at source column 10.
    const long long ax1 = std::max<long long>(x0, cx1), ax2 = std::min<long long>(x0 + w - 1, cx2);
    const long long ay1 = std::max<long long>(y0 + y1, cy1), ay2 = std::min<long long>(y0 + y2, cy2);
    if (ax1 > ax2 || ay1 > ay2) return;
    const uint8_t* src = decoder_.Pixels();
    for (long long ty = ay1; ty <= ay2; ++ty) {
        const uint8_t* from = src + static_cast<size_t>(ty - y0) * w + static_cast<size_t>(ax1 - x0);
        std::memcpy(dst + static_cast<size_t>(ty) * tw + ax1, from, static_cast<size_t>(ax2 - ax1 + 1));
    }
    if (target == kScreen) MarkScreenDirty();
}

FlcResult PlayFlc(const uint8_t* data, size_t size, int times, FlcStopKey stop, int* frames_shown) {
    if (frames_shown) *frames_shown = 0;
    FlcPlayer player;
    FlcResult r = player.Open(data, size);
    if (r != FlcResult::kOk) return r;
    const uint32_t speed = player.SpeedMs();
    const uint32_t start = Millis();
    uint32_t shown = 0;
    times = std::max(times, 1);
    for (int pass = 0; pass < times; ++pass) {
        for (int f = 0; f < player.FrameCount(); ++f) {
            // Each pass after the first enters its first frame through the decoder's loop step
            // instead of the ordinary next step.
            r = pass > 0 && f == 0 ? player.ShowLoop() : player.ShowNext();
            if (r != FlcResult::kOk) return r;
            ++shown;
            if (frames_shown) *frames_shown = static_cast<int>(shown);
            // Frames are due at fixed times from the start, so short waits do not add up.
            const int32_t left = static_cast<int32_t>(start + shown * speed - Millis());
            // A late frame gives a negative value and no wait. With start 1000, speed 70 and shown
            // 3, the frame is due at 1210: at 1180 left is 30, at 1230 it is -20.
            if (left > 0) Delay(static_cast<uint32_t>(left));
            if (stop != FlcStopKey::kNone) {
                const int key = KeyRead();
                if (key != 0 && (stop == FlcStopKey::kAnyKey || key == 27)) return FlcResult::kStopped;
            }
        }
    }
    return FlcResult::kEnd;
}

}  // namespace plat
