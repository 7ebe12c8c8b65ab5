// Fuzzes the font files: an image is registered exactly when the check passes it; a registered
// font measures and draws every byte (colour codes too) at a cursor left of a small page.
#include <cstdint>
#include <string>

#include "platform/font.h"
#include "platform/video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static uint8_t page[64 * 24];
    static const int handle = plat::DefineBuffer(page, 64, 24);
    const int font = plat::DefineFont(data, size);
    if ((font != 0) != (plat::CheckFontImage(data, size) == plat::FontError::kNone)) __builtin_trap();
    if (font == 0) return 0;
    plat::SelectFont(font);
    std::string every;
    int advances = 0;
    for (int c = 1; c < 256; ++c) {
        every += static_cast<char>(c);
        advances += plat::CharAdvance(static_cast<uint8_t>(c));
    }
    if (plat::StringWidth(every) != advances || plat::StringHeight(every) < 0) __builtin_trap();
    plat::SelectedFontDescent();
    plat::SetTarget(handle);
    plat::ResetClip();
    plat::MoveTo(-4, 12);
    plat::DrawString(every);
    plat::ReleaseFont(font);
    return 0;
}
