// The game palette, the painted map picture and the review previews.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board.h"
#include "geo.h"
#include "labels.h"
#include "regions.h"
#include "table.h"

namespace boardgen {

struct Rgb {
  uint8_t r, g, b;
};

// 256 colours, components multiples of 4 (a 6-bit DAC).
std::array<Rgb, 256> GamePalette();

// Writes w x h palette indices as a paletted PNG (review pictures); false with err set on failure.
bool WritePalettedPng(const std::string& path, int w, int h, const std::vector<uint8_t>& idx,
                      const std::array<Rgb, 256>& pal, std::string& err);

// The map picture, 1716 x 568, one palette index per pixel, ramp colours only; with the names
// of labels when they are given.
std::vector<uint8_t> PaintMap(const Geography& geo, const Table& table, const Regions& rg, const Board& board,
                              const std::vector<MapLabel>* labels);

// Pictures of the data set (none yet: they need the GIF writer).
bool WritePictures(const Geography& geo, const Table& table, const Regions& rg, const Board& board,
                   const std::string& out_dir, std::string& err);

// Review pictures: map.png (the map picture) and shapes.png (every position
// in its own colour with its number at its token position).
bool WritePreviews(const Geography& geo, const Table& table, const Regions& rg, const Board& board,
                   const std::string& dir, std::string& err);

}  // namespace boardgen
