// GIF decoding and encoding through giflib.
#include "platform/gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/files.h"
#include "platform/video.h"

namespace plat {
namespace {

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
    auto* r = static_cast<MemoryReader*>(gif->UserData);
    const size_t n = std::min(static_cast<size_t>(length < 0 ? 0 : length), r->size - r->pos);
    std::memcpy(out, r->data + r->pos, n);
    r->pos += n;
    return static_cast<int>(n);
}

int WriteToVector(GifFileType* gif, const GifByteType* in, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), in, in + length);
    return length;
}

// A decoded picture: its first image, placed in the logical screen.
struct Picture {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint8_t palette6[768] = {};
    bool has_palette = false;
};

void TakePalette(const ColorMapObject* map, Picture& pic) {
    if (!map || !map->Colors) return;
    const int n = std::min(map->ColorCount, 256);
    for (int i = 0; i < n; ++i) {
        pic.palette6[i * 3] = map->Colors[i].Red >> 2;
        pic.palette6[i * 3 + 1] = map->Colors[i].Green >> 2;
        pic.palette6[i * 3 + 2] = map->Colors[i].Blue >> 2;
    }
    pic.has_palette = true;
}

constexpr int64_t kMaxPicturePixels = 1 << 24;

// Reads the raster of the image just described, de-interlacing it.
bool ReadRaster(GifFileType* gif, Picture& pic) {
    const int w = pic.width, h = pic.height;
    if (!gif->Image.Interlace) {
        for (int y = 0; y < h; ++y)
            if (DGifGetLine(gif, pic.pixels.data() + static_cast<size_t>(y) * w, w) != GIF_OK) return false;
        return true;
    }
    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < h; y += kStep[pass])
            if (DGifGetLine(gif, pic.pixels.data() + static_cast<size_t>(y) * w, w) != GIF_OK) return false;
    return true;
}

// Decodes the first image of a GIF; extension blocks are skipped.
bool Decode(const uint8_t* data, size_t size, Picture& pic) {
    if (!data || size < 13) return false;
    MemoryReader reader{data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
    if (!gif) return false;
    bool ok = false;
    for (bool more = true; more;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) != GIF_OK) break;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            more = false;
            if (DGifGetImageDesc(gif) != GIF_OK) break;
            const GifImageDesc& d = gif->Image;
            const int64_t count = static_cast<int64_t>(d.Width) * d.Height;
            if (d.Width <= 0 || d.Height <= 0 || count > kMaxPicturePixels) break;
            pic.left = d.Left;
            pic.top = d.Top;
            pic.width = d.Width;
            pic.height = d.Height;
            pic.pixels.assign(static_cast<size_t>(count), 0);
            TakePalette(d.ColorMap ? d.ColorMap : gif->SColorMap, pic);
            ok = ReadRaster(gif, pic);
        } else if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) != GIF_OK) break;
            while (ext != nullptr)
                if (DGifGetExtensionNext(gif, &ext) != GIF_OK) {
                    more = false;
                    break;
                }
        } else {
            more = false;  // the end of the file before any image
        }
    }
    DGifCloseFile(gif, &error);
    return ok;
}

// Copies the picture into the current target at (x, y), opaque, within the clip region.
void Blit(const Picture& pic, int x, int y) {
    const int target = Target();
    uint8_t* dst = BufferPixels(target);
    const int bw = BufferWidth(target);
    int cx1, cx2, cy1, cy2;
    GetClip(&cx1, &cx2, &cy1, &cy2);
    const int xa = std::max(x, cx1), xb = std::min(x + pic.width - 1, cx2);
    const int ya = std::max(y, cy1), yb = std::min(y + pic.height - 1, cy2);
    if (!dst || xa > xb || ya > yb) return;
    for (int row = ya; row <= yb; ++row)
        std::memcpy(dst + static_cast<size_t>(row) * bw + xa,
                    pic.pixels.data() + static_cast<size_t>(row - y) * pic.width + (xa - x), xb - xa + 1);
    if (target == kScreen) MarkScreenDirty();
}

int Show(const Picture& pic, int flags) {
    const int x = (flags & kGifAtCursor) ? CursorX() : CursorX() + pic.left;
    const int y = (flags & kGifAtCursor) ? CursorY() : CursorY() + pic.top;
    Blit(pic, x, y);
    if ((flags & kGifSetPalette) && pic.has_palette) SetDac(pic.palette6);
    return 0;
}

}  // namespace

int ShowGifMemory(const uint8_t* data, size_t size, int flags) {
    Picture pic;
    if (!Decode(data, size, pic)) return kCatShort;
    return Show(pic, flags);
}

int ShowGifFile(const std::string& dos_name, int flags) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(dos_name, bytes)) return 1;
    return ShowGifMemory(bytes.data(), bytes.size(), flags);
}

int ShowGifEntry(CatalogHandle handle, const std::string& name, int flags) {
    const int type = CatalogEntryType(handle, name);
    if (type < 0) return type;
    if (type != kCatGif) return kCatShort;
    std::vector<uint8_t> bytes;
    const int r = CatalogReadEntry(handle, name, bytes);
    if (r != kCatOk) return r;
    return ShowGifMemory(bytes.data(), bytes.size(), flags);
}

bool ReadGifInfo(const uint8_t* data, size_t size, GifInfo* info) {
    if (!data || size < 13 || std::memcmp(data, "GIF", 3) != 0) return false;
    if (std::memcmp(data + 3, "87a", 3) != 0 && std::memcmp(data + 3, "89a", 3) != 0) return false;
    info->width = data[6] | (data[7] << 8);
    info->height = data[8] | (data[9] << 8);
    info->global_colour_table = (data[10] & 0x80) != 0;
    info->colour_table_size = info->global_colour_table ? 2 << (data[10] & 7) : 0;
    return true;
}

int ReadGifPaletteMemory(const uint8_t* data, size_t size, uint8_t out[768]) {
    GifInfo info;
    if (!ReadGifInfo(data, size, &info) || !info.global_colour_table) return -2;
    const size_t need = 13 + static_cast<size_t>(info.colour_table_size) * 3;
    if (size < need) return -2;
    std::memset(out, 0, 768);
    for (int i = 0; i < info.colour_table_size * 3 && i < 768; ++i) out[i] = data[13 + i] >> 2;
    return 0;
}

int ReadGifPalette(const std::string& dos_name, uint8_t out[768]) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(dos_name, bytes)) return -1;
    return ReadGifPaletteMemory(bytes.data(), bytes.size(), out);
}

std::vector<uint8_t> EncodeGif(const uint8_t* pixels, int width, int height, const uint8_t palette6[768]) {
    std::vector<uint8_t> out;
    if (!pixels || width <= 0 || height <= 0 || width > 65535 || height > 65535) return out;
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i].Red = ExpandDac(palette6[i * 3]);
        colours[i].Green = ExpandDac(palette6[i * 3 + 1]);
        colours[i].Blue = ExpandDac(palette6[i * 3 + 2]);
    }
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
    if (!gif) return {};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    EGifSetGifVersion(gif, false);  // GIF87a: nothing here needs the later version
    bool ok = map && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    for (int y = 0; ok && y < height; ++y) {
        std::memcpy(row.data(), pixels + static_cast<size_t>(y) * width, width);
        ok = EGifPutLine(gif, row.data(), width) == GIF_OK;
    }
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    GifFreeMapObject(map);
    if (!ok) out.clear();
    return out;
}

bool WriteGifFile(const std::string& dos_name, const uint8_t* pixels, int width, int height,
                  const uint8_t palette6[768]) {
    const std::vector<uint8_t> bytes = EncodeGif(pixels, width, height, palette6);
    return !bytes.empty() && WriteWholeFile(dos_name, bytes.data(), bytes.size());
}

bool WriteBufferGif(const std::string& dos_name, int x1, int y1, int x2, int y2, int buffer) {
    if (!BufferValid(buffer)) return false;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int w = x2 - x1 + 1, h = y2 - y1 + 1;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
    const int old = Target();
    SetTarget(buffer);
    ReadBlock(x1, y1, w, h, pixels.data());
    SetTarget(old);
    uint8_t dac[768];
    GetDac(dac);
    return WriteGifFile(dos_name, pixels.data(), w, h, dac);
}

}  // namespace plat
