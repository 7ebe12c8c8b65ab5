// GIF writing: raw images and page rectangles as GIF87a with a 256-colour global table.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/files.h"
#include "platform/gif.h"
#include "platform/video.h"

namespace plat {
namespace {

// giflib's output callback: UserData is the vector EncodeGif handed to EGifOpen. The returned
// count must equal len, since giflib takes any other value as a failed write.
int WriteToMemory(GifFileType* gif, const GifByteType* buf, int len) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    if (len <= 0) return 0;
    out->insert(out->end(), buf, buf + len);
    return len;
}

}  // namespace

// Returns the whole file in memory, or an empty vector on bad arguments or any giflib failure. The
// offsets enlarge the logical screen rather than crop: left 10 with width 100 declares a screen
// 110 wide and puts the image at column 10.
std::vector<uint8_t> EncodeGif(const uint8_t* pixels, int width, int height, const uint8_t palette6[768], int left,
                               int top) {
    if (pixels == nullptr || palette6 == nullptr || width <= 0 || height <= 0 || left < 0 || top < 0) return {};
    // GIF stores screen sizes in 16 bits; widening before the addition keeps the check itself from
    // overflowing.
    if (static_cast<long long>(left) + width > 65535 || static_cast<long long>(top) + height > 65535) return {};

    GifColorType colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i].Red = ExpandDac(palette6[i * 3 + 0]);
        colours[i].Green = ExpandDac(palette6[i * 3 + 1]);
        colours[i].Blue = ExpandDac(palette6[i * 3 + 2]);
    }
    ColorMapObject* map = GifMakeMapObject(256, colours);
    if (map == nullptr) return {};

    std::vector<uint8_t> bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteToMemory, &error);
    if (gif == nullptr) {
        GifFreeMapObject(map);
        return {};
    }
    EGifSetGifVersion(gif, false);  // GIF87a: the file has no extension blocks
    // The null local map makes the image use the global one. After a failure no row is written,
    // but the file is still closed below to free gif.
    bool ok = EGifPutScreenDesc(gif, left + width, top + height, 8, 0, map) != GIF_ERROR &&
              EGifPutImageDesc(gif, left, top, width, height, false, nullptr) != GIF_ERROR;
    // giflib masks the line it is given, so each row goes through a copy.
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    for (int y = 0; y < height && ok; ++y) {
        std::memcpy(row.data(), pixels + static_cast<size_t>(y) * width, static_cast<size_t>(width));
        ok = EGifPutLine(gif, row.data(), width) != GIF_ERROR;
    }
    // Closing writes the trailer and frees the screen's own copy of the colour map.
    if (EGifCloseFile(gif, &error) == GIF_ERROR) ok = false;
    // The map made above still belongs to this function, because the screen descriptor took a
    // copy.
    GifFreeMapObject(map);
    if (!ok) return {};
    return bytes;
}

bool WriteGifFile(const std::string& dos_name, const uint8_t* pixels, int width, int height,
                  const uint8_t palette6[768]) {
    const std::vector<uint8_t> data = EncodeGif(pixels, width, height, palette6);
    return !data.empty() && WriteWholeFile(dos_name, data.data(), data.size());
}

// The corners are inclusive and may come in either order. Parts of the rectangle outside the
// buffer stay colour 0, so the image keeps its full requested size.
bool WriteBufferGif(const std::string& dos_name, int x1, int y1, int x2, int y2, int buffer) {
    if (!BufferValid(buffer)) return false;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const long long w = static_cast<long long>(x2) - x1 + 1, h = static_cast<long long>(y2) - y1 + 1;
    if (w > kGifMaxSide || h > kGifMaxSide) return false;
    const uint8_t* src = BufferPixels(buffer);
    const int bw = BufferWidth(buffer), bh = BufferHeight(buffer);
    if (src == nullptr) return false;

    std::vector<uint8_t> pixels(static_cast<size_t>(w * h), 0);
    // For x1 = -5 and x2 = 4, w is 10 and sx1 is 0, so buffer columns 0 to 4 land in image columns
    // 5 to 9. A rectangle wholly outside copies nothing.
    const int sx1 = std::max(x1, 0), sx2 = std::min(x2, bw - 1);
    for (int y = std::max(y1, 0); y <= std::min(y2, bh - 1) && sx1 <= sx2; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y - y1) * w + (sx1 - x1), src + static_cast<size_t>(y) * bw + sx1,
                    static_cast<size_t>(sx2 - sx1 + 1));

    uint8_t dac[768];
    GetDac(dac);
    const std::vector<uint8_t> data =
        EncodeGif(pixels.data(), static_cast<int>(w), static_cast<int>(h), dac, std::max(x1, 0), std::max(y1, 0));
    return !data.empty() && WriteWholeFile(dos_name, data.data(), data.size());
}

}  // namespace plat
