#include "ui/button_images.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/font.h"
#include "platform/video.h"

namespace {

struct Face {
    bool kept = false;                  // else the face is drawn each time
    struct Run {
        int at;    // the first pixel's offset in the target
        int from;  // and in pixels
        int length;
    };
    std::vector<Run> runs;  // the pixels the drawing sets, row by row, left to right
    std::vector<uint8_t> pixels;
    int colour = 0, cursor_x = 0, cursor_y = 0;
};

// What a face depends on: the button's fields, the state, the target's size and the spacing
// of the characters; the caption up to its end, the rest of the array zero.
struct FaceKey {
    int32_t target_width, target_height, spacing;
    int16_t x, y, width, height;
    uint8_t label_colour, enabled, style, font, pressed;
    char label[kMaxButtonLabel + 1];
    char tail[(8 - (25 + kMaxButtonLabel + 1) % 8) % 8];  // no padding, a whole number of words: always zero
    bool operator==(const FaceKey& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};
static_assert(std::has_unique_object_representations_v<FaceKey>, "compared and hashed as bytes");

struct FaceKeyHash {
    size_t operator()(const FaceKey& k) const {
        static_assert(sizeof k % 8 == 0, "hashed eight bytes at a time");
        const auto* p = reinterpret_cast<const unsigned char*>(&k);
        uint64_t h = 0x9E3779B97F4A7C15ull;
        for (size_t i = 0; i < sizeof k; i += 8) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            h = (h ^ w) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 29;
        }
        return static_cast<size_t>(h);
    }
};

std::unordered_map<FaceKey, Face, FaceKeyHash> g_faces;
// The faces looked up last, by the low bits of their hash: a set drawn again and again finds its
// faces here without walking the table. The faces stay where the table put them until it is
// cleared, and the slots are cleared with it.
struct RecentFace {
    size_t hash = 0;
    const Face* face = nullptr;
    FaceKey key;
};
constexpr size_t kRecentFaces = 64;
RecentFace g_recent[kRecentFaces];

void ClearFaces() {
    g_faces.clear();
    for (RecentFace& r : g_recent) r.face = nullptr;
}

const Face* FindFace(const FaceKey& key, size_t hash) {
    RecentFace& r = g_recent[hash % kRecentFaces];
    if (r.face && r.hash == hash && r.key == key) return r.face;
    const auto it = g_faces.find(key);
    if (it == g_faces.end()) return nullptr;
    r = {hash, &it->second, key};
    return r.face;
}
// The faces kept at most: past it the cache starts again, so a long session with ever new
// captions cannot grow it without end.
constexpr size_t kMaxFaces = 1024;
// Two blank pages, one all 0x00 and one all 0xFF: a pixel the drawing sets is the same on both.
std::vector<uint8_t> g_low, g_high;

FaceKey KeyOf(const Button& b, bool pressed, int width, int height) {
    FaceKey k;
    std::memset(&k, 0, sizeof k);
    k.target_width = width;
    k.target_height = height;
    k.spacing = plat::CharSpacing();
    k.x = b.x;
    k.y = b.y;
    k.width = b.width;
    k.height = b.height;
    k.label_colour = b.label_colour;
    k.enabled = b.enabled;
    k.style = b.style;
    k.font = b.font;
    k.pressed = pressed;
    std::memcpy(k.label, b.label, strnlen(b.label, sizeof b.label));
    return k;
}

// Draws on a blank page of the target's size; returns the target as it was.
void DrawOn(std::vector<uint8_t>& page, int width, int height, FaceDrawing draw, Face* after) {
    const int old = plat::Target();
    const int handle = plat::DefineBuffer(page.data(), width, height);
    plat::SetTarget(handle);
    draw();
    after->colour = plat::Color();
    after->cursor_x = plat::CursorX();
    after->cursor_y = plat::CursorY();
    plat::SetTarget(old);
    plat::ReleaseBuffer(handle);
}

bool Learn(int width, int height, FaceDrawing draw, Face* face) {
    const size_t n = static_cast<size_t>(width) * height;
    if (g_low.size() != n) {
        g_low.assign(n, 0x00);
        g_high.assign(n, 0xFF);
    }
    Face other;
    DrawOn(g_low, width, height, draw, face);
    DrawOn(g_high, width, height, draw, &other);
    // Rows the drawing left alone are still blank on both pages: only the others are looked at
    // pixel by pixel (and blanked again).
    const std::vector<uint8_t> zeros(width, 0x00), ones(width, 0xFF);
    int x1 = width, x2 = -1, y1 = height, y2 = -1;
    bool keep = true;  // a whole row set is not a small box: not kept
    for (int y = 0; y < height; ++y) {
        uint8_t* lo = &g_low[static_cast<size_t>(y) * width];
        uint8_t* hi = &g_high[static_cast<size_t>(y) * width];
        if (std::memcmp(lo, zeros.data(), width) == 0 && std::memcmp(hi, ones.data(), width) == 0) continue;
        if (std::memcmp(lo, hi, width) == 0) keep = false;
        for (int x = 0; x < width; ++x)
            if (lo[x] == hi[x]) {
                x1 = std::min(x1, x);
                x2 = std::max(x2, x);
                y1 = std::min(y1, y);
                y2 = std::max(y2, y);
            }
    }
    keep = keep && x2 >= 0;
    if (keep) {
        for (int y = y1; y <= y2; ++y) {
            const size_t row = static_cast<size_t>(y) * width;
            for (int x = x1; x <= x2;) {
                if (g_low[row + x] != g_high[row + x]) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x <= x2 && g_low[row + x] == g_high[row + x]) ++x;
                face->runs.push_back({static_cast<int>(row) + start, static_cast<int>(face->pixels.size()), x - start});
                face->pixels.insert(face->pixels.end(), &g_low[row + start], &g_low[row + x]);
            }
        }
        keep = face->colour == other.colour && face->cursor_x == other.cursor_x && face->cursor_y == other.cursor_y;
    }
    for (int y = y1; y <= y2; ++y) {
        std::memset(&g_low[static_cast<size_t>(y) * width], 0x00, width);
        std::memset(&g_high[static_cast<size_t>(y) * width], 0xFF, width);
    }
    return keep;
}

void Paste(const Face& f, uint8_t* pixels) {
    for (const Face::Run& r : f.runs) std::memcpy(pixels + r.at, &f.pixels[r.from], r.length);
}

}  // namespace

bool DrawButtonFace(const Button& b, bool pressed, FaceDrawing draw) {
    const int target = plat::Target();
    uint8_t* pixels = plat::BufferPixels(target);
    const int width = plat::BufferWidth(target), height = plat::BufferHeight(target);
    int cx1, cx2, cy1, cy2;
    plat::GetClip(&cx1, &cx2, &cy1, &cy2);
    // Kept faces are for unclipped drawing only.
    if (!pixels || cx1 != 0 || cy1 != 0 || cx2 != width - 1 || cy2 != height - 1) {
        draw();
        return false;
    }
    const FaceKey key = KeyOf(b, pressed, width, height);
    const Face* found = FindFace(key, FaceKeyHash{}(key));
    if (!found) {
        Face face;
        const bool keep = Learn(width, height, draw, &face);
        draw();  // the real drawing, this time on the target
        face.kept = keep;
        if (!keep) face = Face{};
        if (g_faces.size() >= kMaxFaces) ClearFaces();
        g_faces.emplace(key, std::move(face));
        return false;
    }
    const Face& f = *found;
    if (!f.kept) {
        draw();
        return false;
    }
    Paste(f, pixels);
    plat::SetColor(f.colour);
    plat::MoveTo(f.cursor_x, f.cursor_y);
    if (target == plat::kScreen) plat::MarkScreenDirty();
    return true;
}

void ForgetButtonFaces() { ClearFaces(); }
