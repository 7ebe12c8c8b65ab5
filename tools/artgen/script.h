// The drawing descriptions under data/art: one command a line, evaluated into pictures.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "canvas.h"
#include "nations.h"

namespace artgen {

// A rectangle a screen draws over (kind "plain") or a sprite cut from a sheet (kind "sprite").
struct Region {
  std::string name, kind;
  int x, y, w, h;
};

struct Picture {
  std::string name;  // file name, e.g. "egypt5.gif"
  Canvas canvas;
  std::vector<Region> regions;
  bool sheet = false;     // colour 0 is transparent in it
  bool external = false;  // read from the board data to draw from; not written
};

struct Art {
  std::vector<Picture> pictures;
  std::vector<NationPlace> nation_places;  // the nation-choice table, "choose.tab"
  Picture* Find(const std::string& name);
};

// Reads the list file (data/art/pictures.txt) and every description it names, in order.
// board_dir holds the board generator's pictures; the board's own sources are read from the
// folder above art_dir. False with a message naming file and line on the first fault.
bool BuildArt(const std::string& art_dir, const std::string& board_dir, Art& art, std::string& err);

// Integer expressions of the descriptions: + - * / % and parentheses, variables by name.
bool EvalExpr(const std::string& text, const std::map<std::string, int>& vars, int& out);

}  // namespace artgen
