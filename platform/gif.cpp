// GIF reading: the header walk, colour tables, decoding through giflib and showing in the target.
#include "platform/gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <list>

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

// The part of a width x height picture with its top-left at (x0, y0) that falls within the current
// target and its clip region: target rows ay1..ay2, columns ax1..ax2; empty when ax1 > ax2.
struct Placement {
    uint8_t* dst = nullptr;
    int stride = 0;
    long long ax1 = 0, ax2 = -1, ay1 = 0, ay2 = -1;
    bool Empty() const { return dst == nullptr || ax1 > ax2 || ay1 > ay2; }
};

Placement Place(int width, int height, long long x0, long long y0) {
    Placement p;
    const int target = Target();
    p.dst = BufferPixels(target);
    if (p.dst == nullptr) return p;
    p.stride = BufferWidth(target);
    int cx1, cx2, cy1, cy2;
    GetClip(&cx1, &cx2, &cy1, &cy2);
    cx1 = std::max(cx1, 0);
    cy1 = std::max(cy1, 0);
    cx2 = std::min(cx2, p.stride - 1);
    cy2 = std::min(cy2, BufferHeight(target) - 1);
    p.ax1 = std::max<long long>(x0, cx1);
    p.ax2 = std::min<long long>(x0 + width - 1, cx2);
    p.ay1 = std::max<long long>(y0, cy1);
    p.ay2 = std::min<long long>(y0 + height - 1, cy2);
    return p;
}

// Copies the picture into the current target within the clip region, its top-left at (x0, y0).
// false when no part of it shows.
bool Blit(const Decoded& pic, long long x0, long long y0) {
    const Placement p = Place(pic.width, pic.height, x0, y0);
    if (p.Empty()) return false;
    for (long long y = p.ay1; y <= p.ay2; ++y) {
        const uint8_t* from = pic.pixels.data() + static_cast<size_t>(y - y0) * pic.width + static_cast<size_t>(p.ax1 - x0);
        std::memcpy(p.dst + static_cast<size_t>(y) * p.stride + p.ax1, from, static_cast<size_t>(p.ax2 - p.ax1 + 1));
    }
    return true;
}

// Pictures shown lately, kept as runs of one colour within a row, so that showing one again
// skips the decoding. The game's backgrounds are mostly flat: a few thousand runs each, a few
// tens of kilobytes kept instead of a 300-kilobyte page.
struct Run {
    uint16_t length;
    uint8_t colour;
};

struct KeptPicture {
    std::vector<uint8_t> source;  // the GIF bytes it came from: the key
    Decoded header;               // everything but the pixels
    std::vector<uint32_t> row_start;  // each row's first run, then the end of the runs
    std::vector<Run> runs;
    size_t Bytes() const { return source.size() + row_start.size() * sizeof(uint32_t) + runs.size() * sizeof(Run); }
};

constexpr size_t kKeptPictureBytes = 1024 * 1024;  // the most kept at once
std::list<KeptPicture> g_kept;                     // the one shown last first
size_t g_kept_bytes = 0;

const KeptPicture* Recall(const uint8_t* data, size_t size) {
    for (auto it = g_kept.begin(); it != g_kept.end(); ++it) {
        if (it->source.size() != size || std::memcmp(it->source.data(), data, size) != 0) continue;
        g_kept.splice(g_kept.begin(), g_kept, it);
        return &g_kept.front();
    }
    return nullptr;
}

// Keeps a freshly decoded picture, making room by forgetting the ones shown longest ago; nullptr
// (nothing kept) when its runs would take more than a quarter of the room.
const KeptPicture* Keep(const uint8_t* data, size_t size, const Decoded& pic) {
    KeptPicture k;
    k.row_start.reserve(static_cast<size_t>(pic.height) + 1);
    const size_t limit = kKeptPictureBytes / 4;
    for (int y = 0; y < pic.height; ++y) {
        k.row_start.push_back(static_cast<uint32_t>(k.runs.size()));
        const uint8_t* row = pic.pixels.data() + static_cast<size_t>(y) * pic.width;
        for (int x = 0; x < pic.width;) {
            int end = x + 1;
            while (end < pic.width && row[end] == row[x]) ++end;
            k.runs.push_back({static_cast<uint16_t>(end - x), row[x]});
            x = end;
        }
        if (k.runs.size() * sizeof(Run) + size > limit) return nullptr;
    }
    k.row_start.push_back(static_cast<uint32_t>(k.runs.size()));
    k.runs.shrink_to_fit();
    k.source.assign(data, data + size);
    k.header.left = pic.left;
    k.header.top = pic.top;
    k.header.width = pic.width;
    k.header.height = pic.height;
    k.header.colours = pic.colours;
    std::memcpy(k.header.palette, pic.palette, sizeof pic.palette);
    while (!g_kept.empty() && g_kept_bytes + k.Bytes() > kKeptPictureBytes) {
        g_kept_bytes -= g_kept.back().Bytes();
        g_kept.pop_back();
    }
    g_kept_bytes += k.Bytes();
    g_kept.push_front(std::move(k));
    return &g_kept.front();
}

// Blit for a kept picture: the runs of each row, cut to the columns that show.
bool BlitRuns(const KeptPicture& pic, long long x0, long long y0) {
    const Placement p = Place(pic.header.width, pic.header.height, x0, y0);
    if (p.Empty()) return false;
    const long long from = p.ax1 - x0, to = p.ax2 - x0 + 1;  // picture columns from..to-1
    for (long long y = p.ay1; y <= p.ay2; ++y) {
        uint8_t* out = p.dst + static_cast<size_t>(y) * p.stride;
        const size_t row = static_cast<size_t>(y - y0);
        long long x = 0;
        for (uint32_t i = pic.row_start[row]; i < pic.row_start[row + 1] && x < to; ++i) {
            const long long end = x + pic.runs[i].length;
            const long long a = std::max(x, from), b = std::min(end, to);
            if (a < b) std::memset(out + (x0 + a), pic.runs[i].colour, static_cast<size_t>(b - a));
            x = end;
        }
    }
    return true;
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
    Decoded fresh;
    const KeptPicture* kept = data != nullptr ? Recall(data, size) : nullptr;
    if (kept == nullptr) {
        if (!DecodeFirstImage(data, size, &fresh)) return kCatShort;
        kept = Keep(data, size, fresh);
    }
    const Decoded& pic = kept != nullptr ? kept->header : fresh;
    if ((flags & kGifSetPalette) && pic.colours > 0) SetDacRange(0, pic.colours, pic.palette);
    const long long x = (flags & kGifAtCursor) ? CursorX() : pic.left;
    const long long y = (flags & kGifAtCursor) ? CursorY() : pic.top;
    const bool drew = kept != nullptr ? BlitRuns(*kept, x, y) : Blit(fresh, x, y);
    if (drew && Target() == kScreen) MarkScreenDirty();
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
