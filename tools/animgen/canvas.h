// A small colour canvas for drawing the animations: shapes blended in RGB, then reduced to the
// game palette with an ordered dither.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace anim {

struct Col {
    float r = 0, g = 0, b = 0;
};
Col Mix(Col a, Col b, float t);  // a at t 0, b at t 1
Col Scale(Col a, float k);

struct Pt {
    float x, y;
};

class Canvas {
public:
    Canvas(int w, int h);
    int W() const { return w_; }
    int H() const { return h_; }
    Col At(int x, int y) const { return px_[size_t(y) * w_ + x]; }

    void Plot(int x, int y, Col c, float alpha = 1);
    void Clear(Col c);
    void VGradient(int y0, int y1, Col top, Col bottom);  // rows y0..y1-1
    void Rect(float x0, float y0, float x1, float y1, Col c, float alpha = 1);
    void Circle(float cx, float cy, float r, Col c, float alpha = 1);
    void Ellipse(float cx, float cy, float rx, float ry, Col c, float alpha = 1);
    // A glow: alpha falls off from the centre to radius r.
    void Glow(float cx, float cy, float r, Col c, float alpha = 1);
    void Poly(const std::vector<Pt>& pts, Col c, float alpha = 1);  // filled, even-odd
    void Line(float x0, float y0, float x1, float y1, float width, Col c, float alpha = 1);
    // Moves every pixel by (dx, dy), filling the uncovered edge with the nearest pixel.
    void Shift(int dx, int dy);

private:
    int w_, h_;
    std::vector<Col> px_;
};

// Palette colours as 8-bit components.
using Palette = std::array<uint8_t, 768>;

// Reduces a canvas to palette indices (colour 0 is left out: nothing is drawn in it).
class Quantizer {
public:
    explicit Quantizer(const Palette& pal);
    // With dither, an ordered dither spreads the error (for the moving animations); without it
    // each pixel takes its nearest colour, so that edges stay clean (for the title pictures).
    std::vector<uint8_t> Reduce(const Canvas& c, bool dither = true) const;

private:
    std::vector<uint8_t> cube_;  // 64 x 64 x 64 nearest colours
};

// Deterministic hash noise: 0..1 for an integer triple.
float Hash(int a, int b, int c = 0);
// Smooth value noise in x, y (period-free), 0..1.
float Noise(float x, float y, int salt);

}  // namespace anim
