/*
 * Blends shapes into a float RGB picture and turns it into palette indices. The shape methods work
 * out which pixels they cover and leave clipping and blending to Plot, while Clear, VGradient and
 * Shift write pixels directly. A Quantizer is built once from a palette; its Reduce then looks up
 * a finished canvas in that table. Channels use a 0 to 255 scale and are clamped only in Reduce.
 * Hash and Noise give repeatable randomness.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace anim {

Col Mix(Col a, Col b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Col Scale(Col a, float k) { return {a.r * k, a.g * k, a.b * k}; }

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h) {}

// Positions off the canvas are dropped here, so shape loops may run past its edges. An alpha of 1
// or more replaces the pixel outright.
void Canvas::Plot(int x, int y, Col c, float alpha) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || alpha <= 0) return;
    Col& p = px_[size_t(y) * w_ + x];
    p = alpha >= 1 ? c : Mix(p, c, alpha);
}

void Canvas::Clear(Col c) { std::fill(px_.begin(), px_.end(), c); }

void Canvas::VGradient(int y0, int y1, Col top, Col bottom) {
    for (int y = std::max(0, y0); y < std::min(h_, y1); ++y) {
        // The fraction counts from the unclipped y0, so a gradient starting above the canvas keeps
        // its slope. With y0 = 0 and y1 = 5 the rows get 0, 0.25, 0.5, 0.75 and 1; a single row
        // takes top, avoiding a division by zero.
        const Col c = Mix(top, bottom, y1 - 1 > y0 ? float(y - y0) / float(y1 - 1 - y0) : 0);
        for (int x = 0; x < w_; ++x) px_[size_t(y) * w_ + x] = c;
    }
}

void Canvas::Rect(float x0, float y0, float x1, float y1, Col c, float alpha) {
    // The rounded ends are half-open: 1.4 to 3.6 covers pixels 1 to 3, so rectangles sharing an
    // edge don't blend there twice.
    for (int y = int(std::lround(y0)); y < int(std::lround(y1)); ++y)
        for (int x = int(std::lround(x0)); x < int(std::lround(x1)); ++x) Plot(x, y, c, alpha);
}

void Canvas::Circle(float cx, float cy, float r, Col c, float alpha) { Ellipse(cx, cy, r, r, c, alpha); }

void Canvas::Ellipse(float cx, float cy, float rx, float ry, Col c, float alpha) {
    if (rx <= 0 || ry <= 0) return;
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1) Plot(x, y, c, alpha);
        }
}

void Canvas::Glow(float cx, float cy, float r, Col c, float alpha) {
    if (r <= 0) return;
    for (int y = int(std::floor(cy - r)); y <= int(std::ceil(cy + r)); ++y)
        for (int x = int(std::floor(cx - r)); x <= int(std::ceil(cx + r)); ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
            if (d < 1) Plot(x, y, c, alpha * (1 - d) * (1 - d));
        }
}

void Canvas::Poly(const std::vector<Pt>& pts, Col c, float alpha) {
    if (pts.size() < 3) return;
    float top = pts[0].y, bottom = pts[0].y;
    for (const Pt& p : pts) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    std::vector<float> xs;
    for (int y = std::max(0, int(std::floor(top))); y <= std::min(h_ - 1, int(std::ceil(bottom))); ++y) {
        const float sy = y + 0.5f;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            const Pt a = pts[i], b = pts[(i + 1) % pts.size()];
            // Only one end of an edge counts, so an outline passing through a vertex on the sample
            // row crosses once and the crossings stay paired. Level edges fail both tests, which
            // keeps the divisor from being zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int x = int(std::lround(xs[k])); x < int(std::lround(xs[k + 1])); ++x) Plot(x, y, c, alpha);
    }
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, Col c, float alpha) {
    const float dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    // A near-zero length gives no direction to divide by, so the line becomes a dot.
    if (len < 1e-3f) {
        Circle(x0, y0, width / 2, c, alpha);
        return;
    }
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    Poly({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, c, alpha);
    if (width >= 3) {
        Circle(x0, y0, width / 2, c, alpha);
        Circle(x1, y1, width / 2, c, alpha);
    }
}

void Canvas::Shift(int dx, int dy) {
    // Reads must see the unmoved pixels, hence the second buffer. With dx = 2, columns 0 to 2 take
    // old column 0.
    std::vector<Col> out(px_.size());
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            out[size_t(y) * w_ + x] = px_[size_t(std::clamp(y - dy, 0, h_ - 1)) * w_ + std::clamp(x - dx, 0, w_ - 1)];
    px_.swap(out);
}

Quantizer::Quantizer(const Palette& pal) : cube_(64 * 64 * 64) {
    for (int r = 0; r < 64; ++r)
        for (int g = 0; g < 64; ++g)
            for (int b = 0; b < 64; ++b) {
                // The search starts at 1, so index 0 is never chosen; on a tie the lower index
                // stays.
                int best = 1, best_d = 1 << 30;
                for (int k = 1; k < 256; ++k) {
                    const int dr = pal[3 * k] - r * 4, dg = pal[3 * k + 1] - g * 4, db = pal[3 * k + 2] - b * 4;
                    const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                    if (d < best_d) best_d = d, best = k;
                }
                cube_[size_t(r) * 4096 + g * 64 + b] = uint8_t(best);
            }
}

std::vector<uint8_t> Quantizer::Reduce(const Canvas& c, bool dither) const {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<uint8_t> out(size_t(c.W()) * c.H());
    for (int y = 0; y < c.H(); ++y)
        for (int x = 0; x < c.W(); ++x) {
            // The dither offset runs from -6.75 to 6.75, so a channel of 100 lands on levels 23 to
            // 26 depending on position. The fixed 2 rounds to the nearest multiple of 4: 5 gives
            // level 1, 6 gives level 2.
            const float d = dither ? (kBayer[y & 3][x & 3] - 7.5f) * 0.9f : 2.0f;
            const Col p = c.At(x, y);
            auto level = [&](float v) { return std::clamp(int(v + d) / 4, 0, 63); };
            out[size_t(y) * c.W() + x] = cube_[size_t(level(p.r)) * 4096 + level(p.g) * 64 + level(p.b)];
        }
    return out;
}

float Hash(int a, int b, int c) {
    uint32_t h = uint32_t(a) * 73856093u ^ uint32_t(b) * 19349663u ^ uint32_t(c) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

float Noise(float x, float y, int salt) {
    // Floor keeps the cells continuous below zero: -0.25 lies in cell -1 at fraction 0.75.
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - xi, fy = y - yi;
    // Easing flattens the slope at cell borders, so neighbouring cells join without a crease.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = Hash(xi, yi, salt), b = Hash(xi + 1, yi, salt), c = Hash(xi, yi + 1, salt),
                d = Hash(xi + 1, yi + 1, salt);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

}  // namespace anim
