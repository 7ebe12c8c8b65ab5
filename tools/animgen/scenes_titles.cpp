// The opening titles: the logo, the three pictures and the title animation.
#include <algorithm>
#include <cmath>
#include <string>
#include <map>
#include <vector>

#include "finish.h"
#include "props.h"
#include "scenes.h"

namespace anim {
namespace {

constexpr float kPi = 3.14159265f;

// An open polyline: Title joins neighbouring points and does not close the last to the first, so a
// closed shape has to end where it began, as the full Arc of O does.
struct Stroke {
    std::vector<Pt> pts;  // in letter units: x 0..0.8, y 0 (top)..1 (bottom)
};

// Samples the ellipse at 17 points, both ends included. The angles are radians, and as y grows
// downwards a rising angle turns clockwise on the screen; a0 may exceed a1 to run the other way.
std::vector<Pt> Arc(float cx, float cy, float rx, float ry, float a0, float a1) {
    std::vector<Pt> p;
    for (int i = 0; i <= 16; ++i) {
        const float a = a0 + (a1 - a0) * i / 16.0f;
        p.push_back({cx + std::cos(a) * rx, cy + std::sin(a) * ry});
    }
    return p;
}

// The strokes of the letters of the title.
std::vector<Stroke> Letter(char ch) {
    switch (ch) {
        case 'Q': return {{Arc(0.4f, 0.5f, 0.4f, 0.5f, 0, 2 * kPi)}, {{{0.45f, 0.7f}, {0.8f, 1.05f}}}};
        case 'U': {
            std::vector<Pt> u = {{0.05f, 0}};
            // Running from kPi down to 0 takes the arc from the left (0.05, 0.62) through the
            // bottom (0.4, 1) to the right (0.75, 0.62), so the points at y 0 before and after it
            // make the upright sides.
            for (Pt p : Arc(0.4f, 0.62f, 0.35f, 0.38f, kPi, 0)) u.push_back(p);
            u.push_back({0.75f, 0});
            return {{u}};
        }
        case 'O': return {{Arc(0.4f, 0.5f, 0.4f, 0.5f, 0, 2 * kPi)}};
        case 'R': {
            std::vector<Pt> bowl = {{0.05f, 0}};
            for (Pt p : Arc(0.4f, 0.26f, 0.33f, 0.26f, -kPi / 2, kPi / 2)) bowl.push_back(p);
            bowl.push_back({0.05f, 0.52f});
            return {{{{0.05f, 1}, {0.05f, 0}}}, {bowl}, {{{0.35f, 0.52f}, {0.75f, 1}}}};
        }
        case 'V': return {{{{0, 0}, {0.4f, 1}, {0.8f, 0}}}};
        case 'A': return {{{{0, 1}, {0.4f, 0}, {0.8f, 1}}}, {{{0.17f, 0.6f}, {0.63f, 0.6f}}}};
        case 'N': return {{{{0.05f, 1}, {0.05f, 0}, {0.75f, 1}, {0.75f, 0}}}};
        case 'E': return {{{{0.7f, 0}, {0.05f, 0}, {0.05f, 1}, {0.7f, 1}}}, {{{0.05f, 0.5f}, {0.55f, 0.5f}}}};
        // A character without a case has no strokes; Title leaves its place blank, so a new word
        // needs its letters added here.
        default: return {};
    }
}

// Draws a word centred on cx with letters size tall; each letter fades in over its share of
// progress 0..1.
void Title(Canvas& c, const char* word, float cx, float top, float size, float progress, Col ink, Col edge) {
    const int n = int(std::char_traits<char>::length(word));
    // A letter is about 0.8 of size wide and the next starts at 0.95, a gap of 0.15 that the last
    // letter does not need; hence n - 0.15. For QV at size 68 the advance is 64.6 and left is cx -
    // 59.8.
    const float advance = size * 0.95f, left = cx - advance * (n - 0.15f) / 2;
    for (int i = 0; i < n; ++i) {
        // With 8 letters and progress 0.3125 the product is 2.5: letters 0 and 1 are full, letter
        // 2 is at 0.5 and the rest are skipped.
        const float a = std::clamp(progress * n - i, 0.0f, 1.0f);
        if (a <= 0) continue;
        // The whole letter goes down in the wide edge colour before the narrower ink. Finishing
        // stroke by stroke would lay the edge of a later stroke across the ink of an earlier one,
        // as at the bar of A.
        for (int pass = 0; pass < 2; ++pass)
            for (const Stroke& s : Letter(word[i]))
                for (size_t k = 0; k + 1 < s.pts.size(); ++k) {
                    const Pt p = s.pts[k], q = s.pts[k + 1];
                    c.Line(left + i * advance + p.x * size, top + p.y * size, left + i * advance + q.x * size, top + q.y * size,
                           pass == 0 ? size * 0.16f : size * 0.09f, pass == 0 ? edge : ink, a);
                }
    }
}

// The light of the title pictures comes from the upper left.
constexpr Pt kLight{-1, -1};
constexpr Col kLeafLight{150, 196, 96}, kLeafDark{52, 92, 36}, kStem{70, 100, 40};
constexpr Col kRock{196, 170, 120}, kRockShade{104, 80, 52}, kCliff{150, 118, 80};

// A day sky down to the horizon: blue to pale blue, then the haze over the horizon. Each part
// keeps within one ramp of the palette, so that the bands stay clean.
void Sky(Canvas& c, float horizon, Col haze) {
    // Both gradients have the same colour at mid, so no seam shows there.
    const int mid = int(horizon * 0.78f);
    c.VGradient(0, mid, Col{96, 136, 216}, Col{190, 210, 248});
    c.VGradient(mid, int(horizon) + 1, Col{190, 210, 248}, haze);
}

// One laurel leaf from (x, y) along the angle a: a pointed lens, lit on its upper side.
void Leaf(Canvas& c, float x, float y, float a, float len, int salt) {
    // (ca, sa) points along the leaf and (-sa, ca) across it; wide is half the breadth.
    const float ca = std::cos(a), sa = std::sin(a), wide = len * 0.32f;
    const Pt mid{x + ca * len * 0.5f, y + sa * len * 0.5f};
    ShadedPoly(c, {{x, y}, {mid.x - sa * wide, mid.y + ca * wide}, {x + ca * len, y + sa * len}, {mid.x + sa * wide, mid.y - ca * wide}},
               kLeafLight, kLeafDark, kLight, 0.1f, salt);
}

// Draws half a wreath upwards from the bottom, which is the angle kPi / 2: side 1 climbs the left,
// -1 the right. The leaf pairs run from 0.35 to 2.55 radians and the full stem to 2.77, which
// leaves gaps of similar size at the bottom and the top.
void Laurel(Canvas& c, float cx, float cy, float r, float grow, int side) {
    const int leaves = 11;
    std::vector<Pt> stem;
    for (int k = 0; k <= 20 && k <= grow * 20; ++k) {
        const float a = kPi / 2 + side * (0.35f + k * 0.22f * leaves / 20.0f);
        stem.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    for (size_t k = 0; k + 1 < stem.size(); ++k) c.Line(stem[k].x, stem[k].y, stem[k + 1].x, stem[k + 1].y, r * 0.035f, kStem);
    for (int k = 0; k < leaves; ++k) {
        // At grow 0.5 the limit is 5.5, so pairs 0 to 5 show. At 0 the first pair is already
        // there, while the stem is a single point and gives no line.
        if (k > grow * leaves) break;
        const float a = kPi / 2 + side * (0.35f + k * 0.22f);
        const float x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
        // The angle a points outwards and a + side * kPi / 2 along the growth, so 0.9 leans
        // between the two.
        const float lean = a + side * 0.9f;
        for (int s = -1; s <= 1; s += 2) Leaf(c, x, y, lean + s * 0.5f, r * 0.24f, k * 2 + s);
    }
}

// The sun as the map would draw it: a shaded disc in a gold ring, with tapered rays.
void Sun(Canvas& c, float cx, float cy, float r, float rays, float turn, float alpha) {
    for (int k = 0; k < 16 && rays > 0; ++k) {
        const float a = k * kPi / 8 + turn, half = 0.07f;
        // At rays 1 the even tips reach 2.05 r and the odd ones 1.74 r. For the logo's r of 62 the
        // longest is 127, just inside the wreath of radius 130.
        const float r0 = r * 1.1f, r1 = r * (1.25f + 0.8f * rays) * (k % 2 ? 0.85f : 1.0f);
        c.Poly({{cx + std::cos(a - half) * r0, cy + std::sin(a - half) * r0}, {cx + std::cos(a) * r1, cy + std::sin(a) * r1},
                {cx + std::cos(a + half) * r0, cy + std::sin(a + half) * r0}},
               kGold, alpha);
    }
    // The second, smaller disc leaves a rim of 0.14 r showing as the ring, so the order matters.
    // alpha goes to the rays alone.
    ShadedDisc(c, cx, cy, r, Col{252, 214, 96}, Col{196, 128, 32});
    ShadedDisc(c, cx, cy, r * 0.86f, Col{255, 244, 184}, Col{240, 190, 80});
}

// Paints back to front, with the stages overlapping in time: the sun is up at t 0.625, the wreath
// grows from about 0.07 to 0.79 and the letters appear from 0.3 to 0.8.
void Logo(Canvas& c, float t, int seed) {
    const float w = float(c.W()), h = float(c.H()), cx = w / 2, cy = h * 0.45f;
    c.VGradient(0, c.H(), Col{44, 64, 144}, Col{20, 36, 112});
    Stars(c, 120, h, t, seed);
    // The sun rises inside a wreath, its rays turning slowly.
    const float rise = std::min(1.0f, t * 1.6f);
    Sun(c, cx, cy + 60 * (1 - rise), 62, rise, t * 0.6f, rise);
    const float grow = std::clamp(t * 1.4f - 0.1f, 0.0f, 1.0f);
    Laurel(c, cx, cy, 130, grow, 1);
    Laurel(c, cx, cy, 130, grow, -1);
    // The sun's own offset keeps the letters on the disc while it still rises; 34 is half their
    // size of 68 and centres them on it.
    Title(c, "QV", cx, cy + 60 * (1 - rise) - 34, 68, std::clamp(t * 2 - 0.6f, 0.0f, 1.0f), Col{120, 40, 20}, Col{250, 210, 90});
    Finish(c, seed);
}

void Sunset(Canvas& c, float horizon, int seed) {
    c.VGradient(0, int(horizon) + 1, Col{60, 40, 100}, Col{250, 150, 80});
    // Bands of evening cloud lit from below.
    for (int k = 0; k < 5; ++k) {
        const float y = horizon * (0.3f + 0.12f * k), x = c.W() * Hash(k, 7, seed);
        // The darker colour stands first here, where other shapes pass their lit one, so the side
        // facing up stays purple and the orange falls on the underside.
        ShadedPoly(c, {{x - 140, y}, {x - 60, y - 6}, {x + 90, y - 5}, {x + 150, y + 2}, {x + 40, y + 6}},
                   Col{120, 70, 110}, Col{250, 170, 110}, Pt{0, -1}, 0.1f, seed + k);
    }
    // The centre is 10 above the horizon and the radius 40, so the lower 30 hang below it; the sea
    // has to be drawn afterwards to cover them.
    ShadedDisc(c, c.W() * 0.5f, horizon - 10, 40, Col{255, 232, 160}, Col{244, 160, 80});
}

void TitleScene(Canvas& c, float t, int seed) {
    const float w = float(c.W()), h = float(c.H()), sea = h * 0.62f;
    Sunset(c, sea, seed);
    Hills(c, sea, 50, 120, Col{70, 50, 70}, seed);
    Sea(c, sea, t * 0.5f, Col{40, 30, 70}, Col{200, 120, 90}, seed);
    for (int k = 0; k < 12; ++k) c.Line(w / 2 - 30 + Hash(k, 1, seed) * 60, sea + 6 + k * 8, w / 2 + 10 + Hash(k, 2, seed) * 40, sea + 6 + k * 8, 2, Col{255, 210, 140}, 0.6f);
    Ship(c, w * (0.1f + 0.35f * t), sea + 80, 140, Col{60, 30, 30}, Col{200, 90, 60}, 1, t * 9);
    // The word is complete at t 2/3, so each of its 8 letters takes 1/12 of t. It comes after the
    // hills and the ship so that they cannot cover it.
    Title(c, "QUORVANE", w / 2, h * 0.14f, 64, std::clamp(t * 1.5f, 0.0f, 1.0f), kGold, Col{90, 30, 20});
    Finish(c, seed);
}

// An olive tree: a crooked trunk and a crown of shaded clumps.
void Olive(Canvas& c, float x, float y, float size, int salt) {
    c.Line(x, y, x - size * 0.1f, y - size * 0.5f, size * 0.12f, Col{96, 72, 48});
    c.Line(x - size * 0.1f, y - size * 0.5f, x + size * 0.05f, y - size * 0.8f, size * 0.09f, Col{96, 72, 48});
    for (int k = 0; k < 5; ++k)
        ShadedDisc(c, x + (Hash(k, 1, salt) - 0.5f) * size * 0.9f, y - size * (0.85f + 0.3f * Hash(k, 2, salt)), size * 0.3f,
                   Col{140, 168, 92}, Col{60, 86, 44});
}

// P2: a headland at dawn with its temple and olive trees.
void PictureCoast(Canvas& c, float, int seed) {
    // The unnamed float stands where the moving scenes take t; this still picture ignores it but
    // needs the parameter to fit the table in FindTitleScene.
    const float w = float(c.W()), h = float(c.H()), sea = h * 0.55f;
    Sky(c, sea, Col{250, 224, 196});
    for (int k = 0; k < 4; ++k) Cloud(c, w * (0.15f + 0.25f * k), h * (0.12f + 0.05f * (k % 2)), 45, Col{250, 236, 230}, 0.85f, seed + k);
    Hills(c, sea, 40, 160, Col{130, 130, 160}, seed);
    Sea(c, sea, 0, kSeaDeep, kSeaLight, seed);
    ShadedPoly(c, {{w * 0.45f, h}, {w * 0.6f, h * 0.5f}, {w * 0.78f, h * 0.42f}, {w, h * 0.44f}, {w, h}}, kRock, kRockShade, kLight,
               0.25f, seed);
    // Repeats the two left corners of the headland and is painted over it, so the two outlines
    // have to be moved together.
    ShadedPoly(c, {{w * 0.45f, h}, {w * 0.6f, h * 0.5f}, {w * 0.66f, h * 0.52f}, {w * 0.58f, h}}, kCliff, Scale(kRockShade, 0.7f),
               kLight, 0.3f, seed + 1);
    Temple(c, w * 0.82f, h * 0.43f, 130, 100, kStone, kStoneShade);
    for (int k = 0; k < 6; ++k) Olive(c, w * (0.64f + 0.06f * k), h * (0.62f + 0.05f * (k % 3)), 40, seed + 10 + k);
    Ship(c, w * 0.22f, sea + 40, 60, Col{120, 80, 50}, kWhite, 1, 0.3f);
    Finish(c, seed);
}

// P3: merchant ships in a harbour under a lighthouse.
void PictureFleet(Canvas& c, float, int seed) {
    const float w = float(c.W()), h = float(c.H()), sea = h * 0.5f;
    Sky(c, sea, Col{214, 226, 244});
    for (int k = 0; k < 3; ++k) Cloud(c, w * (0.2f + 0.3f * k), h * 0.1f, 50, kWhite, 0.85f, seed + k);
    Sea(c, sea, 0.3f, kSeaDeep, kSeaLight, seed);
    // The mole and the lighthouse.
    ShadedPoly(c, {{w * 0.7f, sea + 10}, {w, sea - 4}, {w, sea + 40}, {w * 0.68f, sea + 30}}, Col{200, 190, 168},
               Col{110, 100, 84}, kLight, 0.25f, seed);
    ShadedPoly(c, {{w * 0.83f, sea}, {w * 0.86f, h * 0.15f}, {w * 0.9f, h * 0.15f}, {w * 0.93f, sea}}, kStone, kStoneShade,
               Pt{-1, 0}, 0.15f, seed + 1);
    c.Rect(w * 0.85f, h * 0.11f, w * 0.91f, h * 0.15f, kStoneShade);
    Flame(c, w * 0.88f, h * 0.11f, 20, 0.2f, seed);
    // A row holds x and y as fractions of the picture and a size in pixels. The size grows with y,
    // from 50 at 0.53 to 150 at 0.85, so that lower ships look nearer.
    const float ships[5][3] = {{0.15f, 0.62f, 90}, {0.42f, 0.58f, 70}, {0.6f, 0.72f, 120}, {0.3f, 0.85f, 150}, {0.55f, 0.53f, 50}};
    const Col sails[5] = {kWhite, Col{200, 80, 60}, Col{236, 220, 180}, Col{180, 60, 50}, kWhite};
    for (int k = 0; k < 5; ++k) Ship(c, w * ships[k][0], h * ships[k][1], ships[k][2], Col{120, 80, 50}, sails[k], k % 2 ? -1 : 1, k);
    Finish(c, seed);
}

// P4: a walled city with its temples and market before the mountains.
void PictureCity(Canvas& c, float, int seed) {
    const float w = float(c.W()), h = float(c.H()), ground = h * 0.6f;
    Sky(c, ground, Col{236, 232, 220});
    Hills(c, ground - 60, 120, 140, Col{140, 140, 170}, seed);
    Hills(c, ground - 10, 50, 90, Col{120, 140, 90}, seed + 3);
    ShadedPoly(c, {{0, ground}, {w, ground}, {w, h}, {0, h}}, Col{206, 186, 134}, Col{150, 124, 80}, Pt{0, -1}, 0.3f, seed);
    Temple(c, w * 0.3f, ground - 20, 160, 120, kStone, kStoneShade, 6);
    Temple(c, w * 0.72f, ground - 30, 110, 90, kStone, kStoneShade, 4);
    // The offset in y repeats after 3 houses and the last size after 4, so no two of the 12 share
    // both.
    for (int k = 0; k < 12; ++k)
        House(c, w * (0.04f + 0.08f * k), ground + 30 + (k % 3) * 8, 40, 28 + (k % 4) * 6, Mix(kStone, kWhite, 0.3f), kTerracotta);
    // The wall with its battlements, lit from above.
    ShadedPoly(c, {{0, ground + 60}, {w, ground + 60}, {w, ground + 90}, {0, ground + 90}}, Col{184, 164, 128}, Col{120, 100, 76},
               Pt{0, -1}, 0.3f, seed + 1);
    // w / 32 is half the step of w / 16, so battlements and gaps are equally wide: 20 and 20 at a
    // width of 640. They end at ground + 60, where the wall begins.
    for (int k = 0; k < 16; ++k) c.Rect(k * w / 16, ground + 52, k * w / 16 + w / 32, ground + 60, Col{176, 156, 122});
    for (int k = 0; k < 10; ++k)
        Figure(c, w * (0.05f + 0.1f * k) + Hash(k, 1, seed) * 20, h * 0.95f, 50, k % 2 ? Col{170, 60, 50} : Col{60, 90, 150},
               0.3f + Hash(k, 2, seed), 0.2f + Hash(k, 3, seed) * 1.5f);
    Finish(c, seed);
}

}  // namespace

// Gives null for a name that is not in the table, so the caller has to test the result before
// calling it. The match is exact, upper and lower case included.
SceneFn FindTitleScene(const std::string& name) {
    static const std::map<std::string, SceneFn> kScenes = {
        {"logo", Logo}, {"title", TitleScene}, {"coast", PictureCoast}, {"fleet", PictureFleet}, {"city", PictureCity}};
    auto it = kScenes.find(name);
    return it == kScenes.end() ? nullptr : it->second;
}

}  // namespace anim
