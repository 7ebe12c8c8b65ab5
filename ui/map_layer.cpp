#include "ui/map_layer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/state/mapdata.h"
#include "core/state/nation.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "platform/video.h"
#include "ui/highlights.h"
#include "ui/mapview.h"
#include "ui/pages.h"
#include "ui/sprites.h"

namespace {

constexpr int kNoMarker = 5000;
constexpr int kLandPositions = 157;
// Places are kept in window coordinates of a map scrolled to (0, 0): the map picture's point
// (x, y) is at (x + kMapWindowX, y + kMapWindowY).

// A sprite drawn at a place; no pixels: nothing drawn.
struct Stamp {
    const uint8_t* pixels = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Stamp&) const = default;
};

// A territory outline drawn in a colour; no points: nothing drawn (and no colour set).
struct Outline {
    const int16_t* points = nullptr;
    int colour = 0;
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // the points' bounds
    bool operator==(const Outline&) const = default;
};

// Everything the still part shows, in drawing order: outlines, markers, cities.
struct Still {
    Outline borders[kPositions];
    Stamp markers[kLandPositions];
    Stamp cities[kLandPositions];
};

struct Rect {
    int x1, y1, x2, y2;  // inclusive, map picture coordinates
};

int PopulationMarkerValue(int p) {
    const TerrRecord& t = Terr[p + 1];
    int v = PopLimit(TerrFlag[p]);
    if (t.NumOccupyingNations == 1) {
        for (int n = 1; n <= 9; ++n)
            if (t.NumTok[n - 1] > 0 && HasAdvance(n, kAgriculture)) ++v;
    } else if (t.NumOccupyingNations == 0 && (CityBuilt[p].flags & kCityPresent)) {
        const int owner = CityBuilt[p].owner;
        if (owner >= 1 && owner <= 9 && HasAdvance(owner, kAgriculture)) ++v;
    }
    return v;
}

template <class Visit>
void WalkOutline(const int16_t* b, Visit visit) {
    const int count = b[0];
    int row = b[1];
    for (int i = 0; i < count; ++i) {
        int x = b[2 + i];
        if (x >= 0)
            ++row;
        else
            x = -x;
        visit(x, row);
    }
}

Outline OutlineOf(const int16_t* points, int colour) {
    Outline o{points, colour, 1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    WalkOutline(points, [&](int x, int row) {
        o.x1 = std::min(o.x1, x);
        o.x2 = std::max(o.x2, x);
        o.y1 = std::min(o.y1, row);
        o.y2 = std::max(o.y2, row);
    });
    return o;
}

Stamp StampOf(const Sprite& s, int x, int y) {
    if (s.width == 0 || !s.pixels) return {};
    return {s.pixels, x, y, s.width, s.height};
}

void Collect(Still& still) {
    for (int p = 0; p < kPositions; ++p) {
        const int colour = TerrBorderColour[p];
        const int t = TerritoryOfPosition[p];
        still.borders[p] = colour && t < kBorderTerritories && TerrBorders[t] ? OutlineOf(TerrBorders[t], colour) : Outline{};
    }
    for (int p = 0; p < kLandPositions; ++p) {
        const TerrFlagRecord& f = TerrFlag[p];
        still.markers[p] = TerrInPlay[p] && f.limit_x < kNoMarker
                               ? StampOf(PopLimitMarker(PopulationMarkerValue(p)), f.limit_x, f.limit_y)
                               : Stamp{};
        const int owner = CityBuilt[p].owner;
        still.cities[p] = UnitDisplay >= 1 && (CityBuilt[p].flags & kCityPresent) && f.city_x < kNoMarker &&
                                  owner < kSpriteNations
                              ? StampOf(CitySprite[owner], f.city_x, f.city_y)
                              : Stamp{};
    }
}

// Draws the still part into the current target with the window point (x, y) at (x - sx, y - sy),
// within the clip (x1..x2, y1..y2) of the target, which the caller has set as the target's clip.
void DrawStill(const Still& still, int sx, int sy, int x1, int x2, int y1, int y2) {
    const auto outside = [&](int ax1, int ay1, int ax2, int ay2) {
        return ax2 - sx < x1 || ax1 - sx > x2 || ay2 - sy < y1 || ay1 - sy > y2;
    };
    for (const Outline& o : still.borders) {
        if (!o.points) continue;
        plat::SetColor(o.colour);
        if (outside(o.x1, o.y1, o.x2, o.y2)) continue;
        WalkOutline(o.points, [&](int x, int row) {
            const int px = x - sx, py = row - sy;
            if (px >= x1 && px <= x2 && py >= y1 && py <= y2) plat::Point(px, py);
        });
    }
    for (const Stamp* list : {still.markers, still.cities})
        for (int p = 0; p < kLandPositions; ++p) {
            const Stamp& s = list[p];
            if (s.pixels && !outside(s.x, s.y, s.x + s.w - 1, s.y + s.h - 1))
                plat::DrawBitmap(s.pixels, s.w, s.h, s.x - sx, s.y - sy);
        }
}

// The kept picture: the map picture with the still part drawn on it in full.
struct Layer {
    bool kept = true;
    bool valid = false;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    uint64_t map_generation = 0;
    uint64_t sprite_generation = 0;
    Still shown;  // what the picture shows
};
Layer g_layer;
Still g_next;

void AddStamp(std::vector<Rect>& dirty, const Stamp& s) {
    if (s.pixels) dirty.push_back({s.x - kMapWindowX, s.y - kMapWindowY, s.x - kMapWindowX + s.w - 1, s.y - kMapWindowY + s.h - 1});
}

void AddOutline(std::vector<Rect>& dirty, const Outline& o) {
    if (o.points && o.x1 <= o.x2)
        dirty.push_back({o.x1 - kMapWindowX, o.y1 - kMapWindowY, o.x2 - kMapWindowX, o.y2 - kMapWindowY});
}

// The rectangles whose pixels differ between the picture of `was` and that of `now`.
void Changes(const Still& was, const Still& now, std::vector<Rect>& dirty) {
    for (int p = 0; p < kPositions; ++p)
        if (!(was.borders[p] == now.borders[p])) {
            AddOutline(dirty, was.borders[p]);
            AddOutline(dirty, now.borders[p]);
        }
    for (int p = 0; p < kLandPositions; ++p) {
        if (!(was.markers[p] == now.markers[p])) {
            AddStamp(dirty, was.markers[p]);
            AddStamp(dirty, now.markers[p]);
        }
        if (!(was.cities[p] == now.cities[p])) {
            AddStamp(dirty, was.cities[p]);
            AddStamp(dirty, now.cities[p]);
        }
    }
}

// Past this many changed rectangles the whole picture is drawn again.
constexpr size_t kMostRedrawnRects = 24;

// Brings the picture (registered as `handle`) up to date with g_next.
void Update(int handle) {
    static std::vector<Rect> dirty;
    dirty.clear();
    const bool whole = !g_layer.valid || g_layer.map_generation != plat::BufferGeneration(MapHandle) ||
                       g_layer.sprite_generation != SpriteGeneration();
    if (!whole) {
        Changes(g_layer.shown, g_next, dirty);
        if (dirty.empty()) return;
    }
    if (whole || dirty.size() > kMostRedrawnRects) {
        dirty.assign(1, Rect{0, 0, g_layer.width - 1, g_layer.height - 1});
    }
    plat::SetTarget(handle);
    for (Rect r : dirty) {
        r.x1 = std::max(r.x1, 0);
        r.y1 = std::max(r.y1, 0);
        r.x2 = std::min(r.x2, g_layer.width - 1);
        r.y2 = std::min(r.y2, g_layer.height - 1);
        if (r.x1 > r.x2 || r.y1 > r.y2) continue;
        plat::CopyRect(MapHandle, r.x1, r.x2, r.y1, r.y2, handle, r.x1, r.y1);
        plat::SetClip(r.x1, r.x2, r.y1, r.y2);
        DrawStill(g_next, kMapWindowX, kMapWindowY, r.x1, r.x2, r.y1, r.y2);
    }
    plat::ResetClip();
    g_layer.shown = g_next;
    g_layer.map_generation = plat::BufferGeneration(MapHandle);
    g_layer.sprite_generation = SpriteGeneration();
    g_layer.valid = true;
}

// The colour a draw in full leaves: that of the last outline drawn.
void LeaveColour(const Still& still) {
    for (int p = kPositions - 1; p >= 0; --p)
        if (still.borders[p].points) {
            plat::SetColor(still.borders[p].colour);
            return;
        }
}

bool DrawFromLayer(int ox, int oy) {
    const int w = plat::BufferWidth(MapHandle), h = plat::BufferHeight(MapHandle);
    // Only a window wholly inside the map picture is a plain copy of the picture.
    if (w == 0 || ox < 0 || oy < 0 || ox + kMapWindowW > w || oy + kMapWindowH > h) return false;
    if (g_layer.width != w || g_layer.height != h) {
        g_layer.valid = false;
        g_layer.pixels.assign(static_cast<size_t>(w) * h, 0);
        g_layer.width = w;
        g_layer.height = h;
    }
    const int handle = plat::DefineBuffer(g_layer.pixels.data(), w, h);
    if (handle < 0) return false;
    Update(handle);
    plat::CopyRect(handle, ox, ox + kMapWindowW - 1, oy, oy + kMapWindowH - 1, Page1Handle, kMapWindowX, kMapWindowY);
    plat::ReleaseBuffer(handle);
    plat::SetTarget(Page1Handle);
    plat::SetClip(kMapWindowX, kMapWindowX + kMapWindowW - 1, kMapWindowY, kMapWindowY + kMapWindowH - 1);
    LeaveColour(g_next);
    return true;
}

}  // namespace

void DrawMapStill(int ox, int oy) {
    Collect(g_next);
    if (g_layer.kept && DrawFromLayer(ox, oy)) return;
    constexpr int x1 = kMapWindowX, x2 = kMapWindowX + kMapWindowW - 1;
    constexpr int y1 = kMapWindowY, y2 = kMapWindowY + kMapWindowH - 1;
    plat::CopyRect(MapHandle, ox, ox + kMapWindowW - 1, oy, oy + kMapWindowH - 1, Page1Handle, x1, y1);
    plat::SetTarget(Page1Handle);
    plat::SetClip(x1, x2, y1, y2);
    DrawStill(g_next, ox, oy, x1, x2, y1, y2);
}

void SetMapLayerKept(bool kept) { g_layer.kept = kept; }
bool MapLayerKept() { return g_layer.kept; }

void ForgetMapLayer() {
    const bool kept = g_layer.kept;
    g_layer = Layer{};
    g_layer.kept = kept;
}
