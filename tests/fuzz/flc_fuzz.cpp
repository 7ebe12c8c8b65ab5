// Fuzzes the animation player: every frame decoded and shown twice over (the second pass through
// the loop back to the first frame) at a cursor left of a small page. Nothing may be read or
// written out of bounds; a file played to its end shows each of its frames once a pass.
#include <cstdint>

#include "platform/flc.h"
#include "platform/video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static uint8_t page[64 * 40];
    static const int handle = plat::DefineBuffer(page, 64, 40);
    plat::SetTarget(handle);
    plat::ResetClip();
    plat::MoveTo(-7, 3);
    int shown = 0;
    const plat::FlcResult r = plat::PlayFlc(data, size, 2, plat::FlcStopKey::kNone, &shown);
    plat::FlcHeader h;
    if (r == plat::FlcResult::kEnd &&
        (plat::ParseFlcHeader(data, size, &h) != plat::FlcResult::kOk || shown != 2 * h.frames))
        __builtin_trap();
    if (r == plat::FlcResult::kOk || r == plat::FlcResult::kStopped) __builtin_trap();
    return 0;
}
