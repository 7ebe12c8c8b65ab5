// GIF writing: raw images and page rectangles as GIF87a with a 256-colour global table.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/files.h"
#include "platform/gif.h"

namespace plat {
namespace {

int WriteToMemory(GifFileType* gif, const GifByteType* buf, int len) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    if (len <= 0) return 0;
    out->insert(out->end(), buf, buf + len);
    return len;
}

}  // namespace

bool EncodeGif(const uint8_t* pixels, int width, int height, const uint8_t palette[768], std::vector<uint8_t>& out,
               int left, int top) {
    out.clear();
    if (pixels == nullptr || palette == nullptr || width <= 0 || height <= 0 || left < 0 || top < 0) return false;
    if (static_cast<long long>(left) + width > 65535 || static_cast<long long>(top) + height > 65535) return false;

    GifColorType colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i].Red = ExpandDac(palette[i * 3 + 0]);
        colours[i].Green = ExpandDac(palette[i * 3 + 1]);
        colours[i].Blue = ExpandDac(palette[i * 3 + 2]);
    }
    ColorMapObject* map = GifMakeMapObject(256, colours);
    if (map == nullptr) return false;

    std::vector<uint8_t> bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteToMemory, &error);
    if (gif == nullptr) {
        GifFreeMapObject(map);
        return false;
    }
    EGifSetGifVersion(gif, false);  // GIF87a: the file has no extension blocks
    bool ok = EGifPutScreenDesc(gif, left + width, top + height, 8, 0, map) != GIF_ERROR &&
              EGifPutImageDesc(gif, left, top, width, height, false, nullptr) != GIF_ERROR;
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    for (int y = 0; y < height && ok; ++y) {
        std::memcpy(row.data(), pixels + static_cast<size_t>(y) * width, static_cast<size_t>(width));
        ok = EGifPutLine(gif, row.data(), width) != GIF_ERROR;
    }
    // Closing writes the trailer; it also frees the screen's copy of the colour map.
    if (EGifCloseFile(gif, &error) == GIF_ERROR) ok = false;
    GifFreeMapObject(map);
    if (!ok) return false;
    out.swap(bytes);
    return true;
}

bool WriteGifFile(const std::string& dos_name, const uint8_t* pixels, int width, int height,
                  const uint8_t palette[768]) {
    std::vector<uint8_t> data;
    if (!EncodeGif(pixels, width, height, palette, data)) return false;
    return WriteWholeFile(dos_name, data.data(), data.size());
}

bool WriteGifRect(const std::string& dos_name, int x1, int x2, int y1, int y2, int buffer) {
    if (!BufferValid(buffer) || x2 < x1 || y2 < y1) return false;
    const long long w = static_cast<long long>(x2) - x1 + 1, h = static_cast<long long>(y2) - y1 + 1;
    if (w > kGifMaxSide || h > kGifMaxSide) return false;
    const uint8_t* src = BufferPixels(buffer);
    const int bw = BufferWidth(buffer), bh = BufferHeight(buffer);
    if (src == nullptr) return false;

    std::vector<uint8_t> pixels(static_cast<size_t>(w * h), 0);
    const int sx1 = std::max(x1, 0), sx2 = std::min(x2, bw - 1);
    for (int y = std::max(y1, 0); y <= std::min(y2, bh - 1) && sx1 <= sx2; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y - y1) * w + (sx1 - x1), src + static_cast<size_t>(y) * bw + sx1,
                    static_cast<size_t>(sx2 - sx1 + 1));

    uint8_t dac[768];
    GetDac(dac);
    std::vector<uint8_t> data;
    // A corner left of or above the buffer is recorded as 0.
    if (!EncodeGif(pixels.data(), static_cast<int>(w), static_cast<int>(h), dac, data, std::max(x1, 0), std::max(y1, 0)))
        return false;
    return WriteWholeFile(dos_name, data.data(), data.size());
}

}  // namespace plat
