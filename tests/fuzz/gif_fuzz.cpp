// Fuzzes the picture reader: the header walk, the colour table read as a palette (the palette
// file is a GIF too), and showing the picture with its palette at a cursor left of and above a
// small page, then on the visible page at the position the file records. Nothing may be read or
// written out of bounds, and what the header walk says must agree with what is shown.
#include <cstdint>

#include "platform/gif.h"
#include "platform/video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static uint8_t page[48 * 32];
    static const int handle = plat::DefineBuffer(page, 48, 32);
    plat::GifInfo info;
    const bool header = plat::ReadGifInfo(data, size, &info);
    uint8_t palette[768];
    if (plat::ReadGifPaletteMemory(data, size, palette) == 0 &&
        !(header && (info.global_colour_table || info.local_colour_table)))
        __builtin_trap();
    plat::SetTarget(handle);
    plat::ResetClip();
    plat::MoveTo(-5, -3);
    if (plat::ShowGifMemory(data, size, plat::kGifSetPalette | plat::kGifAtCursor) == 0 && !(header && info.image_found))
        __builtin_trap();
    plat::SetTarget(plat::kScreen);
    plat::ShowGifMemory(data, size, 0);
    return 0;
}
