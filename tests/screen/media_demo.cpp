// A test screen of the picture, animation and font layers: a GIF background, text in three
// fonts and the last frame of an FLC, composed on the visible page; then it waits for input so
// a script can take a shot.  Usage: qv_media_demo SMALL.fgf NORMAL.fgf LARGE.fgf
#include <cstdio>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/flc.h"
#include "platform/flc_write.h"
#include "platform/font.h"
#include "platform/gif.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/video.h"

namespace {

// pal6 holds 6-bit components, 0 to 63, for the GIF encoder, and pal8 the same colours expanded
// for the FLC writer, so an index means one colour in both. Entry 255, used for text, comes out as
// (59, 17, 0) in pal6.
void MakePalette(uint8_t pal6[768], uint8_t pal8[768]) {
    for (int i = 0; i < 256; ++i) {
        pal6[i * 3] = static_cast<uint8_t>((i * 5) % 64);
        pal6[i * 3 + 1] = static_cast<uint8_t>((i * 3 + 20) % 64);
        pal6[i * 3 + 2] = static_cast<uint8_t>(63 - (i % 64));
    }
    for (int i = 0; i < 768; ++i) pal8[i] = plat::ExpandDac(pal6[i]);
}

// A checkerboard of 16-pixel cells: where column and row number differ in parity the pixel is 40,
// elsewhere 41 + y / 60, which climbs from 41 at the top to 48 at the bottom.
std::vector<uint8_t> Background() {
    std::vector<uint8_t> px(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) px[y * 640 + x] = static_cast<uint8_t>(((x / 16) ^ (y / 16)) & 1 ? 40 : 41 + y / 60);
    return px;
}

// A disc of radius 20 moves right by 10 pixels a frame, its centre going from x = 20 to x = 130,
// so it stays inside the 160-pixel width.
std::vector<uint8_t> Animation(const uint8_t* pal8) {
    const int w = 160, h = 120;
    plat::FlcWriter writer(w, h, 70);
    // One buffer serves all the frames, since the loops rewrite every pixel before each AddFrame.
    std::vector<uint8_t> frame(w * h);
    for (int f = 0; f < 12; ++f) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int dx = x - (20 + f * 10), dy = y - 60;
                frame[y * w + x] = static_cast<uint8_t>(dx * dx + dy * dy < 400 ? 200 + f : 100 + (y / 10));
            }
        writer.AddFrame(frame.data(), pal8);
    }
    return writer.Finish();
}

// An unreadable file gives 0, which main takes as a failed load.
int LoadFont(const char* path) {
    std::vector<uint8_t> bytes;
    return plat::ReadHostFile(path, bytes) ? plat::DefineFont(bytes.data(), bytes.size()) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The argument count is tested first, so a wrong command line never starts the platform.
    if (argc != 4 || !plat::Startup()) {
        std::fprintf(stderr, "usage: qv_media_demo SMALL.fgf NORMAL.fgf LARGE.fgf\n");
        return 2;
    }
    plat::SetVideoMode();
    plat::MouseInit();
    uint8_t pal6[768], pal8[768];
    MakePalette(pal6, pal8);

    const std::vector<uint8_t> bg = Background();
    const std::vector<uint8_t> gif = plat::EncodeGif(bg.data(), 640, 480, pal6);
    plat::MoveTo(0, 0);
    if (plat::ShowGifMemory(gif.data(), gif.size(), 3) != 0) return 3;

    const char* lines[3] = {"Small: THE QUICK BROWN FOX ~ 0123456789", "Normal: Trade goods, calamities and advances",
                            "Large: Quorvane"};
    for (int i = 0; i < 3; ++i) {
        const int font = LoadFont(argv[1 + i]);
        if (!font || !plat::SelectFont(font)) return 4;
        plat::SetColor(255);
        plat::MoveTo(24, 40 + i * 40);
        plat::DrawString(lines[i]);
        plat::SetColor(7);
        plat::MoveTo(24, 60 + i * 40);
        // The literal is split after \x8A because a hex escape swallows every hex digit that
        // follows, and the c of "code" is one.
        plat::DrawString("colour \x8A" "code \x8F" "run");
    }

    const std::vector<uint8_t> flc = Animation(pal8);
    plat::MoveTo(440, 320);
    if (plat::PlayFlc(flc.data(), flc.size(), 1, plat::FlcStopKey::kNone) != plat::FlcResult::kEnd) return 5;

    for (;;) {
        int x, y, b;
        plat::MouseState(&x, &y, &b);
        // Any mouse button or Esc (27) ends the wait.
        if (b || plat::KeyRead() == 27) break;
        plat::Delay(10);
    }
    plat::Shutdown();
    return 0;
}
