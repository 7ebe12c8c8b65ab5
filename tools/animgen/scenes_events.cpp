// The calamity animations.
#include <algorithm>
#include <cmath>
#include <string>
#include <map>

#include "props.h"
#include "scenes.h"

namespace anim {
namespace {

constexpr float kTwoPi = 6.2831853f;

// The extra row covers the fraction lost when horizon is truncated, so no gap shows above the
// ground.
void DaySky(Canvas& c, float horizon) { c.VGradient(0, int(horizon) + 1, Col{96, 148, 212}, Col{208, 224, 236}); }

// A row of houses and a temple on a hill: the city most scenes stand over.
void Town(Canvas& c, float ground, float scale, int salt) {
    const float w = float(c.W());
    for (int k = 0; k < 7; ++k) {
        const float x = w * (0.08f + 0.13f * k) + Hash(k, 1, salt) * 12;
        // Slot 3 lies at 0.47 of the width, where the temple goes, so six houses are drawn.
        if (k == 3) continue;
        House(c, x, ground, (26 + 10 * Hash(k, 2, salt)) * scale, (20 + 14 * Hash(k, 3, salt)) * scale, kStone, kTerracotta);
    }
    Temple(c, w * 0.5f, ground, 90 * scale, 70 * scale, kStone, kStoneShade);
}

// The scene is painted whole and then moved by the closing Shift, so anything drawn after that
// call would not shake.
void Earthquake(Canvas& c, float t, int seed) {
    const float w = float(c.W()), h = float(c.H()), ground = h * 0.7f;
    DaySky(c, ground);
    Hills(c, ground - 10, 40, 90, Col{150, 150, 110}, seed);
    c.Rect(0, ground, w, h, kEarth);
    Town(c, ground, 1, seed);
    // Falling stones from the temple.
    for (int k = 0; k < 10; ++k) {
        // Stones start between t = 0.2 and 0.7 and take a third of the animation to fall.
        const float start = 0.2f + 0.5f * Hash(k, 4, seed);
        if (t < start) continue;
        const float f = std::min(1.0f, (t - start) * 3);
        // Squaring f makes the stone speed up. It drops from 60 above the ground to 2 below, and
        // the min in the next line cuts it off at the ground line.
        const float x = w * 0.5f + (Hash(k, 5, seed) - 0.5f) * 90, y = ground - 60 + f * f * 62;
        c.Rect(x - 4, y - 3, x + 4, std::min(y + 3, ground), kStoneShade);
    }
    // The crack opens across the ground.
    const float open = std::min(1.0f, t * 1.6f);
    std::vector<Pt> crack;
    for (int i = 0; i <= 12; ++i) {
        const float x = w * i / 12.0f, y = ground + 8 + (Hash(i, 6, seed) - 0.5f) * 20 + i * 3;
        crack.push_back({x, y - open * 4});
    }
    // The lower edge follows the upper one backwards so that the outline closes without crossing
    // itself. The indices stay within the first 13 points, which the appends do not change. Fully
    // open, at t = 0.625, the gap is 6 to 10 pixels.
    for (int i = 12; i >= 0; --i) crack.push_back({crack[size_t(i)].x + 3, crack[size_t(i)].y + open * (6 + 4 * Hash(i, 7, seed))});
    c.Poly(crack, Col{30, 20, 14});
    for (int k = 0; k < 5; ++k)
        Cloud(c, w * (0.2f + 0.15f * k), ground - 5 - t * 20, 20 + 30 * t, Col{180, 160, 130}, 0.25f + 0.35f * t, seed + k);
    // The shaking fades from 6 pixels to 3 and is half as strong vertically. The two different
    // rates keep the picture from sliding along one straight line.
    const float shake = (1 - t * 0.5f) * 6;
    c.Shift(int(std::lround(std::sin(t * 67) * shake)), int(std::lround(std::cos(t * 53) * shake * 0.5f)));
}

// Ash and crater glow come before the cone, which hides their lower parts, and the sea comes last
// to cover the foot of the mountain.
void Volcano(Canvas& c, float t, int seed) {
    const float w = float(c.W()), h = float(c.H()), sea = h * 0.78f;
    c.VGradient(0, int(sea) + 1, Col{70, 30, 40}, Col{230, 120, 60});
    const float cx = w * 0.5f, top = h * 0.3f;
    // Ash column.
    for (int k = 0; k < 9; ++k) {
        // Nine puffs share one climb a ninth apart and wrap round, so the column is already full
        // at t = 0. Sideways spread is multiplied by rise, which keeps it narrow at the crater.
        const float rise = std::fmod(t + k / 9.0f, 1.0f);
        Cloud(c, cx + (Hash(k, 1, seed) - 0.5f) * 60 * rise, top - rise * top * 0.9f, 18 + rise * 45, Col{80, 70, 70},
              0.75f * (1 - rise * 0.5f), seed + k);
    }
    c.Glow(cx, top, 90, Col{255, 120, 30}, 0.7f);
    c.Poly({{cx - w * 0.45f, sea}, {cx - 28, top}, {cx + 28, top}, {cx + w * 0.45f, sea}}, Col{70, 50, 44});
    c.Poly({{cx - w * 0.45f, sea}, {cx - 28, top}, {cx - 10, top}, {cx - w * 0.2f, sea}}, Col{92, 70, 60});
    // Lava streams lengthen down the slope.
    for (int s = 0; s < 3; ++s) {
        const float dir = s == 0 ? -1.0f : s == 1 ? 0.4f : 1.0f;
        // Later streams have a head start: they reach full length at t = 0.67, 0.6 and 0.53.
        const float len = std::min(1.0f, t * 1.5f + 0.1f * s);
        float px = cx + dir * 10, py = top;
        for (int i = 1; i <= 10; ++i) {
            // The ten segments are spread over the current length, so a stream grows smoothly
            // instead of gaining one segment at a time.
            const float f = len * i / 10.0f;
            const float nx = cx + dir * (10 + f * w * 0.3f) + std::sin(i * 1.7f + s) * 6, ny = top + f * (sea - top) * 0.9f;
            c.Line(px, py, nx, ny, 4, Col{255, 90.0f + 20.0f * float(s), 20});
            px = nx;
            py = ny;
        }
    }
    // Fountain of glowing rocks.
    for (int k = 0; k < 40; ++k) {
        // Each rock flies twice during the animation, from its own starting phase.
        const float phase = std::fmod(t * 2 + Hash(k, 3, seed), 1.0f);
        const float vx = (Hash(k, 4, seed) - 0.5f) * 160, vy = 120 + 80 * Hash(k, 5, seed);
        // The squared term is gravity. With vy = 200 a rock peaks 50 above the crater at phase 0.5
        // and is back level at 1; with vy = 120 it peaks at 18 and ends 80 below, on the slope.
        const float x = cx + vx * phase, y = top - vy * phase + 200 * phase * phase;
        c.Circle(x, y, 1.5f + Hash(k, 6, seed) * 2, Mix(Col{255, 230, 120}, Col{220, 60, 20}, phase));
    }
    Sea(c, sea, t, Col{40, 30, 50}, Col{200, 100, 60}, seed);
}

void Treachery(Canvas& c, float t, int seed) {
    const float w = float(c.W()), h = float(c.H()), ground = h * 0.8f;
    c.VGradient(0, int(ground) + 1, kNight, Col{40, 50, 90});
    Stars(c, 60, ground * 0.7f, t, seed);
    c.Circle(w * 0.82f, h * 0.18f, 16, Col{236, 232, 200});
    // A smaller disc in a dark sky colour, set to the right, leaves a crescent of the moon drawn
    // before it.
    c.Circle(w * 0.82f + 6, h * 0.18f - 3, 14, Col{28, 34, 70});
    // Wall and gate.
    c.Rect(0, ground - 90, w, ground, Col{90, 86, 100});
    // Each battlement is w / 40 wide on a pitch of w / 20, so gaps and blocks are equal.
    for (int k = 0; k < 20; ++k) c.Rect(k * w / 20, ground - 100, k * w / 20 + w / 40, ground - 90, Col{90, 86, 100});
    const float gx = w * 0.45f, gw = 70, gh = 70;
    c.Rect(gx - gw / 2, ground - gh, gx + gw / 2, ground, Col{20, 18, 30});
    const float open = std::min(1.0f, t * 1.4f);
    // The leaves lie over the dark opening and shrink towards their own side posts. Closed, each
    // is 35 wide and they meet in the middle; at t = 0.71 both are gone.
    c.Rect(gx - gw / 2, ground - gh, gx - gw / 2 + gw / 2 * (1 - open), ground, Col{110, 72, 40});
    c.Rect(gx + gw / 2 - gw / 2 * (1 - open), ground - gh, gx + gw / 2, ground, Col{110, 72, 40});
    c.Rect(0, ground, w, h, Col{40, 40, 50});
    // The traitor at the gate, and enemies slipping in.
    Figure(c, gx + gw / 2 + 20, ground, 48, Col{40, 30, 60}, 0.3f, 1.6f - open * 0.8f);
    c.Line(gx + gw / 2 + 40, ground - 48 * 0.8f, gx + gw / 2 + 50, ground - 48, 2, Col{230, 230, 240});
    for (int k = 0; k < 4; ++k) {
        // The men enter one after another, at t = 0.25, 0.36, 0.48 and 0.59. A negative value
        // means the man has not come yet.
        const float enter = t * 1.6f - 0.4f - k * 0.18f;
        if (enter < 0) continue;
        const float x = gx - 10 + enter * 120 - k * 6;
        Figure(c, x, ground + 4, 40, Col{30, 30, 36}, 0.4f, 0.9f, std::sin(enter * 20) * 4);
    }
    // The light is tied to open, so none shows while the gate is shut.
    c.Glow(gx, ground - gh / 2, 60, Col{255, 200, 120}, 0.25f * open);
}

void Famine(Canvas& c, float t, int seed) {
    const float w = float(c.W()), h = float(c.H()), ground = h * 0.62f;
    c.VGradient(0, int(ground) + 1, Col{230, 200, 120}, Col{250, 236, 190});
    c.Glow(w * 0.7f, h * 0.2f, 80, Col{255, 255, 220}, 0.8f);
    c.Circle(w * 0.7f, h * 0.2f, 22, Col{255, 248, 200});
    c.Rect(0, ground, w, h, Col{196, 160, 100});
    // Cracked earth.
    for (int k = 0; k < 30; ++k) {
        const float x = Hash(k, 1, seed) * w, y = ground + 10 + Hash(k, 2, seed) * (h - ground - 10);
        const float a = Hash(k, 3, seed) * kTwoPi, l = 10 + 14 * Hash(k, 4, seed);
        // The vertical part is cut to 0.4 so that the cracks seem to lie flat on the ground.
        c.Line(x, y, x + std::cos(a) * l, y + std::sin(a) * l * 0.4f, 1.2f, Col{120, 90, 56});
    }
    // Withered stalks bending in the hot wind.
    for (int k = 0; k < 26; ++k) {
        const float x = (k + 0.5f) * w / 26, y = ground + 6 + (k % 3) * 14;
        // Two whole swings fit in the animation, so the stalks end where they began.
        const float sway = std::sin(t * kTwoPi * 2 + k * 0.7f) * 4;
        c.Line(x, y, x + sway + 6, y - 26 + (k % 4) * 3, 1.5f, Col{150, 120, 60});
        // The drooping tip starts at the point where the stem above ends; change the two
        // expressions together or the stalk comes apart.
        c.Line(x + sway + 6, y - 26 + (k % 4) * 3, x + sway + 12, y - 16, 1.5f, Col{150, 120, 60});
    }
    // Vultures circling.
    for (int k = 0; k < 3; ++k) {
        // One full circle per animation, with the birds about a third of a turn apart.
        const float a = t * kTwoPi + k * 2.1f;
        const float x = w * 0.35f + std::cos(a) * (60 + 20 * k), y = h * 0.25f + std::sin(a) * 18;
        const float flap = std::sin(t * 30 + k) * 3;
        // Both wing tips move by flap while the body point between them does not, which makes the
        // wings beat.
        c.Line(x - 12, y - 3 + flap, x, y + 2, 2, Col{40, 30, 30});
        c.Line(x, y + 2, x + 12, y - 3 + flap, 2, Col{40, 30, 30});
    }
    // A haze of heat.
    c.Rect(0, ground - 12, w, ground + 4, Col{250, 230, 180}, 0.3f + 0.1f * std::sin(t * 20));
    // Drawn after the haze, so the figure stands clear in front of it.
    Figure(c, w * 0.2f, ground + 60, 44, Col{150, 130, 110}, 0.2f, 0.3f);
}

void Superstition(Canvas& c, float t, int seed) {
    const float w = float(c.W()), h = float(c.H()), ground = h * 0.78f;
    c.VGradient(0, int(ground) + 1, Col{22, 36, 96}, Col{70, 40, 110});
    Stars(c, 90, ground, t, seed);
    // The comet crosses the sky.
    const float cx = w * (1.1f - 1.2f * t), cy = h * (0.1f + 0.25f * t);
    // The head moves left and down, so the tail is laid out to the right and upward, with glows
    // shrinking from 14 to about 5. The path runs from 1.1 to -0.1 of the width, so the comet
    // enters and leaves out of sight.
    for (int k = 0; k < 14; ++k) c.Glow(cx + k * 9, cy - k * 2.2f, 14 - k * 0.7f, Col{200, 240, 220}, 0.5f);
    c.Circle(cx, cy, 4, kWhite);
    // The hills come after the comet so that it passes behind them.
    Hills(c, ground, 20, 60, Col{30, 26, 40}, seed);
    // The altar with its green fire and the frightened worshippers.
    const float ax = w * 0.5f;
    c.Rect(ax - 22, ground - 28, ax + 22, ground, Col{110, 104, 120});
    c.Glow(ax, ground - 40, 70, Col{120, 255, 160}, 0.4f + 0.2f * std::sin(t * 25));
    Flame(c, ax, ground - 28, 30, t, seed);
    for (int k = 0; k < 4; ++k) {
        // The first two stand left of the altar and the last two right, at distances of 50 and 78
        // on both sides.
        const float x = ax + (k < 2 ? -1 : 1) * (50 + 28 * (k % 2));
        // Between 2.1 and 2.7 radians, so the arms stay above the shoulders while they tremble.
        const float raise = 2.4f + 0.3f * std::sin(t * 14 + k);
        Figure(c, x, ground + 10, 42, Col{70, 60, 90}, raise, raise);
    }
}

// Two armies meeting in the middle.
void Battle(Canvas& c, float t, int seed, Col left, Col right, float ground) {
    const float w = float(c.W());
    // The lines meet at t = 0.67; the remaining third is the fight.
    const float meet = std::min(1.0f, t * 1.5f);
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 5; ++k) {
            // The second row is lower, taller and drawn later, so it reads as nearer.
            const float y = ground + row * 26, h = 40 + row * 6;
            // The leading men go from 5% to 43% of the width and their enemies from 95% to 57%; at
            // 320 wide they stop near 138 and 182. A higher k stands 26 pixels further back in the
            // line.
            const float lx = w * (0.05f + 0.38f * meet) - k * 26 + row * 10;
            const float rx = w * (0.95f - 0.38f * meet) + k * 26 - row * 10;
            // Weapons are held steady on the march and swing by up to 0.8 radians once the lines
            // have met.
            const float swing = meet >= 1 ? std::sin(t * 40 + k + row) * 0.8f : 0.3f;
            Figure(c, lx, y, h, left, 0.4f, 1.6f + swing, std::sin(t * 30 + k) * 3);
            // The blade uses the same angle as the sword arm, so the two turn together. The
            // right-hand army mirrors it by subtracting the sine.
            c.Line(lx + 8, y - h * 0.7f, lx + 8 + std::sin(1.6f + swing) * 24, y - h * 0.7f + std::cos(1.6f + swing) * 24, 2,
                   Col{220, 220, 230});
            c.Ellipse(lx + 5, y - h * 0.55f, 7, 10, Scale(left, 0.8f));
            Figure(c, rx, y, h, right, 1.6f + swing, 0.4f, std::sin(t * 30 + k) * 3);
            c.Line(rx - 8, y - h * 0.7f, rx - 8 - std::sin(1.6f + swing) * 24, y - h * 0.7f + std::cos(1.6f + swing) * 24, 2,
                   Col{220, 220, 230});
            c.Ellipse(rx - 5, y - h * 0.55f, 7, 10, Scale(right, 0.8f));
        }
    for (int k = 0; k < 4; ++k)
        Cloud(c, w * 0.5f + (k - 1.5f) * 40, ground + 20, 18 + 20 * t, Col{190, 170, 140}, 0.35f * meet, seed + k);
}

void CivilWar(Canvas& c, float t, int seed) {
    const float h = float(c.H()), ground = h * 0.72f;
    DaySky(c, h * 0.5f);
    Hills(c, h * 0.5f, 30, 80, Col{120, 140, 90}, seed);
    c.Rect(0, h * 0.5f, float(c.W()), h, kGrass);
    // The town is drawn at 0.6 scale on the horizon, well above the line where the armies fight,
    // so it looks distant.
    Town(c, h * 0.5f, 0.6f, seed);
    Battle(c, t, seed, Col{170, 40, 36}, Col{40, 70, 160}, ground);
}

void SlaveRevolt(Canvas& c, float t, int seed) {
    const float w = float(c.W()), h = float(c.H()), ground = h * 0.8f;
    c.VGradient(0, int(ground) + 1, Col{200, 110, 70}, Col{240, 190, 120});
    // Quarry walls.
    c.Poly({{0, h * 0.3f}, {w * 0.3f, h * 0.45f}, {w * 0.35f, ground}, {0, ground}}, Col{170, 150, 120});
    c.Poly({{w, h * 0.25f}, {w * 0.7f, h * 0.42f}, {w * 0.66f, ground}, {w, ground}}, Col{160, 140, 112});
    c.Rect(0, ground, w, h, Col{150, 130, 100});
    // Blocks 12 wide on a pitch of 14 leave 2-pixel joints, and every other one is 8 taller.
    for (int k = 0; k < 6; ++k) c.Rect(w * 0.4f + k * 14, ground - 10 - (k % 2) * 8, w * 0.4f + k * 14 + 12, ground, Col{200, 190, 160});
    // The workers rise, break their chains and raise their tools.
    const float rise = std::min(1.0f, t * 1.8f);
    for (int k = 0; k < 5; ++k) {
        // The shaking is multiplied by rise, so the arms hang still at first. Odd workers lift
        // both arms high, even ones lift the second arm just to 1.5.
        const float x = w * (0.2f + 0.15f * k), arm = 0.3f + rise * (2.4f + 0.3f * std::sin(t * 20 + k));
        Figure(c, x, ground + 6, 46, Col{150, 120, 90}, arm, k % 2 ? arm : 0.5f + rise);
        // The chain stays whole until rise reaches 0.6, at t = 0.33.
        if (rise < 0.6f)
            c.Line(x - 10, ground - 20, x + 10, ground - 20, 2, Col{90, 90, 96});
        else
            for (int l = 0; l < 3; ++l) {
                // f runs from 0 to 1 over the rest of the rise, so the links start near the ends
                // of the chain and fly outward from there.
                const float f = (rise - 0.6f) * 2.5f;
                c.Circle(x - 10 - l * 6 * f, ground - 20 - f * 14 + l * 4, 2, Col{110, 110, 120});
                c.Circle(x + 10 + l * 6 * f, ground - 20 - f * 12 + l * 4, 2, Col{110, 110, 120});
            }
    }
    // Torches.
    Flame(c, w * 0.12f, ground - 40, 18, t, seed);
    // A different salt keeps the two torches from flickering alike.
    Flame(c, w * 0.88f, ground - 40, 18, t, seed + 3);
    c.Rect(w * 0.12f - 2, ground - 40, w * 0.12f + 2, ground, Col{90, 60, 30});
    c.Rect(w * 0.88f - 2, ground - 40, w * 0.88f + 2, ground, Col{90, 60, 30});
}

void Flood(Canvas& c, float t, int seed) {
    const float w = float(c.W()), h = float(c.H()), ground = h * 0.62f;
    c.VGradient(0, int(ground) + 1, Col{90, 96, 110}, Col{160, 170, 180});
    for (int k = 0; k < 5; ++k) Cloud(c, w * (0.1f + 0.2f * k) + t * 20, h * 0.12f, 50, Col{110, 114, 126}, 0.9f, seed + k);
    c.Rect(0, ground, w, h, kGrass);
    for (int k = 0; k < 5; ++k) House(c, w * (0.15f + 0.18f * k), ground + 30 + (k % 2) * 12, 34, 26, kStone, kTerracotta);
    // Rain.
    for (int k = 0; k < 120; ++k) {
        // Drops wrap at the canvas edges, so 120 of them serve the whole animation while each
        // falls six canvas heights.
        const float x = std::fmod(Hash(k, 1, seed) * w + t * 90, w), y = std::fmod(Hash(k, 2, seed) * h + t * h * 6, h);
        c.Line(x, y, x - 3, y + 9, 1, Col{200, 210, 230}, 0.6f);
    }
    // The water rises over the fields.
    const float level = h - (h - ground + 20) * std::min(1.0f, t * 1.2f);
    // level starts at the canvas bottom, so nothing is painted at t = 0. It stops 20 above the
    // ground line at t = 0.83: with h = 200 it goes from 200 to 104.
    for (int y = int(level); y < c.H(); ++y)
        for (int x = 0; x < c.W(); ++x) {
            // Brought into the range 0 to 1 for Mix. The y term slants the ripples. The water is
            // not quite opaque, so the flooded houses still show through.
            const float ripple = std::sin(x * 0.09f + t * 20 + y * 0.3f) * 0.5f + 0.5f;
            c.Plot(x, y, Mix(Col{120, 110, 80}, Col{150, 140, 110}, ripple), 0.85f);
        }
    for (int k = 0; k < 3; ++k) {
        // Wreckage drifts right and comes back at the left edge. Its height is measured from
        // level, so it rises with the water.
        const float x = std::fmod(w * 0.3f * k + t * 160, w);
        c.Rect(x, level + 8 + k * 10, x + 16, level + 12 + k * 10, Col{110, 80, 50});
    }
}

void Barbarians(Canvas& c, float t, int seed) {
    const float w = float(c.W()), h = float(c.H()), ground = h * 0.7f;
    c.VGradient(0, int(ground) + 1, Col{180, 90, 60}, Col{236, 180, 120});
    Hills(c, ground, 40, 70, Col{110, 80, 60}, seed);
    c.Rect(0, ground, w, h, Col{150, 120, 70});
    // Riders galloping in from the left, dust behind them.
    for (int k = 0; k < 9; ++k) {
        // Three rows of three: k % 3 sets a rider 46 further back in his row, and k / 3 moves the
        // row down and back by 22. All start beyond the left edge.
        const float x = -60 + t * w * 1.1f - (k % 3) * 46 - (k / 3) * 22, y = ground + 14 + (k / 3) * 22;
        // The horse's body, neck and head share 0.3 of this bob and so stay joined.
        const float gallop = std::sin(t * 60 + k) * 3;
        Cloud(c, x - 30, y - 4, 16, Col{200, 170, 120}, 0.4f, seed + k);
        c.Ellipse(x, y - 14 + gallop * 0.3f, 18, 8, Col{90, 60, 40});
        c.Line(x + 14, y - 18, x + 24, y - 28 + gallop * 0.3f, 5, Col{90, 60, 40});
        c.Circle(x + 25, y - 28 + gallop * 0.3f, 4, Col{90, 60, 40});
        for (int l = 0; l < 4; ++l) {
            // Legs are about a quarter turn apart in phase, so they do not move in step.
            const float lx = x - 12 + l * 8, swing = std::sin(t * 60 + k + l * 1.6f) * 5;
            c.Line(lx, y - 10, lx + swing, y + 4, 2, Col{70, 46, 30});
        }
        Figure(c, x, y - 18, 30, Col{120, 40, 30}, 0.5f, 2.6f);
        c.Line(x + 10, y - 42, x + 30, y - 62, 2, Col{80, 60, 40});
    }
    c.Rect(w * 0.7f, ground - 70, w * 0.7f + 3, ground, Col{70, 50, 30});
    // Just the outer corner moves; the two at the pole stay fixed, so the flag flaps from its
    // pole.
    c.Poly({{w * 0.7f + 3, ground - 70}, {w * 0.7f + 30 + std::sin(t * 20) * 3, ground - 62}, {w * 0.7f + 3, ground - 54}},
           Col{160, 30, 30});
}

void Epidemic(Canvas& c, float t, int seed) {
    const float w = float(c.W()), h = float(c.H()), ground = h * 0.72f;
    c.VGradient(0, int(ground) + 1, Col{60, 70, 60}, Col{140, 150, 110});
    c.Circle(w * 0.25f, h * 0.2f, 16, Col{210, 210, 170});
    Town(c, ground, 1, seed);
    c.Rect(0, ground, w, h, Col{90, 86, 70});
    // Mourners and a cart of the sick.
    c.Rect(w * 0.6f, ground + 14, w * 0.6f + 50, ground + 28, Col{100, 70, 40});
    c.Circle(w * 0.6f + 10, ground + 30, 7, Col{70, 50, 30});
    c.Circle(w * 0.6f + 40, ground + 30, 7, Col{70, 50, 30});
    const float walk = t * 40;
    // Over the whole animation this mourner creeps forward by 8 pixels.
    Figure(c, w * 0.52f + walk * 0.2f, ground + 34, 40, Col{60, 56, 60}, 0.2f, 1.2f, std::sin(t * 25) * 2);
    Figure(c, w * 0.3f, ground + 36, 38, Col{70, 60, 70}, 0.1f, 0.1f);
    // A sickly miasma drifting through the streets.
    for (int k = 0; k < 10; ++k) {
        // The position wraps over the width plus 80 and is then moved back by 40, so a puff jumps
        // from right to left when it is about out of view. Speed grows with the canvas width.
        const float x = std::fmod(Hash(k, 1, seed) * w + t * (30 + 20 * Hash(k, 2, seed)) * w / 200, w + 80) - 40;
        Cloud(c, x, ground - 10 - Hash(k, 3, seed) * 60, 26, Col{150, 200, 80}, 0.25f, seed + k);
    }
    for (int k = 0; k < 3; ++k) {
        const float a = t * kTwoPi + k * 2;
        const float x = w * 0.7f + std::cos(a) * 40, y = h * 0.2f + std::sin(a) * 10;
        c.Line(x - 8, y - 2, x, y + 1, 2, Col{20, 20, 20});
        c.Line(x, y + 1, x + 8, y - 2, 2, Col{20, 20, 20});
    }
}

void CivilDisorder(Canvas& c, float t, int seed) {
    const float w = float(c.W()), h = float(c.H()), ground = h * 0.7f;
    c.VGradient(0, int(ground) + 1, Col{120, 80, 90}, Col{230, 150, 100});
    Town(c, ground, 1, seed);
    // A house on fire with its smoke.
    for (int k = 0; k < 5; ++k) {
        // Opacity falls to zero as rise nears 1, so a puff's return to the roof is not seen.
        const float rise = std::fmod(t + k / 5.0f, 1.0f);
        Cloud(c, w * 0.21f + rise * 30, ground - 40 - rise * 110, 14 + rise * 26, Col{70, 66, 70}, 0.7f * (1 - rise), seed + k);
    }
    // 0.21 of the width is Town's second house slot (0.08 + 0.13), so fire and smoke must follow
    // if that spacing changes.
    Flame(c, w * 0.21f, ground - 30, 30, t, seed);
    c.Rect(0, ground, w, h, Col{170, 150, 120});
    // The crowd waving fists and throwing stones.
    for (int k = 0; k < 9; ++k) {
        const float x = w * (0.1f + 0.1f * k), y = ground + 24 + (k % 2) * 14;
        // Between 1.5 and 2.9 radians, from level to nearly overhead, with neighbours out of step.
        const float wave = 2.2f + 0.7f * std::sin(t * 24 + k * 1.3f);
        Figure(c, x, y, 38, k % 3 == 0 ? Col{150, 60, 50} : k % 3 == 1 ? Col{90, 110, 70} : Col{110, 90, 140}, wave,
               k % 2 ? 0.4f : wave);
    }
    for (int k = 0; k < 6; ++k) {
        const float f = std::fmod(t * 2 + k / 6.0f, 1.0f);
        // The stone leaves the ground line, peaks 15 above it at f = 0.5 and is back at f = 1,
        // having gone 60 to the right.
        const float x0 = w * (0.15f + 0.12f * k), x = x0 + f * 60, y = ground - f * 60 + f * f * 60;
        c.Circle(x, y, 2.5f, Col{100, 90, 80});
    }
}

void Iconoclasm(Canvas& c, float t, int seed) {
    const float w = float(c.W()), h = float(c.H()), ground = h * 0.78f;
    c.VGradient(0, int(ground) + 1, Col{120, 110, 150}, Col{220, 200, 190});
    Temple(c, w * 0.5f, ground - 10, 220, 150, kStone, kStoneShade, 8);
    c.Rect(0, ground - 10, w, h, Col{180, 170, 150});
    // The statue on its pedestal tips over and breaks.
    const float px = w * 0.25f, base = ground + 10;
    c.Rect(px - 16, base - 30, px + 16, base, Col{200, 196, 180});
    // The fall starts at t = 0.25 and ends just after 0.7. The debris below counts its time from
    // 0.7, so the two have to be changed together.
    const float fall = std::clamp((t - 0.25f) * 2.2f, 0.0f, 1.0f);
    // Squaring makes the statue tip slowly and then faster, up to about 83 degrees.
    const float ang = fall * fall * 1.45f;
    const float sh = 60;
    // Turns an offset from the statue's foot, at the top of the pedestal, by ang. With y pointing
    // down, a positive angle tips the statue to the right: at full tilt the point (0, -60) lands
    // almost 60 to the right of the foot.
    auto rot = [&](float dx, float dy) { return Pt{px + dx * std::cos(ang) - dy * std::sin(ang), base - 30 + dx * std::sin(ang) + dy * std::cos(ang)}; };
    if (fall < 1) {
        c.Poly({rot(-8, 0), rot(8, 0), rot(7, -sh * 0.8f), rot(-7, -sh * 0.8f)}, Col{236, 230, 214});
        const Pt head = rot(0, -sh * 0.9f);
        c.Circle(head.x, head.y, 7, Col{236, 230, 214});
    } else {
        for (int k = 0; k < 7; ++k) {
            const float spread = (t - 0.7f) * 3;
            // The middle piece, k = 3, stays put and the others slide away from it, the outer two
            // by about 11 pixels at t = 1.
            c.Rect(px + 10 + k * 10 + spread * (k - 3) * 4, base - 8 - Hash(k, 1, seed) * 6, px + 18 + k * 10 + spread * (k - 3) * 4, base,
                   Col{236, 230, 214});
        }
        for (int k = 0; k < 4; ++k) Cloud(c, px + 40 + k * 14, base - 10, 10 + 20 * (t - 0.7f), Col{220, 210, 190}, 0.4f, seed + k);
    }
    // The iconoclasts, and a priest with raised hands.
    Figure(c, px - 34, ground + 30, 44, Col{100, 70, 50}, 0.6f, 1.2f + fall);
    Figure(c, px + 90, ground + 30, 44, Col{90, 90, 60}, 1.4f - fall * 0.6f, 0.6f);
    Figure(c, w * 0.75f, ground + 30, 46, kWhite, 2.6f, 2.6f);
}

void Piracy(Canvas& c, float t, int seed) {
    const float w = float(c.W()), h = float(c.H()), sea = h * 0.55f;
    c.VGradient(0, int(sea) + 1, Col{120, 150, 200}, Col{220, 220, 210});
    for (int k = 0; k < 3; ++k) Cloud(c, w * (0.2f + 0.3f * k) - t * 10, h * 0.15f, 30, kWhite, 0.8f, seed + k);
    Sea(c, sea, t, kSeaDeep, kSeaLight, seed);
    // Two full rolls, so both ships end in the position they began in.
    const float roll = t * kTwoPi * 2;
    // The merchant ship runs right; the pirate closes in from the left.
    const float merchant_x = w * 0.62f + t * 30, pirate_x = w * 0.05f + t * w * 0.48f;
    Ship(c, merchant_x, sea + 50, 110, Col{140, 90, 50}, Col{236, 226, 200}, 1, roll);
    // The offset of 1 keeps the two ships from rocking together.
    Ship(c, pirate_x, sea + 62, 120, Col{50, 36, 30}, Col{30, 28, 34}, 1, roll + 1);
    // The 62 and 120 repeat the pirate ship's water line and size; at 0.55 of that size the skull
    // sits inside the sail, which spans 0.3 to 0.78.
    c.Circle(pirate_x, sea + 62 - 120 * 0.55f, 8, Col{230, 230, 230});  // the sail's skull
    c.Rect(pirate_x - 5, sea + 62 - 120 * 0.5f, pirate_x + 5, sea + 62 - 120 * 0.46f, Col{230, 230, 230});
    if (t > 0.6f) {
        const float f = (t - 0.6f) * 2.5f;
        for (int k = 0; k < 3; ++k) {
            // f runs from 0 to 1 over the last stretch. The first boarder goes from 40 ahead of
            // the pirate's centre to 30 short of the merchant's, and the 70 is the sum of those
            // two margins.
            const float x = pirate_x + 40 + f * (merchant_x - pirate_x - 70) + k * 10;
            Figure(c, x, sea + 40, 26, Col{160, 40, 40}, 0.4f, 2.4f + std::sin(t * 40 + k) * 0.5f);
        }
    }
}

void Zeus(Canvas& c, float t, int seed) {
    const float w = float(c.W()), h = float(c.H()), ground = h * 0.8f;
    c.VGradient(0, int(ground) + 1, Col{30, 30, 50}, Col{90, 90, 110});
    for (int k = 0; k < 8; ++k) Cloud(c, w * (0.06f + 0.13f * k) + std::sin(t * 3 + k) * 8, h * 0.1f, 50, Col{60, 60, 76}, 0.95f, seed + k);
    Hills(c, ground, 30, 70, Col{50, 54, 60}, seed);
    Temple(c, w * 0.55f, ground, 140, 100, Col{180, 176, 170}, Col{110, 106, 110});
    c.Rect(0, ground, w, h, Col{60, 60, 60});
    // The bolt: a flash at one third and another at two thirds of the way.
    const float strikes[2] = {0.3f, 0.65f};
    for (int s = 0; s < 2; ++s) {
        // d is the time since the strike; a strike shows for 0.12 of the animation.
        const float d = t - strikes[s];
        if (d < 0 || d > 0.12f) continue;
        // The white veil starts half opaque and fades out. It is drawn before the bolt so as not
        // to wash it out.
        c.Rect(0, 0, w, h, kWhite, 0.5f * (1 - d / 0.12f));
        // The end point is the temple's peak, since Temple was given the same centre and a height
        // of 100. The salt differs for each strike, so the two paths do too.
        Bolt(c, w * (0.45f + 0.1f * s), 0, w * 0.55f, ground - 100, 3, Col{200, 210, 255}, seed + s);
        c.Glow(w * 0.55f, ground - 100, 70, Col{255, 250, 220}, 0.8f);
    }
    // Fire follows the second strike at 0.65. Its base, 72 above the ground, is where the temple's
    // columns end.
    if (t > 0.66f) {
        Flame(c, w * 0.55f, ground - 72, 26, t, seed);
        for (int k = 0; k < 4; ++k) {
            const float rise = std::fmod(t * 2 + k / 4.0f, 1.0f);
            Cloud(c, w * 0.55f + rise * 20, ground - 100 - rise * 80, 12 + rise * 20, Col{80, 80, 84}, 0.6f * (1 - rise), seed + k);
        }
    }
}

}  // namespace

SceneFn FindEventScene(const std::string& name) {
    // Built on the first call and kept. Names must match exactly, in lower case.
    static const std::map<std::string, SceneFn> kScenes = {
        {"earthquake", Earthquake}, {"volcano", Volcano},       {"treachery", Treachery},
        {"famine", Famine},         {"superstition", Superstition}, {"civilwar", CivilWar},
        {"slaverevolt", SlaveRevolt}, {"flood", Flood},         {"barbarians", Barbarians},
        {"epidemic", Epidemic},     {"civildisorder", CivilDisorder}, {"iconoclasm", Iconoclasm},
        {"piracy", Piracy},         {"zeus", Zeus}};
    auto it = kScenes.find(name);
    return it == kScenes.end() ? nullptr : it->second;
}

SceneFn FindScene(const std::string& name) {
    // Event scenes are searched first, so they win if both groups hold the same name.
    if (SceneFn f = FindEventScene(name)) return f;
    return FindTitleScene(name);
}

}  // namespace anim
