// The finish the title pictures share with the map: shapes shaded by the light, colour edges
// drawn as fine dark lines, and a grain over every surface.
#pragma once

#include <vector>

#include "canvas.h"

namespace anim {

// A filled polygon lit from the direction (lx, ly): light on the side the light comes from, dark
// on the far side, with a grain of the given strength (0..1) over it.
void ShadedPoly(Canvas& c, const std::vector<Pt>& pts, Col light, Col dark, Pt from, float grain, int salt);
// A shaded disc: lit from the upper left, its rim darker.
void ShadedDisc(Canvas& c, float cx, float cy, float r, Col light, Col dark);
// Darkens the darker side of every sharp colour edge into a line and lays a grain over the
// picture; run last.
void Finish(Canvas& c, int salt);

}  // namespace anim
