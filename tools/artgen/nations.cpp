/*
 * Cuts a nation's homeland out of a board picture and recolours it in the nation's shades. One
 * pass over the board's land data finds the rectangle and the centre of the land; the plain crop
 * follows, then a mask of the same size, and the highlighted picture is made from both. The places
 * gathered this way are later written out as a text table.
 */
#include "nations.h"

#include <algorithm>
#include <sstream>

#include "sprites.h"

namespace artgen {
namespace {

// The board lies at (8, 6) of the screen; an emblem is 35 pixels square.
constexpr int kBoardX = 8, kBoardY = 6, kEmblemSize = 35;

}  // namespace

Canvas HighlightNation(const Canvas& crop, const std::vector<uint8_t>& mask, int n) {
  Canvas out(crop.w, crop.h, 0);
  // Pixels outside the crop count as unmarked, so land that reaches the crop's border is outlined
  // there too.
  auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < crop.w && y < crop.h ? mask[size_t(y) * crop.w + x] : 0; };
  const auto& pal = Palette();
  for (int y = 0; y < crop.h; ++y)
    for (int x = 0; x < crop.w; ++x) {
      const int m = at(x, y);
      if (m != 2) continue;
      const bool edge = at(x - 1, y) != 2 || at(x + 1, y) != 2 || at(x, y - 1) != 2 || at(x, y + 1) != 2;
      const Rgb c = pal[crop.At(x, y)];
      // The weights add up to 1000: a pixel of (200, 150, 100) gives 159 and takes the light
      // shade.
      const int lum = (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
      uint8_t col = lum > 150 ? NationLight(n) : lum > 95 ? NationColour(n) : NationDark(n);
      if (edge) col = 15;
      out.Put(x, y, col);
    }
  return out;
}

bool MakeNationPictures(const Canvas& board, const BoardLand& land, int nation, const std::vector<int>& terrs,
                        NationPlace& place, Canvas& highlighted, Canvas& plain) {
  auto mine = [&](int t) { return t >= 0 && std::find(terrs.begin(), terrs.end(), t) != terrs.end(); };
  int x0 = land.w, y0 = land.h, x1 = -1, y1 = -1;
  long sum_x = 0, sum_y = 0, count = 0;
  for (int y = 0; y < land.h; ++y)
    for (int x = 0; x < land.w; ++x) {
      const size_t i = size_t(y) * land.w + x;
      if (mine(land.owner[i])) sum_x += x, sum_y += y, ++count;
      // Coastal waters widen the rectangle but do not shift the centre, and without any land they
      // are not enough to make a picture.
      if (mine(land.owner[i]) || mine(land.zone[i]))
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  if (count == 0) return false;
  place.nation = nation;
  place.x = x0, place.y = y0, place.w = x1 - x0 + 1, place.h = y1 - y0 + 1;
  // A mean column of 100 gives 8 + 100 - 17 = 91. The clamp keeps the whole emblem on the board,
  // which must be at least 35 pixels each way.
  place.emblem_x = std::clamp(kBoardX + int(sum_x / count) - kEmblemSize / 2, kBoardX, kBoardX + land.w - kEmblemSize);
  place.emblem_y = std::clamp(kBoardY + int(sum_y / count) - kEmblemSize / 2, kBoardY, kBoardY + land.h - kEmblemSize);
  plain = board.Crop(place.x, place.y, place.w, place.h);
  std::vector<uint8_t> mask(size_t(place.w) * place.h, 0);
  for (int y = 0; y < place.h; ++y)
    for (int x = 0; x < place.w; ++x)
      if (mine(land.owner[size_t(place.y + y) * land.w + place.x + x])) mask[size_t(y) * place.w + x] = 2;
  highlighted = HighlightNation(plain, mask, nation);
  return true;
}

std::string ChoiceTableText(const std::vector<NationPlace>& places) {
  std::ostringstream s;
  s << "# The nation pictures of the nation-choice screen, written by qv_artgen: player count, nation,\n"
       "# highlighted and plain picture, their rectangle on the board (x y w h) and the emblem's place\n"
       "# on the screen.\n";
  for (const NationPlace& p : places)
    s << p.players << ' ' << p.nation << ' ' << p.highlighted << ' ' << p.plain << ' ' << p.x << ' ' << p.y << ' ' << p.w
      << ' ' << p.h << ' ' << p.emblem_x << ' ' << p.emblem_y << '\n';
  return s.str();
}

}  // namespace artgen
