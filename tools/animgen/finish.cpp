/*
 * Paints lit polygons and discs onto a canvas, then gives the whole picture dark edge lines and
 * grain. The two shape functions test pixel centres and write opaque colour through Plot. Finish
 * works on what is already there, so anything drawn after it gets neither lines nor grain. The
 * same salt gives the same grain again.
 */
#include "finish.h"

#include <algorithm>
#include <cmath>

namespace anim {
namespace {

// Luminance steps above this between neighbours make an edge; the darker pixel of an edge keeps
// this share of its light.
constexpr float kEdgeStep = 34.0f, kEdgeShade = 0.68f;
// The grain: a soft mottling and a fine speckle, as shares of the colour.
constexpr float kMottle = 0.07f, kSpeckle = 0.04f;

float Lum(Col c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

bool Inside(const std::vector<Pt>& pts, float x, float y) {
    bool in = false;
    // j trails i by one and starts at the last point, which closes the outline. Each crossing to
    // the right of the point flips the answer; level edges are skipped before the division.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        if ((pts[i].y > y) != (pts[j].y > y) && x < pts[j].x + (y - pts[j].y) / (pts[i].y - pts[j].y) * (pts[i].x - pts[j].x))
            in = !in;
    return in;
}

}  // namespace

void ShadedPoly(Canvas& c, const std::vector<Pt>& pts, Col light, Col dark, Pt from, float grain, int salt) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const Pt& p : pts) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    // The lower bound keeps a zero direction from dividing by zero; the shape then comes out
    // wholly in the light colour.
    const float len = std::max(1e-3f, std::hypot(from.x, from.y));
    const float ux = -from.x / len, uy = -from.y / len;  // towards the shade
    float lo = 1e9f, hi = -1e9f;
    for (const Pt& p : pts) lo = std::min(lo, p.x * ux + p.y * uy), hi = std::max(hi, p.x * ux + p.y * uy);
    for (int y = std::max(0, int(std::floor(y0))); y <= std::min(c.H() - 1, int(std::ceil(y1))); ++y)
        for (int x = std::max(0, int(std::floor(x0))); x <= std::min(c.W() - 1, int(std::ceil(x1))); ++x) {
            if (!Inside(pts, x + 0.5f, y + 0.5f)) continue;
            // The pixel's place between the polygon's extremes along the light axis: with from =
            // (-1, 0) and x from 10 to 30, x = 20 gives 0.5, an even mix of light and dark.
            const float t = std::clamp(((x * ux + y * uy) - lo) / std::max(1.0f, hi - lo), 0.0f, 1.0f);
            const float g = 1 + grain * (Noise(x * 0.3f, y * 0.3f, salt) - 0.5f);
            c.Plot(x, y, Scale(Mix(light, dark, t), g));
        }
}

void ShadedDisc(Canvas& c, float cx, float cy, float r, Col light, Col dark) {
    for (int y = int(std::floor(cy - r)); y <= int(std::ceil(cy + r)); ++y)
        for (int x = int(std::floor(cx - r)); x <= int(std::ceil(cx + r)); ++x) {
            const float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
            const float d = dx * dx + dy * dy;
            if (d > 1) continue;
            // Brightest towards the upper left, falling to the rim.
            const float lit = std::clamp(0.55f - 0.35f * (dx + dy) - 0.45f * d, 0.0f, 1.0f);
            // At the centre lit is 0.55, and halfway to the upper left (dx = dy = -0.5) it rises
            // to 0.675; the lower right rim clamps to 0, pure dark.
            c.Plot(x, y, Mix(dark, light, lit));
        }
}

void Finish(Canvas& c, int salt) {
    const int w = c.W(), h = c.H();
    std::vector<float> lum(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) lum[size_t(y) * w + x] = Lum(c.At(x, y));
    // Edges are found from the saved luminance before any pixel changes, so darkening one can't
    // create or hide another. A flag, not a count, means a pixel with several edges is darkened
    // once.
    std::vector<uint8_t> edge(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            // Looking only right and down meets each neighbouring pair once; in the last column or
            // row j equals i and is skipped.
            for (const size_t j : {x + 1 < w ? i + 1 : i, y + 1 < h ? i + size_t(w) : i}) {
                if (j == i || std::fabs(lum[i] - lum[j]) < kEdgeStep) continue;
                edge[lum[i] < lum[j] ? i : j] = 1;
            }
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The two grains together keep the factor between 0.945 and 1.055, so bright channels
            // can pass 255 and are capped below.
            const float grain = 1 + kMottle * (Noise(x * 0.25f, y * 0.25f, salt) - 0.5f) + kSpeckle * (Hash(x, y, salt) - 0.5f);
            const float k = grain * (edge[size_t(y) * w + x] ? kEdgeShade : 1.0f);
            const Col p = c.At(x, y);
            c.Plot(x, y, {std::min(255.0f, p.r * k), std::min(255.0f, p.g * k), std::min(255.0f, p.b * k)});
        }
}

}  // namespace anim
