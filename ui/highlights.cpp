/*
 * Keeps one highlight colour per map position for borders, tokens and ships, and two 256-entry
 * maps that darken palette colours. The setters ignore a position out of range, and clearing a
 * highlight stores colour 0. The two maps are filled by a static object's constructor, and
 * DarkenRectangle rewrites pixels in place through one of them.
 */
#include "ui/highlights.h"

#include <cstring>

#include "platform/video.h"

uint8_t TerrBorderColour[kPositions];
uint8_t TerrTokenColour[kPositions];
uint8_t TerrShipColour[kPositions];
uint8_t DarkenRemap[256];
uint8_t DimRemap[256];

namespace {

// The palette ramps, light to dark, as first and last colour.
constexpr int kRamps[][2] = {{15, 31},    {32, 47},    {48, 55},    {56, 63},    {64, 79},    {80, 87},
                             {88, 95},    {96, 111},   {112, 127},  {128, 135},  {136, 143},  {144, 159},
                             {160, 175},  {176, 191},  {192, 207},  {208, 223},  {224, 231},  {232, 239}};

// Fills both maps before main: a ramp colour moves towards the dark end, never past it.
struct RemapTables {
    RemapTables() {
        // Starting from the identity leaves colours outside the ramps, 0 to 14 and 240 to 255,
        // unchanged.
        for (int c = 0; c < 256; ++c) DarkenRemap[c] = DimRemap[c] = static_cast<uint8_t>(c);
        for (const auto& r : kRamps)
            for (int c = r[0]; c <= r[1]; ++c) {
                // In the ramp 15 to 31, colour 20 becomes 23, while 30 stops at 31.
                DarkenRemap[c] = static_cast<uint8_t>(c + 3 > r[1] ? r[1] : c + 3);
                DimRemap[c] = static_cast<uint8_t>(c + 4 > r[1] ? r[1] : c + 4);
            }
        // These three move by 3 instead of 4, so they must come after the loop, which would give
        // 20 the value 24.
        DimRemap[20] = 23;
        DimRemap[36] = 39;
        DimRemap[56] = 59;
    }
};

bool ValidPosition(int p) { return p >= 0 && p < kPositions; }

}  // namespace

namespace {
const RemapTables kRemapTables;
}  // namespace

void SetTerrHighlight(int p, int colour) {
    if (ValidPosition(p)) TerrBorderColour[p] = static_cast<uint8_t>(colour);
}
void ClearTerrHighlights() { std::memset(TerrBorderColour, 0, sizeof TerrBorderColour); }
void ClearTerrHighlight(int p) { SetTerrHighlight(p, 0); }
void SetTokenHighlight(int p, int colour) {
    if (ValidPosition(p)) TerrTokenColour[p] = static_cast<uint8_t>(colour);
}
void ClearTokenHighlights() { std::memset(TerrTokenColour, 0, sizeof TerrTokenColour); }
void ClearTokenHighlight(int p) { SetTokenHighlight(p, 0); }
void SetShipHighlight(int p, int colour) {
    if (ValidPosition(p)) TerrShipColour[p] = static_cast<uint8_t>(colour);
}
void ClearShipHighlights() { std::memset(TerrShipColour, 0, sizeof TerrShipColour); }
void ClearShipHighlight(int p) { SetShipHighlight(p, 0); }

void DarkenRectangle(int x, int y, int w, int h) {
    const int target = plat::Target();
    uint8_t* px = plat::BufferPixels(target);
    const int bw = plat::BufferWidth(target), bh = plat::BufferHeight(target);
    // The end counts from the unclipped corner: x = -5 with w = 20 darkens columns 0 to 14.
    for (int row = y < 0 ? 0 : y; row < y + h && row < bh; ++row)
        for (int col = x < 0 ? 0 : x; col < x + w && col < bw; ++col) px[row * bw + col] = DimRemap[px[row * bw + col]];
    if (target == plat::kScreen) plat::MarkScreenDirty();
}
