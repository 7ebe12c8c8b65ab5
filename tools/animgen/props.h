// Pieces the scenes are built from: skies, hills, sea, buildings, people, ships, fire, clouds.
#pragma once

#include "canvas.h"

namespace anim {

// Colours shared by the scenes.
constexpr Col kStone{214, 204, 178}, kStoneShade{150, 138, 112}, kTerracotta{176, 84, 48}, kSkin{196, 140, 96},
    kBronze{184, 132, 52}, kGold{244, 204, 72}, kSeaDeep{28, 60, 112}, kSeaLight{96, 150, 200},
    kGrass{92, 128, 56}, kEarth{132, 100, 60}, kNight{22, 36, 96}, kWhite{248, 244, 236};

// Silhouette hills: a ridge near base_y varying by up to amp, filled down to the bottom.
void Hills(Canvas& c, float base_y, float amp, float scale, Col col, int salt);
// Sea from y0 down, with moving wave strokes.
void Sea(Canvas& c, float y0, float t, Col deep, Col light, int salt);
// A temple front: steps, columns and pediment; x is the centre, y the ground line.
void Temple(Canvas& c, float x, float y, float w, float h, Col stone, Col shade, int columns = 6);
// A flat-roofed house with a door.
void House(Canvas& c, float x, float y, float w, float h, Col wall, Col roof);
// A person standing on (x, y), h tall; arm angles in radians from straight down (0) upwards.
void Figure(Canvas& c, float x, float y, float h, Col tunic, float arm_l, float arm_r, float stride = 0);
// A ship on the water line y: hull, mast and square sail; dir 1 faces right, -1 left.
void Ship(Canvas& c, float x, float y, float size, Col hull, Col sail, int dir, float roll);
// A flickering flame rising from (x, y), h tall.
void Flame(Canvas& c, float x, float y, float h, float t, int salt);
// A soft cloud of overlapping puffs.
void Cloud(Canvas& c, float x, float y, float size, Col col, float alpha, int salt);
// Stars scattered over the top part of the canvas.
void Stars(Canvas& c, int count, float bottom, float twinkle, int salt);
// A jagged bolt from (x0, y0) to (x1, y1).
void Bolt(Canvas& c, float x0, float y0, float x1, float y1, float width, Col col, int salt);

}  // namespace anim
