// The animation and picture list: each line of the list names one file of the data set and the
// scene it is drawn from.
//
//   FILE KIND WIDTH HEIGHT FRAMES MS SCENE SEED
//
// FILE is a path under the output directory. KIND is flc (an animation of FRAMES frames shown MS milliseconds each) or gif (one picture;
// FRAMES and MS are then 1 and 0). '#' begins a comment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace anim {

struct MediaEntry {
    std::string file;
    bool gif = false;
    int width = 0, height = 0, frames = 1, ms = 0;
    std::string scene;
    int seed = 0;
};

// false with *error set ("line N: ...") on a bad line or an unknown scene.
bool ParseMediaList(const std::string& text, std::vector<MediaEntry>* out, std::string* error);

// The finished file: an FLC animation or a GIF picture, every colour from pal. Empty on failure.
std::vector<uint8_t> RenderMedia(const MediaEntry& entry, const Palette& pal, const Quantizer& quant);

// The game palette as 8-bit components.
Palette GamePaletteBytes();

}  // namespace anim
