// The nation pictures of the nation-choice screen, made from the board picture of a player count:
// each nation's homeland on that board highlighted, and the board under it plain.
#pragma once
#include <string>
#include <vector>

#include "board_view.h"
#include "canvas.h"

namespace artgen {

// Where a nation's pictures go on the board (board coordinates) and where its emblem goes on the
// screen, with the names of its two pictures.
struct NationPlace {
  int players = 0, nation = 0;
  std::string highlighted, plain;  // "ch_....gif", "vq_....gif"
  int x = 0, y = 0, w = 0, h = 0;
  int emblem_x = 0, emblem_y = 0;
};

// The highlighted picture of nation n over a crop of the board. Mask value 2 marks the nation's
// starting land (its colours, light and shade kept, outlined in white); everything else is
// colour 0, the board showing through.
Canvas HighlightNation(const Canvas& crop, const std::vector<uint8_t>& mask, int n);

// The rectangle of the homeland terrs (the bounding box of their land and coastal waters on the
// board), the emblem's place (centred on the homeland's land, inside the board area of the
// screen), the plain crop of the board and the highlighted homeland. False when the territories
// show no land on the board.
bool MakeNationPictures(const Canvas& board, const BoardLand& land, int nation, const std::vector<int>& terrs,
                        NationPlace& place, Canvas& highlighted, Canvas& plain);

// The table the game reads ("choose.tab"): one line per player count and nation offered.
std::string ChoiceTableText(const std::vector<NationPlace>& places);

}  // namespace artgen
