/*
 * Draws the small pieces of the sprite sheets in palette colours, scaled to the rectangle the
 * caller gives. DrawSprite is the way in: it picks a routine by the kind string and passes on the
 * argument a, which may be a nation, a switch, a card id or a packed number. Colour 0 stands for
 * an empty pixel, and Outline finds a shape's edge by it, so the rectangle should be blank before
 * a piece is drawn. Drawings that need holes or a rim are made on a scratch canvas first and
 * copied over pixel by pixel.
 */
#include "sprites.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

using Pts = std::vector<std::pair<double, double>>;

// Nations 1..9 as the cargo pips show them, then four more for the non-player nations.
const uint8_t kNationColour[14] = {0, 234, 12, 14, 2, 10, 11, 9, 1, 179, 17, 60, 165, 36};

// 3 x 5 digits for the counts on the map.
const uint8_t kMicro[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
                               {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

// Writes s with its top left corner at (x, y), four pixels per digit. The halo of the whole string
// goes down in the first pass and the ink in the second; in a single pass the halo of one digit
// would eat into the ink of the digit before it. The halo reaches one pixel beyond the text on
// every side. s may hold decimal digits only, as each character directly picks a row of kMicro.
void Micro(Canvas& c, int x, int y, const std::string& s, uint8_t ink, uint8_t halo) {
  for (int pass = 0; pass < 2; ++pass)
    for (size_t k = 0; k < s.size(); ++k) {
      const uint8_t* g = kMicro[s[k] - '0'];
      for (int r = 0; r < 5; ++r)
        for (int q = 0; q < 3; ++q) {
          // Bit 4 is the left column, 2 the middle and 1 the right, so a row value of 6 sets the
          // left and middle pixels.
          if (!(g[r] & (4 >> q))) continue;
          const int px = x + int(k) * 4 + q, py = y + r;
          if (pass == 1) c.Put(px, py, ink);
          else
            for (int dy = -1; dy <= 1; ++dy)
              for (int dx = -1; dx <= 1; ++dx) c.Put(px + dx, py + dy, halo);
        }
    }
}

// Outlines every non-zero pixel of the rectangle that touches colour 0 with ink.
void Outline(Canvas& c, int x, int y, int w, int h, uint8_t ink) {
  // Works in coordinates of the rectangle, so neighbours outside it play no part. The ink replaces
  // the shape's own rim pixels instead of going around them, which keeps a sprite inside its cell
  // of the sheet.
  Canvas copy = c.Crop(x, y, w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      if (!copy.At(i, j)) continue;
      // The border tests come first: they end the expression before At is asked for a pixel beyond
      // the copy. A shape that touches the rectangle's side is therefore closed with ink there
      // too.
      const bool edge = i == 0 || j == 0 || i == w - 1 || j == h - 1 || !copy.At(i - 1, j) || !copy.At(i + 1, j) ||
                        !copy.At(i, j - 1) || !copy.At(i, j + 1);
      if (edge) c.Put(x + i, y + j, ink);
    }
}

// All points are fractions of w and h, so one routine serves both the large and the small ships.
// Nation 0 gives a ship in the fallback colour of NationColour. Pass outline = false when more is
// to be painted over the ship afterwards.
void Ship(Canvas& c, int x, int y, int w, int h, int n, bool outline = true) {
  const double W = w, H = h;
  const uint8_t hull = NationDark(n), sail = NationColour(n);
  // Hull: a galley with a raised stern at the left and a ram at the bow.
  c.Polygon({{x + 0.5, y + H * 0.5}, {x + W * 0.14, y + H * 0.66}, {x + W - 0.5, y + H * 0.6},
             {x + W * 0.84, y + H - 0.5}, {x + W * 0.16, y + H - 0.5}},
            hull);
  // A light line along the hull. For a 20 x 14 ship it starts at (3, 10) and is 12 pixels long;
  // the max keeps it at least one pixel long in tiny sizes.
  c.Fill(x + int(W * 0.18), y + int(H * 0.74), std::max(1, int(W * 0.6)), 1, NationLight(n));
  // Mast and a square sail with a stripe.
  c.Fill(x + int(W * 0.48), y, 1, int(H * 0.66), 61);
  // Painted after the mast, so the mast stays visible just above and below the sail.
  c.Polygon({{x + W * 0.2, y + H * 0.06}, {x + W * 0.78, y + H * 0.06}, {x + W * 0.72, y + H * 0.58},
             {x + W * 0.26, y + H * 0.58}},
            sail);
  c.Fill(x + int(W * 0.24), y + int(H * 0.28), std::max(1, int(W * 0.5)), std::max(1, h / 9), NationLight(n));
  if (outline) Outline(c, x, y, w, h, 5);
}

// Three discs laid over each other: the body, a highlight shifted up and to the left, and a dark
// centre that covers part of the highlight. The order matters, as each disc overwrites the last.
void Token(Canvas& c, int x, int y, int w, int h, int n) {
  c.Disc(x + w / 2.0, y + h / 2.0, w / 2.0 - 0.3, h / 2.0 - 0.3, NationColour(n));
  c.Disc(x + w * 0.42, y + h * 0.4, w * 0.22, h * 0.22, NationLight(n));
  c.Disc(x + w * 0.5, y + h * 0.5, w * 0.14, h * 0.14, NationDark(n));
  Outline(c, x, y, w, h, 5);
}

void City(Canvas& c, int x, int y, int w, int h, int n) {
  // Walls with three merlons and a gate.
  const int top = std::max(2, h / 4);
  c.Fill(x, y + top, w, h - top, NationColour(n));
  // The merlons start at 0, half of w - m, and w - m, so the outer two are flush with the walls.
  // With w = 20, m is 4 and they start at 0, 8 and 16.
  const int m = std::max(2, w / 5);
  for (int k = 0; k < 3; ++k) c.Fill(x + k * (w - m) / 2, y, m, top, NationColour(n));
  c.Fill(x + 1, y + top, w - 2, 1, NationLight(n));
  // The gate is measured up from the bottom edge, so it stands on the ground at any height. In a
  // 20 x 16 city it is 5 wide and 5 high, starting at (8, 11).
  c.Fill(x + w / 2 - std::max(1, w / 8), y + h - std::max(2, h / 3), std::max(2, w / 4), std::max(2, h / 3),
         NationDark(n));
  Outline(c, x, y, w, h, 5);
}

// The nation's colour remains as a rim about three pixels wide around the face. The fixed insets
// of 3.5 and 5 pixels do not scale, so the rectangle must be more than 10 pixels high for the bar
// to have any length.
void Coin(Canvas& c, int x, int y, int w, int h, int n) {
  c.Disc(x + w / 2.0, y + h / 2.0, w / 2.0 - 0.3, h / 2.0 - 0.3, NationColour(n));
  c.Disc(x + w / 2.0, y + h / 2.0, w / 2.0 - 3.5, h / 2.0 - 3.5, 67);
  c.Disc(x + w / 2.0 - 1, y + h / 2.0 - 1, w / 5.0, h / 5.0, 64);
  c.Fill(x + w / 2 - 1, y + 5, 2, h - 10, 72);
  Outline(c, x, y, w, h, 5);
}

// Draws one of nine signs around (cx, cy) with reach r. Nations 10 to 13 repeat the signs of 1 to
// 4, while 9 takes the default branch, as does 0, since -1 % 9 is -1. Some signs cut holes by
// painting colour 0, so the target should be a scratch canvas and not the finished picture.
void Symbol(Canvas& c, double cx, double cy, double r, int n, uint8_t ink) {
  switch ((n - 1) % 9) {
    case 0: c.Polygon({{cx, cy - r}, {cx + r, cy + r * 0.8}, {cx - r, cy + r * 0.8}}, ink); break;  // pyramid
    case 1: c.Fill(int(cx - r), int(cy - r / 3), int(2 * r), int(r * 0.7) + 1, ink);                  // bar
            c.Fill(int(cx - r / 3), int(cy - r), int(r * 0.7) + 1, int(2 * r), ink); break;         // cross
    // The second disc, in colour 0 and shifted to the right, bites the crescent out of the first.
    case 2: c.Disc(cx, cy, r, r, ink); c.Disc(cx + r * 0.45, cy - r * 0.2, r * 0.8, r * 0.8, 0); break;  // crescent
    case 3: c.Polygon({{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}, ink); break;  // lozenge
    case 4:  // double axe
      c.Polygon({{cx - r, cy - r}, {cx, cy}, {cx - r, cy + r}}, ink);
      c.Polygon({{cx + r, cy - r}, {cx, cy}, {cx + r, cy + r}}, ink);
      c.Fill(int(cx), int(cy - r), 1, int(2 * r) + 1, ink);
      break;
    case 5:  // sun
      c.Disc(cx, cy, r * 0.55, r * 0.55, ink);
      for (int k = 0; k < 8; ++k)
        c.Line(int(cx), int(cy), int(cx + std::cos(k * M_PI / 4) * r), int(cy + std::sin(k * M_PI / 4) * r), ink);
      break;
    case 6: c.Polygon({{cx - r, cy - r}, {cx + r, cy - r}, {cx, cy + r}}, ink); break;  // wing
    case 7:  // ziggurat
      // Each step is r / 3 narrower on either side than the one below. With r = 6 the widths are
      // 12, 8 and 4 and the tops lie at cy + 2, cy - 2 and cy - 6; the extra row of height lets
      // the steps overlap without a gap.
      for (int k = 0; k < 3; ++k) c.Fill(int(cx - r + k * r / 3), int(cy + r - (k + 1) * r * 2 / 3), int(2 * r - 2 * k * r / 3), int(r * 2 / 3) + 1, ink);
      break;
    default:  // eye
      c.Disc(cx, cy, r, r * 0.55, ink);
      c.Disc(cx, cy, r * 0.35, r * 0.35, 0);
      break;
  }
}

void Emblem(Canvas& c, int x, int y, int w, int h, int n) {
  c.Disc(x + w / 2.0, y + h / 2.0, w / 2.0 - 0.3, h / 2.0 - 0.3, 237);
  c.Disc(x + w / 2.0, y + h / 2.0, w / 2.0 - 2.5, h / 2.0 - 2.5, 67);
  c.Disc(x + w / 2.0, y + h / 2.0, w / 2.0 - 4.5, h / 2.0 - 4.5, NationColour(n));
  // The sign gets its own canvas because its holes are colour 0. Copying just the inked pixels
  // lets the nation's disc show through the holes; drawn directly, they would punch through to the
  // transparent colour. The colour tested in the copy loop must be the ink given to Symbol.
  Canvas sym(w, h, 0);
  Symbol(sym, w / 2.0, h / 2.0, w * 0.26, n, 5);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (sym.At(i, j) == 5) c.Put(x + i, y + j, 5);
  Outline(c, x, y, w, h, 5);
}

// Both directions use the same three heights with left and right exchanged, so the two arrows are
// mirror images.
void Arrow(Canvas& c, int x, int y, int w, int h, bool right, uint8_t fill) {
  const double l = x + 0.5, r = x + w - 0.5, m = y + h / 2.0;
  if (right) c.Polygon({{l, y + 0.5}, {r, m}, {l, y + h - 0.5}}, fill);
  else c.Polygon({{r, y + 0.5}, {l, m}, {r, y + h - 0.5}}, fill);
  Outline(c, x, y, w, h, 5);
}

// The light lines inside the top and left edges make the box look raised. The tick is two strokes
// meeting near the bottom, drawn a second time one pixel to the right for thickness.
void Box(Canvas& c, int x, int y, int w, int h, bool ticked) {
  c.Fill(x, y, w, h, 211);
  c.Frame(x, y, w, h, 5);
  c.Fill(x + 1, y + 1, w - 2, 1, 27);
  c.Fill(x + 1, y + 1, 1, h - 2, 27);
  if (ticked)
    for (int k = 0; k < 2; ++k) {
      c.Line(x + 2 + k, y + h / 2, x + w / 2 - 1 + k, y + h - 3, 12);
      c.Line(x + w / 2 - 1 + k, y + h - 3, x + w - 3 + k, y + 2, 12);
    }
}

// arg packs two things: the hundreds choose the ink and the rest is the number shown. 205 prints
// "5" in colour 11 and 12 prints "12" in colour 15; 300 and above keep the last ink. No leading
// zero is written. arg must not be negative, as Micro has no minus sign.
void Digits(Canvas& c, int x, int y, int w, int h, int arg) {
  static const uint8_t kInk[3] = {15, 14, 11};
  const std::string s = std::to_string(arg % 100);
  // Each digit advances four pixels but the last needs no gap, so two digits take 7 pixels.
  const int tw = int(s.size()) * 4 - 1;
  Micro(c, x + (w - tw) / 2, y + (h - 5) / 2, s, kInk[std::clamp(arg / 100, 0, 2)], 5);
}

// Indexed by card id, in step with the cases of CardIcon: a change of order here must be made
// there too. Entry 0 is blank because ids begin at 1.
const char* const kCardShort[31] = {"",     "OCHR", "HIDE", "PAPY", "IRON", "TIMB", "SALT", "OIL",
                                    "GRAN", "WINE", "CLTH", "SILV", "BRNZ", "RESN", "SPIC", "DYE",
                                    "GEMS", "IVRY", "GOLD", "VOLC", "TRCH", "FAMN", "SUPR", "CWAR",
                                    "SLAV", "FLOD", "BARB", "EPID", "CDIS", "ICON", "PIRA"};

void Ingot(Canvas& c, double cx, double cy, uint8_t col) {
  c.Polygon({{cx - 8, cy + 4}, {cx + 8, cy + 4}, {cx + 5, cy - 3}, {cx - 5, cy - 3}}, col);
  c.Fill(int(cx - 4), int(cy - 2), 8, 1, Shade(col, 1.3));
}

// Draws the picture of card id around (cx, cy), at a fixed size of roughly ten pixels each way. It
// expects a canvas of colour 0, since Card takes every other colour as part of the icon and builds
// the rim from it. Within a case, later shapes cover earlier ones. An id without a case draws
// nothing.
void CardIcon(Canvas& c, int id, double cx, double cy) {
  switch (id) {
    case 1: c.Polygon({{cx - 9, cy + 6}, {cx + 9, cy + 6}, {cx, cy - 6}}, 62); c.Disc(cx - 2, cy + 1, 2, 2, 239); break;
    case 2: c.Polygon({{cx - 8, cy - 6}, {cx, cy - 4}, {cx + 8, cy - 6}, {cx + 6, cy}, {cx + 8, cy + 7}, {cx, cy + 5},
                       {cx - 8, cy + 7}, {cx - 6, cy}}, 61); break;
    case 3: c.Fill(int(cx - 7), int(cy - 6), 14, 12, 211); c.Disc(cx - 7, cy, 2, 6, 213); c.Disc(cx + 7, cy, 2, 6, 213);
            for (int k = -3; k <= 3; k += 3) c.Fill(int(cx - 4), int(cy + k), 8, 1, 60);
            break;
    case 4: Ingot(c, cx, cy, 25); break;
    case 5: for (int k = 0; k < 3; ++k) { c.Disc(cx - 5 + 5 * k, cy + 3, 2.6, 2.6, 61); c.Disc(cx - 5 + 5 * k, cy + 3, 1.2, 1.2, 57); }
            c.Disc(cx - 2.5, cy - 2, 2.6, 2.6, 61); c.Disc(cx + 2.5, cy - 2, 2.6, 2.6, 61); break;
    case 6: c.Polygon({{cx - 9, cy + 6}, {cx + 9, cy + 6}, {cx + 2, cy - 6}, {cx - 2, cy - 6}}, 16); break;
    case 7: c.Disc(cx, cy + 1, 5, 6, 236); c.Fill(int(cx - 1), int(cy - 8), 3, 4, 236); c.Fill(int(cx - 3), int(cy - 9), 7, 1, 238);
            c.Fill(int(cx - 4), int(cy), 9, 1, 5); break;
    case 8: for (int k = -2; k <= 2; ++k) c.Line(int(cx), int(cy + 7), int(cx + 3 * k), int(cy - 5), 72);
            for (int k = -2; k <= 2; ++k) c.Disc(cx + 3 * k, cy - 6, 1.3, 2.5, 67);
            break;
    // Two rows of three berries, the lower row shifted two pixels right and four down: k = 4 lands
    // at (cx + 2, cy + 1).
    case 9: for (int k = 0; k < 6; ++k) c.Disc(cx - 4 + (k % 3) * 4 + (k / 3) * 2, cy - 3 + (k / 3) * 4, 2, 2, 182);
            c.Disc(cx, cy + 6, 1.5, 1.5, 182); c.Fill(int(cx), int(cy - 8), 1, 3, 110); break;
    case 10: c.Fill(int(cx - 8), int(cy - 5), 16, 10, 196); for (int k = -4; k <= 4; k += 4) c.Fill(int(cx + k), int(cy - 5), 1, 10, 200);
             c.Disc(cx + 8, cy, 2, 5, 202); break;
    case 11: Ingot(c, cx, cy, 18); break;
    case 12: Ingot(c, cx, cy, 237); break;
    case 13: for (int k = 0; k < 3; ++k) c.Disc(cx - 5 + 5 * k, cy + (k % 2 ? -2 : 2), 2.5, 3.5, 70); break;
    case 14: c.Disc(cx, cy + 2, 7, 5, 238); c.Fill(int(cx - 2), int(cy - 6), 5, 4, 238); c.Fill(int(cx - 3), int(cy - 3), 7, 1, 61); break;
    case 15: c.Disc(cx, cy + 2, 6, 5, 60); c.Disc(cx, cy - 2, 5, 2, 185); break;
    case 16: c.Polygon({{cx - 5, cy - 3}, {cx - 2, cy - 6}, {cx + 1, cy - 3}, {cx - 2, cy + 3}}, 164);
             c.Polygon({{cx, cy + 1}, {cx + 3, cy - 2}, {cx + 7, cy + 1}, {cx + 3, cy + 7}}, 148);
             c.Polygon({{cx - 8, cy + 2}, {cx - 5, cy}, {cx - 3, cy + 3}, {cx - 5, cy + 7}}, 12); break;
    case 17: c.Polygon({{cx - 8, cy + 6}, {cx - 4, cy - 2}, {cx + 4, cy - 7}, {cx + 9, cy - 7}, {cx + 2, cy - 2}, {cx - 4, cy + 6}}, 208); break;
    case 18: Ingot(c, cx, cy, 67); break;
    case 19: c.Polygon({{cx - 10, cy + 7}, {cx + 10, cy + 7}, {cx + 2, cy - 4}, {cx - 2, cy - 4}}, 142);
             c.Disc(cx, cy - 6, 4, 3, 12); c.Disc(cx, cy - 5, 2, 2, 68); break;
    case 20: c.Polygon({{cx - 1, cy - 9}, {cx + 1, cy - 9}, {cx + 2, cy + 3}, {cx - 2, cy + 3}}, 24);
             c.Fill(int(cx - 5), int(cy + 3), 11, 2, 237); c.Fill(int(cx - 1), int(cy + 5), 3, 4, 61); break;
    case 21: c.Disc(cx, cy + 2, 9, 5, 62); c.Disc(cx, cy, 7, 3, 59); c.Line(int(cx - 3), int(cy - 9), int(cx + 3), int(cy - 3), 25); break;
    case 22: c.Disc(cx, cy, 10, 6, 26); c.Disc(cx, cy, 9, 5, 15); c.Disc(cx, cy, 3.5, 3.5, 194); c.Disc(cx, cy, 1.5, 1.5, 5); break;
    case 23: c.Line(int(cx - 8), int(cy - 8), int(cx + 8), int(cy + 8), 25); c.Line(int(cx - 7), int(cy - 8), int(cx + 8), int(cy + 7), 25);
             c.Line(int(cx + 8), int(cy - 8), int(cx - 8), int(cy + 8), 25); c.Line(int(cx + 7), int(cy - 8), int(cx - 8), int(cy + 7), 25);
             c.Fill(int(cx - 6), int(cy + 4), 3, 3, 237); c.Fill(int(cx + 4), int(cy + 4), 3, 3, 237); break;
    case 24: c.Disc(cx - 5, cy, 4, 3, 25); c.Disc(cx - 5, cy, 2, 1.2, 211); c.Disc(cx + 5, cy, 4, 3, 25); c.Disc(cx + 5, cy, 2, 1.2, 211);
             c.Line(int(cx - 1), int(cy - 6), int(cx + 1), int(cy + 6), 12); break;
    // Three waves five pixels apart, each two pixels thick. The rounded sine moves a column by at
    // most one pixel up or down.
    case 25: for (int k = 0; k < 3; ++k) for (int i = -9; i <= 9; ++i)
               for (int t = 0; t < 2; ++t) c.Put(int(cx + i), int(cy - 5 + t + 5 * k + std::lround(1.5 * std::sin(i * 0.9))), 84);
             break;
    case 26: c.Fill(int(cx - 1), int(cy - 8), 2, 17, 62); c.Polygon({{cx + 1, cy - 8}, {cx + 8, cy - 10}, {cx + 8, cy}, {cx + 1, cy - 2}}, 25); break;
    case 27: c.Disc(cx, cy - 2, 8, 7, 25); c.Disc(cx, cy - 2, 7, 6, 16); c.Fill(int(cx - 4), int(cy + 3), 9, 4, 16); c.Disc(cx - 3, cy - 2, 1.8, 2, 5);
             c.Disc(cx + 3, cy - 2, 1.8, 2, 5); break;
    case 28: c.Fill(int(cx - 3), int(cy - 8), 6, 7, 22); c.Fill(int(cx - 3), int(cy + 1), 6, 7, 22); c.Fill(int(cx - 5), int(cy + 7), 10, 2, 25);
             c.Line(int(cx - 4), int(cy - 1), int(cx + 4), int(cy + 1), 5); break;
    case 29: c.Disc(cx, cy - 4, 4, 4, 62); c.Polygon({{cx - 6, cy + 8}, {cx + 6, cy + 8}, {cx + 3, cy}, {cx - 3, cy}}, 62);
             c.Line(int(cx - 6), int(cy - 6), int(cx + 6), int(cy + 6), 12); c.Line(int(cx - 5), int(cy - 6), int(cx + 7), int(cy + 6), 12); break;
    // The ship is left without its outline because another sail is painted over it here; the rim
    // that Card adds then surrounds the finished icon.
    case 30: Ship(c, int(cx - 10), int(cy - 7), 20, 14, 0, false); c.Polygon({{cx - 5, cy - 6}, {cx + 4, cy - 6}, {cx + 3, cy - 1}, {cx - 4, cy - 1}}, 29); break;
    default: break;
  }
}

// Ids 1 to 30 are card faces, and 31 to 33 are special pieces without icon or name. All but the
// empty slot end in the common solid frame.
void Card(Canvas& c, int x, int y, int w, int h, int id) {
  if (id == 31) {  // back of a card
    c.Fill(x, y, w, h, 237);
    // Two sets of diagonals, six pixels apart, cross into a lattice and leave a plain margin of
    // three pixels. The added 60 is a multiple of 6, so it does not shift the pattern.
    for (int j = 3; j < h - 3; ++j)
      for (int i = 3; i < w - 3; ++i)
        if ((i + j) % 6 == 0 || (i - j + 60) % 6 == 0) c.Put(x + i, y + j, 66);
    Rosette(c, x + w / 2, y + h / 2, 7, 67, 239);
  } else if (id == 32) {  // an empty slot: a dark recess with a dashed edge
    c.Fill(x, y, w, h, 143);
    for (int i = 0; i < w; ++i) {
      if (i % 4 < 2) c.Put(x + i, y, 211), c.Put(x + i, y + h - 1, 211);
    }
    for (int j = 0; j < h; ++j)
      if (j % 4 < 2) c.Put(x, y + j, 211), c.Put(x + w - 1, y + j, 211);
    // Leaves before the common frame, which would cover the dashes.
    return;
  } else if (id == 33) {  // a card not shown
    c.Fill(x, y, w, h, 212);
    c.Disc(x + w / 2.0, y + h / 2.0 - 5, 5, 5, 60);
    c.Disc(x + w / 2.0, y + h / 2.0 - 5, 2.5, 2.5, 212);
    c.Fill(x + w / 2 - 5, y + h / 2 - 5, 5, 4, 212);
    c.Fill(x + w / 2 - 1, y + h / 2, 3, 5, 60);
    c.Fill(x + w / 2 - 1, y + h / 2 + 7, 3, 3, 60);
  } else {
    const bool calamity = id >= 19;
    c.Fill(x, y, w, h, calamity ? 210 : 209);
    // Ids 1 to 18 go in pairs: 1 and 2 have value 1, 17 and 18 have value 9. The band takes the
    // colour of the nation with that number, and the same value is printed in both corners.
    const uint8_t band = calamity ? 12 : NationColour((id + 1) / 2);
    c.Fill(x + 1, y + 1, w - 2, 9, band);
    if (!calamity) {
      const std::string v = std::to_string((id + 1) / 2);
      Micro(c, x + 3, y + 3, v, 15, 5);
      Micro(c, x + w - 6, y + 3, v, 15, 5);
    } else {
      c.Fill(x + w / 2 - 1, y + 3, 2, 5, 15);
    }
    // The icon with a darker rim around it, so that pale goods stand out on the card.
    Canvas icon(w, h, 0);
    CardIcon(icon, id, w / 2.0, 22.0);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const uint8_t v = icon.At(i, j);
        if (v) {
          c.Put(x + i, y + j, v);
          continue;
        }
        // An empty pixel beside the icon takes a dark shade of the first coloured neighbour found,
        // in the order right, left, below, above. The test j > 10 keeps this rim off the band at
        // the top.
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
          if (const uint8_t nb = icon.At(i + dx, j + dy); nb && j > 10) {
            c.Put(x + i, y + j, Shade(nb, 0.55));
            break;
          }
      }
    const std::string s = kCardShort[std::clamp(id, 0, 30)];
    c.Text(x + (w - Canvas::TextWidth(s)) / 2, y + h - 10, s, calamity ? 12 : 5);
  }
  c.Frame(x, y, w, h, 5);
}

// A stone plate with a carved edge; kind 1 has a flat mid-tone face for text in any colour.
void Plate(Canvas& c, int x, int y, int w, int h, int kind) {
  Textured(c, x, y, w, h, Texture::Stone, 9);
  Carve(c, x + 2, y + 2, w - 4, h - 4, 2, false);
  if (kind) {
    c.Fill(x + 3, y + 3, w - 6, h - 6, 141);
    c.Frame(x, y, w, h, 238);
  }
}

}  // namespace

// Any n outside 1 to 13 gets the neutral colour 237, which the ship panel and the ship on card 30
// use by passing 0.
uint8_t NationColour(int n) { return n >= 1 && n <= 13 ? kNationColour[n] : 237; }
uint8_t NationDark(int n) { return Shade(NationColour(n), 0.55); }
uint8_t NationLight(int n) { return Shade(NationColour(n), 1.35); }

// The meaning of a depends on the kind: for arrow and box any non-zero value means right or
// ticked, for plate it is the plate's kind. An unknown kind leaves the canvas untouched.
bool DrawSprite(Canvas& c, const std::string& kind, int x, int y, int w, int h, int a) {
  if (kind == "ship") Ship(c, x, y, w, h, a);
  else if (kind == "token") Token(c, x, y, w, h, a);
  else if (kind == "city") City(c, x, y, w, h, a);
  else if (kind == "coin") Coin(c, x, y, w, h, a);
  else if (kind == "emblem") Emblem(c, x, y, w, h, a);
  else if (kind == "arrow") Arrow(c, x, y, w, h, a != 0, 67);
  else if (kind == "box") Box(c, x, y, w, h, a != 0);
  else if (kind == "digits") Digits(c, x, y, w, h, a);
  else if (kind == "card") Card(c, x, y, w, h, a);
  else if (kind == "plate") Plate(c, x, y, w, h, a);
  else if (kind == "poplimit") {
    // A papyrus disc with a dark ring and the limit in dark figures.
    c.Disc(x + w / 2.0, y + h / 2.0, w / 2.0, h / 2.0, 5);
    c.Disc(x + w / 2.0, y + h / 2.0, w / 2.0 - 1, h / 2.0 - 1, 211);
    // Draws the last digit of a alone and without a halo, as the disc is already a light ground.
    // In a 12 x 12 disc the digit starts at (4, 3).
    for (int r = 0; r < 5; ++r)
      for (int q = 0; q < 3; ++q)
        if (kMicro[a % 10][r] & (4 >> q)) c.Put(x + (w - 3) / 2 + q, y + (h - 5) / 2 + r, 5);
  } else if (kind == "shippanel") {
    // 0: the large ship of one ship in the area, on its plate; 1: the empty plate; 2, 3: the small
    // ships of the two coasts.
    if (a <= 1) {
      Plate(c, x, y, w, h, 1);
      if (a == 1) c.Frame(x, y, w, h, 14);
      else Ship(c, x + 3, y + 2, w - 6, h - 4, 0);
    } else {
      Ship(c, x, y, w, h, 0);
      // Recolours the outline Ship has just drawn: the set of non-zero pixels is unchanged, so the
      // same rim is found and overwritten.
      if (a == 3) Outline(c, x, y, w, h, 14);
    }
  } else if (kind == "cargo") {
    // Just two nested frames; the inside is left as it was, so on a blank sheet it stays
    // transparent.
    c.Frame(x, y, w, h, a == 0 ? 14 : 15);
    c.Frame(x + 1, y + 1, w - 2, h - 2, 5);
  } else if (kind == "blank") {
    c.Fill(x, y, w, h, 211);
    c.Frame(x, y, w, h, 5);
  } else {
    return false;
  }
  return true;
}

}  // namespace artgen
