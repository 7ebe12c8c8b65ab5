// GIF reading: the header walk, colour tables, decoding through giflib and showing in the target.
#include "platform/gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/files.h"
#include "platform/video.h"

namespace plat {
namespace {

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Passes over a run of data sub-blocks starting at pos (each a length byte and that many bytes,
// ended by a zero length). false when the data ends first.
bool SkipSubBlocks(const uint8_t* data, size_t size, size_t* pos) {
    size_t p = *pos;
    while (p < size) {
        const uint8_t n = data[p++];
        if (n == 0) {
            *pos = p;
            return true;
        }
        if (size - p < n) return false;
        p += n;
    }
    return false;
}

// The header walk behind ReadGifInfo; *local_offset gets the offset of the first image's local
// colour table when it has one.
bool WalkHeader(const uint8_t* data, size_t size, GifInfo* info, size_t* local_offset) {
    if (data == nullptr || size < 13) return false;
    if (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0) return false;
    GifInfo g;
    g.width = Get16(data + 6);
    g.height = Get16(data + 8);
    const uint8_t packed = data[10];
    size_t pos = 13;
    if (packed & 0x80) {
        g.global_colour_table = true;
        g.colour_table_size = 2 << (packed & 7);
        const size_t bytes = static_cast<size_t>(g.colour_table_size) * 3;
        if (size - pos < bytes) return false;
        pos += bytes;
    }
    while (pos < size) {
        const uint8_t tag = data[pos];
        if (tag == 0x21) {  // extension: label, then sub-blocks
            if (size - pos < 2) break;
            pos += 2;
            if (!SkipSubBlocks(data, size, &pos)) break;
        } else if (tag == 0x2C) {  // image descriptor, then perhaps a local table
            if (size - pos < 10) break;
            const uint8_t* d = data + pos;
            const bool local = (d[9] & 0x80) != 0;
            const int local_size = local ? 2 << (d[9] & 7) : 0;
            if (size - pos - 10 < static_cast<size_t>(local_size) * 3) break;
            g.image_found = true;
            g.image_left = Get16(d + 1);
            g.image_top = Get16(d + 3);
            g.image_width = Get16(d + 5);
            g.image_height = Get16(d + 7);
            g.interlaced = (d[9] & 0x40) != 0;
            g.local_colour_table = local;
            g.local_table_size = local_size;
            *local_offset = pos + 10;
            break;
        } else {
            break;  // the trailer, or bytes that belong to no block
        }
    }
    *info = g;
    return true;
}

// giflib reads memory through this.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buf, int len) {
    auto* r = static_cast<MemoryReader*>(gif->UserData);
    if (len <= 0) return 0;
    const size_t n = std::min(static_cast<size_t>(len), r->size - r->pos);
    std::memcpy(buf, r->data + r->pos, n);
    r->pos += n;
    return static_cast<int>(n);
}

struct Decoded {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> pixels;
    int colours = 0;  // entries of the colour table that applies, 0 without one
    uint8_t palette[768] = {};  // six-bit
};

void TableToDac(const GifColorType* colours, int count, uint8_t* out) {
    for (int i = 0; i < count; ++i) {
        out[i * 3 + 0] = static_cast<uint8_t>(colours[i].Red >> 2);
        out[i * 3 + 1] = static_cast<uint8_t>(colours[i].Green >> 2);
        out[i * 3 + 2] = static_cast<uint8_t>(colours[i].Blue >> 2);
    }
}

// Decodes the first image of a GIF with its colour table. false on anything giflib rejects or a
// size outside the limits.
bool DecodeFirstImage(const uint8_t* data, size_t size, Decoded* out) {
    GifInfo info;
    if (!ReadGifInfo(data, size, &info) || !info.image_found) return false;
    const int w = info.image_width, h = info.image_height;
    if (w <= 0 || h <= 0 || w > kGifMaxSide || h > kGifMaxSide) return false;

    MemoryReader reader{data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
    if (gif == nullptr) return false;
    bool ok = false;
    bool done = false;
    while (!done) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) break;
            while (ext != nullptr)
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) {
                    done = true;
                    break;
                }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) break;  // the trailer (or junk) before any image
        done = true;
        if (DGifGetImageDesc(gif) == GIF_ERROR) break;
        const GifImageDesc& d = gif->Image;
        // The walk above and giflib must agree on the image; anything else is a damaged file.
        if (d.Width != w || d.Height != h) break;
        out->left = d.Left;
        out->top = d.Top;
        out->width = d.Width;
        out->height = d.Height;
        out->pixels.assign(static_cast<size_t>(d.Width) * d.Height, 0);
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (map != nullptr && map->Colors != nullptr) {
            out->colours = std::clamp(map->ColorCount, 0, 256);
            TableToDac(map->Colors, out->colours, out->palette);
        }
        ok = true;
        if (d.Interlace) {
            static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4 && ok; ++pass)
                for (int y = kStart[pass]; y < d.Height && ok; y += kStep[pass])
                    ok = DGifGetLine(gif, out->pixels.data() + static_cast<size_t>(y) * d.Width, d.Width) != GIF_ERROR;
        } else {
            for (int y = 0; y < d.Height && ok; ++y)
                ok = DGifGetLine(gif, out->pixels.data() + static_cast<size_t>(y) * d.Width, d.Width) != GIF_ERROR;
        }
    }
    DGifCloseFile(gif, &error);
    return ok;
}

// Copies the picture into the current target within the clip region, its top-left at (x0, y0).
void Blit(const Decoded& pic, long long x0, long long y0) {
    const int target = Target();
    uint8_t* dst = BufferPixels(target);
    if (dst == nullptr) return;
    const int tw = BufferWidth(target), th = BufferHeight(target);
    int cx1, cx2, cy1, cy2;
    GetClip(&cx1, &cx2, &cy1, &cy2);
    cx1 = std::max(cx1, 0);
    cy1 = std::max(cy1, 0);
    cx2 = std::min(cx2, tw - 1);
    cy2 = std::min(cy2, th - 1);
    const long long ax1 = std::max<long long>(x0, cx1), ax2 = std::min<long long>(x0 + pic.width - 1, cx2);
    const long long ay1 = std::max<long long>(y0, cy1), ay2 = std::min<long long>(y0 + pic.height - 1, cy2);
    if (ax1 > ax2 || ay1 > ay2) return;
    for (long long y = ay1; y <= ay2; ++y) {
        const uint8_t* from = pic.pixels.data() + static_cast<size_t>(y - y0) * pic.width + static_cast<size_t>(ax1 - x0);
        std::memcpy(dst + static_cast<size_t>(y) * tw + ax1, from, static_cast<size_t>(ax2 - ax1 + 1));
    }
    if (target == kScreen) MarkScreenDirty();
}

}  // namespace

bool ReadGifInfo(const uint8_t* data, size_t size, GifInfo* info) {
    size_t local_offset = 0;
    return WalkHeader(data, size, info, &local_offset);
}

int ReadGifInfoEntry(CatalogHandle handle, const std::string& name, GifInfo* info) {
    const int type = CatalogEntryType(handle, name);
    if (type < 0) return type;
    if (type != kCatGif) return kCatShort;
    std::vector<uint8_t> data;
    const int r = CatalogReadEntry(handle, name, data);
    if (r != kCatOk) return r;
    return ReadGifInfo(data.data(), data.size(), info) ? kCatOk : kCatShort;
}

int ShowGifMemory(const uint8_t* data, size_t size, int flags) {
    Decoded pic;
    if (!DecodeFirstImage(data, size, &pic)) return kCatShort;
    if ((flags & kGifSetPalette) && pic.colours > 0) SetDacRange(0, pic.colours, pic.palette);
    if (flags & kGifAtCursor) Blit(pic, CursorX(), CursorY());
    else Blit(pic, pic.left, pic.top);
    return 0;
}

int ShowGifFile(const std::string& dos_name, int flags) {
    std::vector<uint8_t> data;
    if (!ReadWholeFile(dos_name, data)) return 1;
    return ShowGifMemory(data.data(), data.size(), flags);
}

int ShowGifEntry(CatalogHandle handle, const std::string& name, int flags) {
    const int type = CatalogEntryType(handle, name);
    if (type < 0) return type;
    if (type != kCatGif) return kCatShort;
    std::vector<uint8_t> data;
    const int r = CatalogReadEntry(handle, name, data);
    if (r != kCatOk) return r;
    return ShowGifMemory(data.data(), data.size(), flags);
}

int ReadGifPaletteMemory(const uint8_t* data, size_t size, uint8_t out[768]) {
    GifInfo info;
    size_t offset = 13, local_offset = 0;
    if (!WalkHeader(data, size, &info, &local_offset)) return -2;
    int colours = info.colour_table_size;
    if (!info.global_colour_table) {
        if (!info.image_found || !info.local_colour_table) return -2;
        offset = local_offset;
        colours = info.local_table_size;
    }
    std::memset(out, 0, 768);
    for (int i = 0; i < colours * 3 && i < 768; ++i) out[i] = static_cast<uint8_t>(data[offset + i] >> 2);
    return 0;
}

int ReadGifPalette(const std::string& dos_name, uint8_t out[768]) {
    std::vector<uint8_t> data;
    if (!ReadWholeFile(dos_name, data)) return -1;
    return ReadGifPaletteMemory(data.data(), data.size(), out);
}

}  // namespace plat
