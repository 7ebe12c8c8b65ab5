// The homelands of the nation-choice board: each nation's starting land taken from the board,
// scaled into the nation's box and drawn over the board as an inset with its own shore.
#pragma once
#include <vector>

#include "board_view.h"
#include "canvas.h"

namespace artgen {

// Which territory each pixel of a picture shows as a moved homeland (-1 elsewhere), and where
// the board lies in the picture.
struct HomelandMap {
  int ox = 0, oy = 0;
  int w = 0, h = 0;
  std::vector<int> owner;
  int At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h ? owner[size_t(y) * w + x] : -1; }
};

// Draws the territories terrs of the board picture (their shapes from land) into the box
// (bx, by, bw, bh) of the board area of dst, the box in board coordinates: the shapes keep their
// layout, scaled to the box with their proportions distorted at most by a factor 4, centred;
// each territory flat in its colour on the board, with the board's borders, a shore line and
// shallows around them. False when the territories have no land.
bool PlaceHomeland(const Canvas& board, const BoardLand& land, const std::vector<int>& terrs, int bx, int by,
                   int bw, int bh, Canvas& dst, HomelandMap& map);

}  // namespace artgen
