/*
 * Paints the scene pieces with canvas primitives, back to front, so later shapes cover earlier
 * ones and callers must also call in depth order. No function keeps state between calls: place and
 * size come from the arguments, and scatter is looked up in Hash or Noise by index and salt, not
 * drawn from a running generator. Motion enters through t, roll, stride, twinkle or the arm
 * angles. y grows downward, so heights are subtracted from the ground line.
 */
#include "props.h"

#include <algorithm>
#include <cmath>

namespace anim {

// The ridge is two noise layers, broad hills at weight 0.7 and bumps about a third as wide at 0.3.
// scale divides x, so it must not be zero; a larger one gives wider hills.
void Hills(Canvas& c, float base_y, float amp, float scale, Col col, int salt) {
    for (int x = 0; x < c.W(); ++x) {
        const float h = Noise(x / scale, 0.5f, salt) * 0.7f + Noise(x / (scale * 0.3f), 2.5f, salt + 1) * 0.3f;
        const float top = base_y - amp * h;
        for (int y = int(top); y < c.H(); ++y) c.Plot(x, y, Mix(col, Scale(col, 0.75f), float(y - top) / c.H()));
    }
}

void Sea(Canvas& c, float y0, float t, Col deep, Col light, int salt) {
    for (int y = int(y0); y < c.H(); ++y) {
        const float depth = (y - y0) / std::max(1.0f, c.H() - y0);
        for (int x = 0; x < c.W(); ++x) c.Plot(x, y, Mix(light, deep, std::sqrt(depth)));
    }
    const float two_pi = 6.2831853f;
    for (int k = 0; k < 40; ++k) {
        // Squaring d bunches strokes near the horizon, while length, speed and thickness grow with
        // d, which gives depth: d = 0.5 lies about a quarter of the way down and is 23 long.
        const float d = Hash(k, 1, salt);
        const float y = y0 + 3 + d * d * (c.H() - y0 - 4);
        const float len = 8 + 30 * d;
        // Even strokes drift left, and fmod keeps the sign of its argument, so four canvas widths
        // are added to keep the position from going negative.
        const float x = std::fmod(Hash(k, 2, salt) * c.W() + t * (20 + 40 * d) * (k % 2 ? 1 : -1) + c.W() * 4, float(c.W()));
        const float lift = std::sin(two_pi * (t * 2 + Hash(k, 3, salt))) * 2 * (0.3f + d);
        c.Line(x, y + lift, x + len, y + lift, 1 + d * 2, Mix(light, kWhite, 0.5f), 0.6f);
    }
}

// Heights follow from step: for h = 100 it is 8, the columns stand from 16 to 72 above the ground,
// the beam ends at 80 and the gable peaks at 100. The dark interior goes in before the columns
// that stand in front of it.
void Temple(Canvas& c, float x, float y, float w, float h, Col stone, Col shade, int columns) {
    const float step = h * 0.08f;
    c.Rect(x - w / 2 - step, y - step, x + w / 2 + step, y, shade);
    c.Rect(x - w / 2, y - 2 * step, x + w / 2, y - step, stone);
    const float col_top = y - h * 0.72f;
    c.Rect(x - w / 2 + step, col_top - step, x + w / 2 - step, y - 2 * step, Scale(shade, 0.55f));  // the dark cella
    // Columns and gaps are both cw wide, with half a gap at either end: w = 120 and 6 columns give
    // cw = 10 and centres at 10, 30 and so on to 110. columns must not be zero.
    const float cw = w / (columns * 2.0f);
    for (int i = 0; i < columns; ++i) {
        const float cx = x - w / 2 + cw * (2 * i + 1);
        c.Rect(cx - cw * 0.5f, col_top, cx + cw * 0.5f, y - 2 * step, stone);
        c.Rect(cx + cw * 0.2f, col_top, cx + cw * 0.5f, y - 2 * step, shade);
    }
    c.Rect(x - w / 2, col_top - step, x + w / 2, col_top, stone);
    c.Poly({{x - w / 2 - step, col_top - step}, {x + w / 2 + step, col_top - step}, {x, y - h}}, stone);
    c.Poly({{x - w / 2 + step, col_top - step * 1.5f}, {x + w / 2 - step, col_top - step * 1.5f}, {x, y - h + step}},
           shade);
}

void House(Canvas& c, float x, float y, float w, float h, Col wall, Col roof) {
    c.Rect(x - w / 2, y - h, x + w / 2, y, wall);
    c.Rect(x - w / 2 - 2, y - h - 3, x + w / 2 + 2, y - h, roof);
    c.Rect(x - w * 0.12f, y - h * 0.5f, x + w * 0.12f, y, Scale(wall, 0.45f));
}

// All proportions are fractions of h, with the hip at 0.42 and the shoulder at 0.78. stride moves
// the feet in opposite directions, so a sine passed in opens and closes the legs. The tunic is
// drawn over the hip to hide the leg joint.
void Figure(Canvas& c, float x, float y, float h, Col tunic, float arm_l, float arm_r, float stride) {
    const float head = h * 0.13f, shoulder = y - h * 0.78f, hip = y - h * 0.42f;
    const float limb = std::max(1.5f, h * 0.07f);
    c.Line(x, hip, x - h * 0.12f - stride, y, limb, Scale(kSkin, 0.8f));
    c.Line(x, hip, x + h * 0.12f + stride, y, limb, Scale(kSkin, 0.8f));
    c.Poly({{x - h * 0.13f, shoulder}, {x + h * 0.13f, shoulder}, {x + h * 0.18f, hip + h * 0.12f},
            {x - h * 0.18f, hip + h * 0.12f}},
           tunic);
    const float arm = h * 0.36f;
    // At angle 0 the hand hangs straight down, at about 1.57 it is level with the shoulder, and
    // beyond that it rises. The sine is negated for this arm so that positive angles move both
    // arms outward.
    c.Line(x - h * 0.11f, shoulder + 1, x - h * 0.11f - std::sin(arm_l) * arm, shoulder + 1 + std::cos(arm_l) * arm, limb,
           kSkin);
    c.Line(x + h * 0.11f, shoulder + 1, x + h * 0.11f + std::sin(arm_r) * arm, shoulder + 1 + std::cos(arm_r) * arm, limb,
           kSkin);
    c.Circle(x, shoulder - head, head, kSkin);
    c.Ellipse(x, shoulder - head * 1.5f, head, head * 0.55f, Col{60, 40, 28});
}

// Lengthwise offsets are multiplied by d, so dir -1 mirrors the hull. roll is an angle: its sine
// raises the bow while lowering the stern, and the two keel points stay put.
void Ship(Canvas& c, float x, float y, float size, Col hull, Col sail, int dir, float roll) {
    const float s = size, d = float(dir);
    const float lift = std::sin(roll) * s * 0.04f;
    c.Poly({{x - s * 0.5f * d, y - s * 0.12f + lift}, {x + s * 0.62f * d, y - s * 0.2f - lift}, {x + s * 0.4f * d, y + s * 0.06f},
            {x - s * 0.38f * d, y + s * 0.06f}},
           hull);
    c.Line(x - s * 0.4f * d, y - s * 0.1f, x + s * 0.5f * d, y - s * 0.16f, s * 0.025f, Scale(hull, 1.5f));
    const float mast_x = x + std::sin(roll) * s * 0.05f;
    c.Line(x, y - s * 0.12f, mast_x, y - s * 0.85f, std::max(1.5f, s * 0.03f), Scale(hull, 0.8f));
    c.Poly({{mast_x - s * 0.28f, y - s * 0.78f}, {mast_x + s * 0.28f, y - s * 0.78f}, {mast_x + s * 0.25f + d * s * 0.04f, y - s * 0.3f},
            {mast_x - s * 0.25f + d * s * 0.04f, y - s * 0.3f}},
           sail);
    c.Line(mast_x - s * 0.3f, y - s * 0.79f, mast_x + s * 0.3f, y - s * 0.79f, std::max(1.0f, s * 0.02f), Scale(hull, 0.8f));
}

void Flame(Canvas& c, float x, float y, float h, float t, int salt) {
    c.Glow(x, y - h * 0.4f, h * 1.1f, Col{255, 140, 40}, 0.35f);
    for (int k = 0; k < 3; ++k) {
        const float f = 1 - k * 0.3f;
        // The tip takes the full sway, the middle 0.3 of it and the base none, so the flame stays
        // rooted at (x, y).
        const float sway = (Noise(t * 9 + k, float(salt), salt) - 0.5f) * h * 0.4f;
        const float hh = h * f * (0.8f + 0.4f * Noise(t * 12, float(k), salt + 7));
        const Col col = k == 0 ? Col{220, 60, 20} : k == 1 ? Col{250, 150, 30} : Col{255, 236, 140};
        c.Poly({{x - h * 0.3f * f, y}, {x - h * 0.15f * f + sway * 0.3f, y - hh * 0.6f}, {x + sway, y - hh},
                {x + h * 0.15f * f + sway * 0.3f, y - hh * 0.55f}, {x + h * 0.3f * f, y}},
               col);
    }
}

void Cloud(Canvas& c, float x, float y, float size, Col col, float alpha, int salt) {
    for (int k = 0; k < 7; ++k) {
        const float px = x + (Hash(k, 1, salt) - 0.5f) * size * 1.6f, py = y + (Hash(k, 2, salt) - 0.5f) * size * 0.4f;
        const float r = size * (0.3f + 0.3f * Hash(k, 3, salt));
        c.Ellipse(px, py, r * 1.3f, r, Mix(col, Scale(col, 0.8f), Hash(k, 4, salt)), alpha);
    }
}

void Stars(Canvas& c, int count, float bottom, float twinkle, int salt) {
    for (int k = 0; k < count; ++k) {
        const float x = Hash(k, 11, salt) * c.W(), y = Hash(k, 12, salt) * bottom;
        // Adding k to the phase puts the stars out of step. b runs from 0 to 1, so opacity stays
        // between 0.3 and 1 and no star goes out.
        const float b = 0.5f + 0.5f * std::sin(twinkle * 6.283f * 3 + k);
        c.Plot(int(x), int(y), kWhite, 0.3f + 0.7f * b);
    }
}

void Bolt(Canvas& c, float x0, float y0, float x1, float y1, float width, Col col, int salt) {
    const int steps = 9;
    float px = x0, py = y0;
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / steps;
        // Inner joints are pushed up to 20 pixels sideways; the last has no offset, so the bolt
        // ends exactly at (x1, y1).
        const float nx = x0 + (x1 - x0) * t + (i < steps ? (Hash(i, 5, salt) - 0.5f) * 40 : 0), ny = y0 + (y1 - y0) * t;
        c.Line(px, py, nx, ny, width * 2.5f, col, 0.35f);
        c.Line(px, py, nx, ny, width, kWhite);
        px = nx;
        py = ny;
    }
}

}  // namespace anim
