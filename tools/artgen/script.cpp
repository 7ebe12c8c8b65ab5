/*
 * Builds the pictures by running small text scripts. A list file names the scripts; each is split
 * into numbered lines of words, and one runner carries them out in order, evaluating the numbers
 * as expressions. Variables, the current picture and the loaded boards live in that runner, so
 * later scripts can use what earlier ones made. A picture must be started before anything is
 * drawn, and a choice board must be named before the nations that use it. The first error ends the
 * run with its message.
 */
#include "script.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "board_view.h"
#include "nations.h"
#include "sprites.h"

namespace artgen {

// The pointer leads into the vector and stays good only while the vector does not reallocate,
// which is why BuildArt reserves room and each command that adds a picture checks the capacity.
Picture* Art::Find(const std::string& name) {
  for (auto& p : pictures)
    if (p.name == name) return &p;
  return nullptr;
}

namespace {

// Recursive descent with one method per level of precedence: for 2+3*4, Sum takes 2, then Product
// returns 12, giving 14. An error clears ok and parsing goes on, so the result counts only if ok
// is still true at the end. The text and variables are held by reference and must outlive the
// parser.
struct ExprParser {
  const std::string& s;
  const std::map<std::string, int>& vars;
  size_t i = 0;
  bool ok = true;

  void Skip() {
    while (i < s.size() && std::isspace(uint8_t(s[i]))) ++i;
  }
  long Primary() {
    Skip();
    if (i >= s.size()) return ok = false, 0;
    if (s[i] == '(') {
      ++i;
      const long v = Sum();
      Skip();
      if (i >= s.size() || s[i] != ')') ok = false;
      ++i;
      return v;
    }
    // The minus binds to the next operand alone, so -2*3 is (-2)*3, and a doubled minus cancels
    // out.
    if (s[i] == '-') return ++i, -Primary();
    if (std::isdigit(uint8_t(s[i]))) {
      long v = 0;
      while (i < s.size() && std::isdigit(uint8_t(s[i]))) v = v * 10 + (s[i++] - '0');
      return v;
    }
    // A name starts with a letter and may go on with digits and underscores. One that is not a
    // variable at this moment is an error, not 0.
    if (std::isalpha(uint8_t(s[i]))) {
      std::string name;
      while (i < s.size() && (std::isalnum(uint8_t(s[i])) || s[i] == '_')) name += s[i++];
      const auto it = vars.find(name);
      if (it == vars.end()) return ok = false, 0;
      return it->second;
    }
    return ok = false, 0;
  }
  long Product() {
    long v = Primary();
    for (;;) {
      Skip();
      if (i >= s.size() || (s[i] != '*' && s[i] != '/' && s[i] != '%')) return v;
      const char op = s[i++];
      const long r = Primary();
      // A zero divisor marks the expression as failed instead of dividing. Division cuts towards
      // zero: -7/2 is -3 and -7%2 is -1.
      if (op == '*') v *= r;
      else if (r == 0) ok = false;
      else v = op == '/' ? v / r : v % r;
    }
  }
  long Sum() {
    long v = Product();
    for (;;) {
      Skip();
      if (i >= s.size() || (s[i] != '+' && s[i] != '-')) return v;
      const char op = s[i++];
      const long r = Product();
      v = op == '+' ? v + r : v - r;
    }
  }
};

// One script line that has at least one word. ReadLines drops the empty ones, so words[0] can be
// read without a check.
struct Line {
  std::string file;
  int number;
  std::vector<std::string> words;
};

// Carries out script lines against one Art, which it holds by reference together with the error
// text; both must outlive it.
class Runner {
 public:
  Runner(Art& art, std::string src_dir, std::string board_dir, std::string& err)
      : art_(art), err_(err), src_dir_(std::move(src_dir)), board_dir_(std::move(board_dir)) {}

  // Runs the lines from "from" up to but not including "to". A loop body is a smaller range of the
  // same list, handled by calling Run again.
  bool Run(const std::vector<Line>& lines, size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) {
      const Line& ln = lines[k];
      if (ln.words[0] == "repeat") {
        // Counts nested loops to find the matching end: a second repeat raises depth to 2, so the
        // first end only closes the inner one. If e reaches "to", the end is missing.
        size_t depth = 1, e = k + 1;
        for (; e < to; ++e) {
          if (lines[e].words[0] == "repeat") ++depth;
          if (lines[e].words[0] == "end" && --depth == 0) break;
        }
        int a, b;
        if (e >= to || ln.words.size() != 4 || !Num(ln, 2, a) || !Num(ln, 3, b))
          return Fail(ln, "repeat VAR FROM TO ... end");
        // Both bounds were evaluated once, before the loop. When FROM is greater than TO the body
        // is skipped without being checked.
        for (int v = a; v <= b; ++v) {
          vars_[ln.words[1]] = v;
          if (!Run(lines, k + 1, e)) return false;
        }
        // The variable exists only inside its loop. Nested loops need different names, since the
        // inner one would erase the outer one's variable here.
        vars_.erase(ln.words[1]);
        // Continues at the end line, which the loop's own increment then steps over.
        k = e;
        continue;
      }
      if (!Command(ln)) return false;
    }
    return true;
  }

 private:
  Art& art_;
  std::string& err_;
  std::string src_dir_, board_dir_;
  BoardLand land_;
  bool land_loaded_ = false;
  std::map<int, std::string> choice_boards_;  // player count -> its board picture
  std::map<std::string, int> vars_;
  Picture* cur_ = nullptr;
  Picture* from_ = nullptr;
  int ox_ = 0, oy_ = 0;

  // Returns false in every case, so that a command can report an error and stop in one statement.
  bool Fail(const Line& ln, const std::string& what) {
    err_ = ln.file + ":" + std::to_string(ln.number) + ": " + what;
    return false;
  }
  // A missing word fails like a bad expression, so Nums also catches lines that are too short.
  // Extra words go unnoticed unless the command checks the word count itself.
  bool Num(const Line& ln, size_t i, int& v) {
    return i < ln.words.size() && EvalExpr(ln.words[i], vars_, v);
  }
  // Reads n numbers starting at word i.
  bool Nums(const Line& ln, size_t i, int n, int* v) {
    for (int k = 0; k < n; ++k)
      if (!Num(ln, i + k, v[k])) return false;
    return true;
  }
  // Joins the words with single spaces, so wider gaps in the script are not kept.
  std::string Rest(const Line& ln, size_t i) {
    std::string s;
    for (; i < ln.words.size(); ++i) s += (s.empty() ? "" : " ") + ln.words[i];
    return s;
  }

  bool Command(const Line& ln) {
    const std::string& c = ln.words[0];
    int v[8];
    if (c == "picture" || c == "sheet") {
      if (ln.words.size() != 4 || !Nums(ln, 2, 2, v) || v[0] <= 0 || v[1] <= 0 || v[0] > 4096 || v[1] > 4096)
        return Fail(ln, c + " NAME WIDTH HEIGHT");
      if (art_.Find(ln.words[1])) return Fail(ln, "picture drawn twice: " + ln.words[1]);
      // Stops before push_back could reallocate and leave cur_ dangling. With a capacity of 128,
      // the 127th picture is refused.
      if (art_.pictures.size() + 2 >= art_.pictures.capacity()) return Fail(ln, "too many pictures");
      art_.pictures.push_back({ln.words[1], Canvas(v[0], v[1]), {}, c == "sheet", false});
      cur_ = &art_.pictures.back();
      from_ = nullptr;
      ox_ = oy_ = 0;
      return true;
    }
    if (c == "board") {
      // board NAME: a picture of the board generator, to copy and crop from.
      if (ln.words.size() != 2) return Fail(ln, "board PICTURE");
      if (!ReadBoard(ln, ln.words[1])) return false;
      from_ = art_.Find(ln.words[1]);
      return true;
    }
    if (c == "choiceboard") return ChoiceBoard(ln);
    if (c == "nation") return Nation(ln);
    // The commands above work without a current picture; everything from here on draws into it.
    if (!cur_) return Fail(ln, "no picture started");
    Canvas& cv = cur_->canvas;
    static const std::map<std::string, Texture> kTextures = {
        {"stone", Texture::Stone}, {"papyrus", Texture::Papyrus},       {"bronze", Texture::Bronze},
        {"slate", Texture::Slate}, {"terracotta", Texture::Terracotta}, {"sea", Texture::Sea}};
    if (auto t = kTextures.find(c); t != kTextures.end()) {
      if (ln.words.size() < 5 || !Nums(ln, 1, 4, v)) return Fail(ln, c + " X Y W H [SALT]");
      int salt = 1;
      if (ln.words.size() > 5 && !Num(ln, 5, salt)) return Fail(ln, "bad salt");
      Textured(cv, v[0], v[1], v[2], v[3], t->second, salt);
      return true;
    }
    // The origin shifts fill, outline, poly, disc, line, text and ctext until it is set again or a
    // new picture starts. Other commands, such as sprite and number, take plain picture
    // coordinates.
    if (c == "origin") {
      if (!Nums(ln, 1, 2, v)) return Fail(ln, "origin X Y");
      ox_ = v[0], oy_ = v[1];
      return true;
    }
    if (c == "fill" || c == "outline") {
      // The range is checked because the cast to a byte would turn 256 into 0.
      if (!Nums(ln, 1, 5, v) || v[4] < 0 || v[4] > 255) return Fail(ln, c + " X Y W H COLOUR");
      if (c == "fill") cv.Fill(ox_ + v[0], oy_ + v[1], v[2], v[3], uint8_t(v[4]));
      else cv.Frame(ox_ + v[0], oy_ + v[1], v[2], v[3], uint8_t(v[4]));
      return true;
    }
    if (c == "plain" || c == "panel") {
      // plain NAME X Y W H COLOUR: a flat area a screen draws over; panel adds a sunken carved edge.
      if (ln.words.size() != 7 || !Nums(ln, 2, 5, v) || v[4] < 1 || v[4] > 255)
        return Fail(ln, c + " NAME X Y W H COLOUR");
      // Carved before the fill, so that the flat area covers whatever the carving leaves inside
      // the rectangle.
      if (c == "panel") Carve(cv, v[0], v[1], v[2], v[3], 2, true);
      cv.Fill(v[0], v[1], v[2], v[3], uint8_t(v[4]));
      // Recorded so that the contact sheet can outline the area.
      cur_->regions.push_back({ln.words[1], "plain", v[0], v[1], v[2], v[3]});
      return true;
    }
    if (c == "carve") {
      if (ln.words.size() != 7 || !Nums(ln, 1, 5, v) || (ln.words[6] != "raised" && ln.words[6] != "sunken"))
        return Fail(ln, "carve X Y W H DEPTH raised|sunken");
      Carve(cv, v[0], v[1], v[2], v[3], v[4], ln.words[6] == "sunken");
      return true;
    }
    if (c == "groove") {
      // groove X Y W: a carved line two pixels high between parts of one panel.
      if (!Nums(ln, 1, 3, v)) return Fail(ln, "groove X Y W");
      cv.Fill(v[0], v[1], v[2], 1, 143);
      cv.Fill(v[0], v[1] + 1, v[2], 1, 137);
      return true;
    }
    if (c == "band") {
      if (!Nums(ln, 1, 5, v)) return Fail(ln, "band X Y W H WIDTH");
      BronzeBand(cv, v[0], v[1], v[2], v[3], v[4]);
      return true;
    }
    if (c == "meander") {
      if (!Nums(ln, 1, 6, v)) return Fail(ln, "meander X Y W H INK GROUND");
      Meander(cv, v[0], v[1], v[2], v[3], uint8_t(v[4]), uint8_t(v[5]));
      return true;
    }
    if (c == "rosette") {
      if (!Nums(ln, 1, 5, v)) return Fail(ln, "rosette CX CY R INK GROUND");
      Rosette(cv, v[0], v[1], v[2], uint8_t(v[3]), uint8_t(v[4]));
      return true;
    }
    if (c == "poly") {
      // poly COLOUR X1 Y1 X2 Y2 X3 Y3 ...: a filled polygon.
      int col = 0;
      // The command, the colour and the coordinate pairs always make an even number of words, and
      // eight words are the three corners a polygon needs at least.
      if (ln.words.size() < 8 || ln.words.size() % 2 != 0 || !Num(ln, 1, col) || col < 0 || col > 255)
        return Fail(ln, "poly COLOUR X1 Y1 X2 Y2 X3 Y3 ...");
      std::vector<std::pair<double, double>> pts;
      for (size_t k = 2; k + 1 < ln.words.size(); k += 2) {
        int px, py;
        if (!Num(ln, k, px) || !Num(ln, k + 1, py)) return Fail(ln, "poly COLOUR X1 Y1 X2 Y2 X3 Y3 ...");
        // Half a pixel is added to aim at the pixel's middle: corner (3, 4) becomes (3.5, 4.5).
        pts.push_back({ox_ + px + 0.5, oy_ + py + 0.5});
      }
      cv.Polygon(pts, uint8_t(col));
      return true;
    }
    if (c == "column") {
      if (!Nums(ln, 1, 4, v)) return Fail(ln, "column X Y W H");
      Column(cv, v[0], v[1], v[2], v[3]);
      return true;
    }
    if (c == "disc") {
      if (!Nums(ln, 1, 5, v)) return Fail(ln, "disc CX CY RX RY COLOUR");
      cv.Disc(ox_ + v[0], oy_ + v[1], v[2], v[3], uint8_t(v[4]));
      return true;
    }
    if (c == "line") {
      if (!Nums(ln, 1, 5, v)) return Fail(ln, "line X0 Y0 X1 Y1 COLOUR");
      cv.Line(ox_ + v[0], oy_ + v[1], ox_ + v[2], oy_ + v[3], uint8_t(v[4]));
      return true;
    }
    if (c == "text" || c == "ctext") {
      // text X Y COLOUR WORDS / ctext X Y W COLOUR WORDS (centred in W)
      const int n = c == "text" ? 3 : 4;
      if (ln.words.size() <= size_t(n) || !Nums(ln, 1, n, v)) return Fail(ln, c + " X Y [W] COLOUR TEXT");
      // The words are taken literally, so a variable's name is drawn as a name; the number command
      // is the one that prints values.
      const std::string s = Rest(ln, size_t(n) + 1);
      int x = v[0];
      // A text 40 wide in a W of 100 moves right by 30. One wider than W gets a negative shift and
      // sticks out on both sides.
      if (c == "ctext") x += (v[2] - Canvas::TextWidth(s)) / 2;
      cv.Text(ox_ + x, oy_ + v[1], s, uint8_t(v[n - 1]));
      return true;
    }
    if (c == "number") {
      // number X Y W COLOUR EXPR: the value centred in W.
      if (!Nums(ln, 1, 5, v)) return Fail(ln, "number X Y W COLOUR VALUE");
      const std::string s = std::to_string(v[4]);
      cv.Text(v[0] + (v[2] - Canvas::TextWidth(s)) / 2, v[1], s, uint8_t(v[3]));
      return true;
    }
    if (c == "sprite") {
      if (ln.words.size() != 7 || !Nums(ln, 2, 5, v)) return Fail(ln, "sprite KIND X Y W H ARG");
      // Each number lies within 100000 either way, so these sums cannot overflow an int.
      if (v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0 || v[0] + v[2] > cv.w || v[1] + v[3] > cv.h)
        return Fail(ln, "sprite outside its sheet");
      if (!DrawSprite(cv, ln.words[1], v[0], v[1], v[2], v[3], v[4])) return Fail(ln, "unknown sprite " + ln.words[1]);
      cur_->regions.push_back({ln.words[1] + " " + std::to_string(v[4]), "sprite", v[0], v[1], v[2], v[3]});
      return true;
    }
    if (c == "copy") {
      // copy PICTURE X Y W H DX DY: a part of a picture drawn before.
      Picture* src = ln.words.size() == 8 ? art_.Find(ln.words[1]) : nullptr;
      // Find looks through everything added so far, including the board generator's pictures and
      // the picture now being drawn.
      if (!src || !Nums(ln, 2, 6, v)) return Fail(ln, "copy PICTURE X Y W H DX DY (drawn before)");
      cv.Paste(src->canvas.Crop(v[0], v[1], v[2], v[3]), v[4], v[5], false);
      return true;
    }
    return Fail(ln, "unknown command " + c);
  }

  // A picture of the board generator, read once, to draw and cut from.
  bool ReadBoard(const Line& ln, const std::string& name) {
    // Several player counts may share one board; after the first reading the name is found and the
    // file is left alone.
    if (art_.Find(name)) return true;
    Canvas cv;
    std::string why;
    if (!ReadBoardGif(board_dir_ + "/" + name, cv, why)) return Fail(ln, why);
    if (art_.pictures.size() + 2 >= art_.pictures.capacity()) return Fail(ln, "too many pictures");
    // The last flag marks the picture as external: scripts can use it, but neither the build
    // output nor the contact sheet includes it. cur_ is left as it was, so a board may be read in
    // the middle of a picture.
    art_.pictures.push_back({name, cv, {}, false, true});
    return true;
  }

  // Loaded at the first nation command, so scripts without one never need the land data.
  bool LoadLand(const Line& ln) {
    if (land_loaded_) return true;
    std::string why;
    if (!LoadBoardLand(src_dir_, land_, why)) return Fail(ln, why);
    land_loaded_ = true;
    return true;
  }

  // Territory names (an underscore for a space) from word i on.
  bool Territories(const Line& ln, size_t i, std::vector<int>& out) {
    for (size_t k = i; k < ln.words.size(); ++k) {
      std::string terr = ln.words[k];
      // Words are split at spaces, so a name of two words is written New_Land in the script and
      // looked up as "New Land".
      for (char& ch : terr) ch = ch == '_' ? ' ' : ch;
      const auto it = land_.territory.find(terr);
      if (it == land_.territory.end()) return Fail(ln, "no territory " + terr);
      out.push_back(it->second);
    }
    return true;
  }

  // choiceboard PLAYERS PICTURE: the board picture (of the board generator) that the
  // nation-choice screen shows for the player count.
  bool ChoiceBoard(const Line& ln) {
    int players;
    if (ln.words.size() != 3 || !Num(ln, 1, players) || players < 3 || players > 8)
      return Fail(ln, "choiceboard PLAYERS PICTURE");
    if (!ReadBoard(ln, ln.words[2])) return false;
    // Stored only after the picture has been read, so Nation can rely on finding it. Naming a
    // second board for the same count replaces the first.
    choice_boards_[players] = ln.words[2];
    return true;
  }

  // A picture of the nation-choice screen by its wanted name: the same picture made for another
  // player count keeps its name; one that differs takes the name with the player count in it.
  bool AddNationPicture(const Line& ln, const std::string& prefix, const std::string& base, int players,
                        const Canvas& cv, bool transparent, std::string& name) {
    // Index 0 is the plain name and indices 1 to 6 belong to 3 to 8 players. With prefix "ch_",
    // base "abcdef" and 5 players the numbered name is "ch_abcd5.gif".
    std::vector<std::string> names{prefix + base + ".gif"};
    for (int k = 3; k <= 8; ++k) names.push_back(prefix + base.substr(0, 4) + std::to_string(k) + ".gif");
    // All the possible names are tried first, so a picture equal in size and pixels is shared
    // instead of stored twice.
    for (const std::string& n : names)
      if (const Picture* old = art_.Find(n); old && old->canvas.w == cv.w && old->canvas.h == cv.h && old->canvas.px == cv.px) {
        name = n;
        return true;
      }
    // The plain name goes to the first picture that asks for it. After that the count picks the
    // name: 3 players give index 1, 8 give index 6.
    name = art_.Find(names[0]) ? names[size_t(players) - 2] : names[0];
    // The numbered name can be taken as well, for instance by another base with the same first
    // four letters.
    if (art_.Find(name)) return Fail(ln, "no name left for the picture " + prefix + base);
    if (art_.pictures.size() + 2 >= art_.pictures.capacity()) return Fail(ln, "too many pictures");
    art_.pictures.push_back({name, cv, {}, transparent, false});
    return true;
  }

  // nation NATION FROM TO HIGHLIGHTED PLAIN TERRITORY...: for each player count FROM..TO, the
  // nation's pictures on that count's choice board: "ch_HIGHLIGHTED.gif", the homeland (the
  // territories) highlighted, colour 0 elsewhere, and "vq_PLAIN.gif", the board under it; their
  // rectangle is the homeland's bounding box on the board, and a line of the choice table.
  bool Nation(const Line& ln) {
    int v[3];
    std::vector<int> terrs;
    if (ln.words.size() < 7 || !Nums(ln, 1, 3, v) || v[0] < 1 || v[0] > 9 || v[1] < 3 || v[2] > 8 || v[1] > v[2])
      return Fail(ln, "nation NATION FROM TO HIGHLIGHTED PLAIN TERRITORY...");
    // The land must be loaded first, because Territories looks the names up in it.
    if (!LoadLand(ln) || !Territories(ln, 6, terrs)) return false;
    for (int players = v[1]; players <= v[2]; ++players) {
      const auto board = choice_boards_.find(players);
      if (board == choice_boards_.end()) return Fail(ln, "no choiceboard for " + std::to_string(players) + " players");
      const Picture* b = art_.Find(board->second);
      // The land data is read pixel for pixel alongside the board, so both must have the same
      // size.
      if (b->canvas.w != land_.w || b->canvas.h != land_.h) return Fail(ln, "the board picture is no board");
      NationPlace place;
      Canvas highlighted, plain;
      if (!MakeNationPictures(b->canvas, land_, v[0], terrs, place, highlighted, plain))
        return Fail(ln, "no land in the territories");
      place.players = players;
      if (!AddNationPicture(ln, "ch_", ln.words[4], players, highlighted, true, place.highlighted) ||
          !AddNationPicture(ln, "vq_", ln.words[5], players, plain, false, place.plain))
        return false;
      art_.nation_places.push_back(place);
    }
    // Ends the current picture, so drawing after a nation line needs a new picture or sheet first.
    cur_ = nullptr;
    return true;
  }
};

// Appends to out and puts label, not the path, into each line for error messages.
bool ReadLines(const std::string& path, const std::string& label, std::vector<Line>& out, std::string& err) {
  std::ifstream in(path);
  if (!in) {
    err = "cannot read " + path;
    return false;
  }
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    // Empty lines and pure comments are counted too, which keeps the reported numbers equal to
    // those in the file.
    ++number;
    // Everything after a # goes, even within a text command, so a script cannot draw that
    // character.
    if (const size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream ws(text);
    Line ln{label, number, {}};
    for (std::string w; ws >> w;) ln.words.push_back(w);
    if (!ln.words.empty()) out.push_back(std::move(ln));
  }
  return true;
}

}  // namespace

bool EvalExpr(const std::string& text, const std::map<std::string, int>& vars, int& out) {
  ExprParser p{text, vars};
  const long v = p.Sum();
  p.Skip();
  // The whole text must be used up: "3)" yields 3 but leaves the bracket and fails. The limit
  // makes the cast to int exact, and out stays unchanged on failure.
  if (!p.ok || p.i != text.size() || v < -100000 || v > 100000) return false;
  out = int(v);
  return true;
}

bool BuildArt(const std::string& art_dir, const std::string& board_dir, Art& art, std::string& err) {
  std::vector<Line> list;
  if (!ReadLines(art_dir + "/pictures.txt", "pictures.txt", list, err)) return false;
  // Must come before the first command, since the runner keeps pointers into this vector.
  art.pictures.reserve(128);
  Runner run(art, art_dir + "/..", board_dir, err);
  for (const Line& entry : list) {
    // Each script is run to its end before the next is read, so the order in the list decides
    // which pictures can be copied. Only the first word of a list entry is used. After a failure,
    // art keeps what was drawn up to then.
    std::vector<Line> lines;
    if (!ReadLines(art_dir + "/" + entry.words[0], entry.words[0], lines, err)) return false;
    if (!run.Run(lines, 0, lines.size())) return false;
  }
  return true;
}

}  // namespace artgen
