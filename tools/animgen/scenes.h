// The drawn scenes: each paints one frame of its animation (or its one picture) for the time t,
// 0 at the first frame and 1 at the last.
#pragma once

#include <string>

#include "canvas.h"

namespace anim {

using SceneFn = void (*)(Canvas& c, float t, int seed);

// nullptr for an unknown scene name.
SceneFn FindScene(const std::string& name);

// The scenes of each group, for FindScene.
SceneFn FindEventScene(const std::string& name);
SceneFn FindTitleScene(const std::string& name);

}  // namespace anim
