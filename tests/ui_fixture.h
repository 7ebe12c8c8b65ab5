// A small font and registered pages for the screen-layer tests.
#pragma once

#include <array>
#include <vector>

#include "platform/font.h"
#include "platform/font_file.h"
#include "platform/video.h"
#include "ui/pages.h"
#include "ui/text.h"

namespace uitest {

// Every printable character is 5 pixels wide and 8 rows high, fully inked except that "A" and
// "g" leave their 2 bottom rows blank, so the font's descent is 2.
inline std::vector<uint8_t> TestFontImage() {
    std::array<plat::FontGlyph, plat::kFontGlyphs> glyphs;
    for (int k = 0; k < plat::kFontGlyphs - 1; ++k) {
        plat::FontGlyph& g = glyphs[k];
        g.width = 5;
        g.height = 8;
        g.pixels.assign(40, 1);
        const char c = static_cast<char>(32 + k);
        if (c == ' ') g.pixels.assign(40, 0);
        if (c == 'A')
            for (int i = 30; i < 40; ++i) g.pixels[i] = 0;
    }
    return plat::EncodeFontImage(glyphs);
}

struct ScreenLayer {
    ScreenLayer() {
        FreeFont(-1);
        const std::vector<uint8_t> image = TestFontImage();
        for (int f = 0; f < 3; ++f) FontHandles[f] = static_cast<int16_t>(plat::DefineFont(image.data(), image.size()));
        SelectFont(FontNormal);
        if (!Page1) AllocatePage1();
        bool map_failed;
        if (!Page2) AllocateMapAndPage2(&map_failed);
        MessageRect = kDefaultMessageRect;
        plat::SetTarget(plat::kScreen);
        plat::ResetClip();
    }
    ~ScreenLayer() { FreeFont(-1); }
};

}  // namespace uitest
