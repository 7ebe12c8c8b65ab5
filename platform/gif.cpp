// GIF reading: the header walk, colour tables, decoding through giflib and showing in the target.
#include "platform/gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/files.h"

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
    if (info.width <= 0 || info.height <= 0 || info.width > kGifMaxSide || info.height > kGifMaxSide) return false;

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
        if (d.Width != info.width || d.Height != info.height) break;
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

bool ReadGifInfo(const uint8_t* data, size_t size, GifInfo* out) {
    if (data == nullptr || size < 13) return false;
    if (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0) return false;
    GifInfo info;
    info.screen_width = Get16(data + 6);
    info.screen_height = Get16(data + 8);
    const uint8_t packed = data[10];
    size_t pos = 13;
    if (packed & 0x80) {
        info.global_table = true;
        info.global_colours = 2 << (packed & 7);
        info.global_offset = pos;
        const size_t bytes = static_cast<size_t>(info.global_colours) * 3;
        if (size - pos < bytes) return false;
        pos += bytes;
    }
    while (pos < size) {
        const uint8_t tag = data[pos];
        if (tag == 0x21) {  // extension: label, then sub-blocks
            if (size - pos < 2) break;
            pos += 2;
            if (!SkipSubBlocks(data, size, &pos)) break;
        } else if (tag == 0x2C) {  // image descriptor
            if (size - pos < 10) break;
            const uint8_t* d = data + pos;
            info.left = Get16(d + 1);
            info.top = Get16(d + 3);
            info.width = Get16(d + 5);
            info.height = Get16(d + 7);
            info.interlaced = (d[9] & 0x40) != 0;
            pos += 10;
            if (d[9] & 0x80) {
                info.local_table = true;
                info.local_colours = 2 << (d[9] & 7);
                info.local_offset = pos;
                if (size - pos < static_cast<size_t>(info.local_colours) * 3) {
                    info.local_table = false;
                    info.local_colours = 0;
                    info.local_offset = 0;
                    break;
                }
            }
            info.image_found = true;
            break;
        } else {
            break;  // the trailer, or bytes that belong to no block
        }
    }
    *out = info;
    return true;
}

int CatalogGifInfo(CatalogHandle handle, const std::string& name, GifInfo* out) {
    CatalogEntry entry;
    int r = CatalogFind(handle, name, &entry);
    if (r != kCatOk) return r;
    if (entry.type != kCatGif) return kCatShort;
    std::vector<uint8_t> data;
    r = CatalogReadEntry(handle, name, data);
    if (r != kCatOk) return r;
    return ReadGifInfo(data.data(), data.size(), out) ? kCatOk : kCatShort;
}

int ShowGif(const uint8_t* data, size_t size, int flags) {
    Decoded pic;
    if (!DecodeFirstImage(data, size, &pic)) return kGifBadPicture;
    if ((flags & kGifSetPalette) && pic.colours > 0) SetDacRange(0, pic.colours, pic.palette);
    if (flags & kGifAtCursor) Blit(pic, CursorX(), CursorY());
    else Blit(pic, pic.left, pic.top);
    return kGifOk;
}

int ShowGifFile(const std::string& dos_name, int flags) {
    std::vector<uint8_t> data;
    if (!ReadWholeFile(dos_name, data)) return kGifNoFile;
    return ShowGif(data.data(), data.size(), flags);
}

int CatalogShowGif(CatalogHandle handle, const std::string& name, int flags) {
    CatalogEntry entry;
    int r = CatalogFind(handle, name, &entry);
    if (r != kCatOk) return r;
    if (entry.type != kCatGif) return kGifBadPicture;
    std::vector<uint8_t> data;
    r = CatalogReadEntry(handle, name, data);
    if (r != kCatOk) return r;
    return ShowGif(data.data(), data.size(), flags);
}

int ReadGifPalette(const uint8_t* data, size_t size, uint8_t out[768]) {
    GifInfo info;
    if (!ReadGifInfo(data, size, &info)) return kGifPaletteNotGif;
    size_t offset = 0;
    int colours = 0;
    if (info.global_table) {
        offset = info.global_offset;
        colours = info.global_colours;
    } else if (info.local_table) {
        offset = info.local_offset;
        colours = info.local_colours;
    } else {
        return kGifPaletteNotGif;
    }
    colours = std::min(colours, 256);
    std::memset(out, 0, 768);
    for (int i = 0; i < colours * 3; ++i) out[i] = static_cast<uint8_t>(data[offset + i] >> 2);
    return 0;
}

int ReadGifPalette(const std::string& dos_name, uint8_t out[768]) {
    std::vector<uint8_t> data;
    if (!ReadWholeFile(dos_name, data)) return kGifPaletteMissing;
    return ReadGifPalette(data.data(), data.size(), out);
}

}  // namespace plat
