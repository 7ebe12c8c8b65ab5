#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "canvas.h"
#include "platform/gif.h"
#include "script.h"
#include "sprites.h"

namespace {

using artgen::Art;
using artgen::Picture;

const Art& Built() {
  static const Art art = [] {
    Art a;
    std::string err;
    EXPECT_TRUE(artgen::BuildArt(QV_ART_DIR, QV_BOARD_DIR, a, err)) << err;
    return a;
  }();
  return art;
}

const Picture& Get(const std::string& name) {
  const Picture* p = const_cast<Art&>(Built()).Find(name);
  if (!p) {
    ADD_FAILURE() << "missing picture " << name;
    static const Picture empty{"", artgen::Canvas(1, 1), {}, false};
    return empty;
  }
  return *p;
}

struct Rect {
  int x, y, w, h;
};

const char* const kBackgrounds[] = {"plainbck.gif", "loadboat.gif", "egypt5.gif",   "astblan2.gif", "census.gif",
                                    "choose.gif",   "partha.gif",   "chariot.gif",  "tradoffr.gif", "traddraw.gif",
                                    "traddrw8.gif", "tradcntr.gif", "tradacpt.gif", "traddetl.gif", "tradresp.gif",
                                    "tradwrap.gif", "tradexss.gif", "buy_velt.gif", "goodheld.gif", "veltheld.gif",
                                    "message.gif",  "cpgrid.gif",   "victory.gif",  "toolwrap.gif"};

TEST(Artgen, EveryPictureIsDrawnAtItsSize) {
  for (const char* b : kBackgrounds) {
    const Picture& p = Get(b);
    EXPECT_EQ(p.canvas.w, 640) << b;
    EXPECT_EQ(p.canvas.h, 480) << b;
    // Backgrounds are opaque: colour 0 left anywhere means a part was not drawn.
    EXPECT_EQ(std::count(p.canvas.px.begin(), p.canvas.px.end(), 0), 0) << b;
  }
  for (const char* s : {"maped.gif", "c_invld.gif", "tokens2.gif", "tokens.gif", "cardtiny.gif"})
    EXPECT_EQ(Get(s).canvas.w * Get(s).canvas.h, 640 * 480) << s;
  // The nation pictures: one table line per player count and nation offered (5, 5, 6, 8, 9, 9),
  // each picture exactly its rectangle, the plain one the board of its player count under it, the
  // highlighted one drawn on the homeland and transparent around it.
  const char* const boards[9] = {"", "", "", "zoom3.gif", "zoom4.gif", "zoom5.gif", "zoom6.gif", "zoom78.gif", "zoom78.gif"};
  EXPECT_EQ(Built().nation_places.size(), 42u);
  for (const artgen::NationPlace& n : Built().nation_places) {
    SCOPED_TRACE(std::to_string(n.players) + " players, nation " + std::to_string(n.nation));
    const Picture& vq = Get(n.plain);
    const Picture& ch = Get(n.highlighted);
    for (const Picture* p : {&vq, &ch}) {
      EXPECT_EQ(p->canvas.w, n.w) << p->name;
      EXPECT_EQ(p->canvas.h, n.h) << p->name;
    }
    EXPECT_EQ(vq.canvas.px, Get(boards[n.players]).canvas.Crop(n.x, n.y, n.w, n.h).px);
    const auto zeros = std::count(ch.canvas.px.begin(), ch.canvas.px.end(), 0);
    EXPECT_GT(zeros, 0);
    EXPECT_LT(zeros, long(ch.canvas.px.size()));
  }
  const Picture& brpc = Get("brpc.gif");
  EXPECT_LE(brpc.canvas.w, 624);
  EXPECT_LE(brpc.canvas.h, 319);
}

// Every rectangle the game cuts from the sheets, from the game's own table of them.
std::vector<std::pair<std::string, Rect>> GameSpriteRects() {
  std::vector<std::pair<std::string, Rect>> r;
  auto add = [&](const char* sheet, Rect rc) { r.push_back({sheet, rc}); };
  for (Rect rc : {Rect{230, 54, 13, 19}, {230, 29, 13, 19}, {25, 35, 5, 10}, {42, 35, 5, 10}, {64, 58, 14, 14},
                  {64, 76, 14, 14}, {206, 59, 9, 9}, {206, 45, 9, 9}})
    add("maped.gif", rc);
  for (Rect rc : {Rect{79, 446, 485, 34}, {55, 24, 116, 25}, {17, 144, 251, 25}}) add("c_invld.gif", rc);
  for (int n = 1; n <= 13; ++n) {
    if (n <= 9) add("tokens2.gif", {50 * n - 40, 15, 28, 18}), add("tokens2.gif", {20 * n - 6, 427, 11, 10});
    add("tokens2.gif", {50 * n - 40, 50, 18, 18});
    add("tokens2.gif", {50 * n - 40, 85, 15, 15});
    add("tokens2.gif", {20 * n - 6, 441, 11, 10});
    add("tokens2.gif", {20 * n - 6, 455, 11, 10});
    if (n <= 9) add("tokens.gif", {50 * n - 40, 15, 40, 23}), add("tokens.gif", {50 * n - 40, 170, 35, 35});
    add("tokens.gif", {50 * n - 40, 50, 24, 23});
    add("tokens.gif", {50 * n - 40, 85, 24, 23});
    add("tokens.gif", {50 * n - 40, 130, 23, 23});
  }
  for (int k = 0; k < 6; ++k) add("tokens.gif", {72 + 16 * k, 362, 13, 13});
  for (Rect rc : {Rect{200, 225, 54, 28}, {200, 280, 54, 28}, {207, 327, 27, 13}, {207, 355, 27, 13},
                  {16, 295, 30, 20}, {17, 296, 28, 18}})
    add("tokens.gif", rc);
  const int xs[9] = {364, 378, 392, 414, 428, 442, 462, 476, 490}, ws[9] = {9, 11, 13, 9, 11, 13, 11, 13, 15};
  for (int s = 0; s < 9; ++s)
    for (int v = 0; v < 10; ++v) add("tokens.gif", {xs[s], 316 + 10 * v, ws[s], 9});
  for (int k = 0; k <= 32; ++k) add("cardtiny.gif", {(k % 11) * 40, (k / 11) * 60, 32, 46});
  return r;
}

TEST(Artgen, EverySpriteIsInsideItsSheetAndDrawn) {
  for (const auto& [sheet, rc] : GameSpriteRects()) {
    const Picture& p = Get(sheet);
    ASSERT_TRUE(p.sheet) << sheet;
    SCOPED_TRACE(sheet + " at " + std::to_string(rc.x) + "," + std::to_string(rc.y));
    EXPECT_GE(rc.x, 0);
    EXPECT_GE(rc.y, 0);
    EXPECT_LE(rc.x + rc.w, p.canvas.w);
    EXPECT_LE(rc.y + rc.h, p.canvas.h);
    int drawn = 0;
    for (int y = rc.y; y < rc.y + rc.h; ++y)
      for (int x = rc.x; x < rc.x + rc.w; ++x) drawn += p.canvas.At(x, y) != 0;
    EXPECT_GE(drawn, rc.w * rc.h / 5);
  }
  // Nation colours tell the nations apart: token centres differ from each other.
  std::set<uint8_t> seen;
  for (int n = 1; n <= 13; ++n) seen.insert(Get("tokens2.gif").canvas.At(50 * n - 40 + 4, 50 + 9));
  EXPECT_EQ(seen.size(), 13u);
}

// The movement screen's ship panel shows the large ship when one ship lies in the area and the
// plain plate when none does: only the first holds the ship's sail.
TEST(Artgen, TheLargeShipOfTheShipPanelShowsAShip) {
  const Picture& p = Get("tokens.gif");
  auto sail = [&](int x0, int y0) {
    int n = 0;
    for (int y = y0; y < y0 + 28; ++y)
      for (int x = x0; x < x0 + 54; ++x) n += p.canvas.At(x, y) == artgen::NationColour(0);
    return n;
  };
  EXPECT_GE(sail(200, 225), 54 * 28 / 8);  // the large ship
  EXPECT_EQ(sail(200, 280), 0);            // the empty panel
}

TEST(Artgen, PicturesCarryTheGamePaletteAndAreDeterministic) {
  uint8_t pal[768];
  artgen::Palette6(pal);
  Art again;
  std::string err;
  ASSERT_TRUE(artgen::BuildArt(QV_ART_DIR, QV_BOARD_DIR, again, err)) << err;
  ASSERT_EQ(again.pictures.size(), Built().pictures.size());
  for (size_t k = 0; k < again.pictures.size(); ++k) {
    const Picture& p = Built().pictures[k];
    const auto a = plat::EncodeGif(p.canvas.px.data(), p.canvas.w, p.canvas.h, pal);
    const auto& q = again.pictures[k];
    const auto b = plat::EncodeGif(q.canvas.px.data(), q.canvas.w, q.canvas.h, pal);
    EXPECT_EQ(a, b) << p.name;
    uint8_t read[768];
    ASSERT_EQ(plat::ReadGifPaletteMemory(a.data(), a.size(), read), 0) << p.name;
    EXPECT_EQ(0, std::memcmp(read, pal, 768)) << p.name;
    ASSERT_GE(a.size(), 6u);
    EXPECT_EQ(std::string(a.begin(), a.begin() + 6), "GIF87a");
    // The build wrote exactly this file into the data set.
    if (p.external) continue;
    std::ifstream in(std::string(QV_BOARD_DIR) + "/" + p.name, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file, a) << p.name << " in the data set differs from its description";
  }
}

// Screens draw over these rectangles: each must be one flat colour, light under dark text
// (colour 5) and dark under light text (13, 15).
TEST(Artgen, BackgroundsLeaveTheirTextRegionsPlain) {
  enum Tone { Any, Light, Mid, Dark };
  const struct {
    const char* picture;
    Rect r;
    Tone tone;
  } regions[] = {
      {"egypt5.gif", {8, 6, 624, 319}, Dark},        // map window
      {"egypt5.gif", {58, 335, 99, 119}, Light},     // nation panel
      {"egypt5.gif", {169, 332, 300, 123}, Light},   // message area
      {"egypt5.gif", {499, 335, 118, 16}, Any},      // phase bar
      {"egypt5.gif", {505, 430, 108, 17}, Any},      // territory bar
      {"egypt5.gif", {481, 368, 154, 51}, Dark},     // mini-map
      {"egypt5.gif", {3, 460, 634, 17}, Any},        // nation tabs
      {"choose.gif", {169, 340, 300, 35}, Light},    // question
      {"choose.gif", {265, 389, 110, 19}, Light},    // name box
      {"partha.gif", {125, 100, 440, 140}, Dark},    // option texts
      {"partha.gif", {5, 458, 120, 16}, Dark},       // version line
      {"chariot.gif", {60, 200, 520, 55}, Light},    // loading and restoring
      {"message.gif", {92, 50, 475, 360}, Dark},     // host messages
      {"loadboat.gif", {30, 70, 560, 300}, Light},   // player table
      {"astblan2.gif", {71, 134, 54, 215}, Dark},    // nation names
      {"census.gif", {79, 446, 485, 34}, Any},       // the invalid-data strip and its text
      {"tradoffr.gif", {7, 6, 85, 390}, Mid},        // nation rows: names in 5 and 15
      {"tradoffr.gif", {565, 24, 72, 423}, Mid},     // commodity picker
      {"tradoffr.gif", {515, 405, 50, 50}, Mid},     // POINTS box
      {"tradresp.gif", {515, 405, 50, 50}, Mid},
      {"tradcntr.gif", {585, 405, 50, 50}, Mid},
      {"tradcntr.gif", {7, 406, 570, 46}, Mid},      // hand row
      {"tradcntr.gif", {57, 101, 540, 250}, Mid},    // offer rows
      {"tradacpt.gif", {7, 384, 200, 20}, Mid},      // "Does not include initial offer"
      {"traddraw.gif", {7, 21, 194, 376}, Mid},      // nation column with its card columns
      {"traddrw8.gif", {7, 36, 194, 392}, Mid},      // eight nations
      {"traddrw8.gif", {209, 406, 370, 46}, Mid},    // the shorter hand row
      {"traddetl.gif", {30, 49, 560, 60}, Mid},      // before the trade
      {"traddetl.gif", {30, 329, 560, 60}, Mid},     // after the trade
      {"tradwrap.gif", {40, 50, 560, 50}, Mid},      // first wrap-up entry
      {"goodheld.gif", {4, 36, 632, 46}, Mid},       // first row of goods held
      {"goodheld.gif", {4, 8, 600, 20}, Light},      // dark outlined title
      {"buy_velt.gif", {7, 406, 570, 46}, Mid},      // hand row
  };
  const auto& pal = artgen::Palette();
  for (const auto& reg : regions) {
    const Picture& p = Get(reg.picture);
    SCOPED_TRACE(std::string(reg.picture) + " at " + std::to_string(reg.r.x) + "," + std::to_string(reg.r.y));
    const uint8_t c = p.canvas.At(reg.r.x, reg.r.y);
    int off = 0;
    for (int y = reg.r.y; y < reg.r.y + reg.r.h; ++y)
      for (int x = reg.r.x; x < reg.r.x + reg.r.w; ++x) off += p.canvas.At(x, y) != c;
    EXPECT_EQ(off, 0);
    const int lum = (299 * pal[c].r + 587 * pal[c].g + 114 * pal[c].b) / 1000;
    if (reg.tone == Light) {
      EXPECT_GE(lum, 170);
    } else if (reg.tone == Mid) {
      EXPECT_GE(lum, 90);
      EXPECT_LE(lum, 150);
    } else if (reg.tone == Dark) {
      EXPECT_LE(lum, 100);
    }
  }
  // Every area a description marks plain is plain in the finished picture.
  for (const Picture& p : Built().pictures)
    for (const auto& r : p.regions) {
      if (r.kind != "plain") continue;
      const uint8_t c = p.canvas.At(r.x, r.y);
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
          if (p.canvas.At(x, y) != c) {
            ADD_FAILURE() << p.name << " region " << r.name << " overdrawn at " << x << "," << y;
            y = r.y + r.h;
            break;
          }
    }
}

// A nation line makes the pictures of each player count from that count's board, at the homeland's
// bounding box; pictures alike across counts share a name, others take the count into theirs.
TEST(Artgen, NationLinesCutTheirPicturesFromTheBoardOfEachCount) {
  namespace fs = std::filesystem;
  const auto root = fs::temp_directory_path() / ("qv_artgen_nation_test_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "art");
  const fs::path data = fs::path(QV_ART_DIR).parent_path();
  fs::create_directory_symlink(data / "geo", root / "geo");
  fs::create_directory_symlink(data / "board", root / "board");
  const std::string boards = "choiceboard 3 zoom3.gif\nchoiceboard 4 zoom4.gif\nchoiceboard 8 zoom78.gif\n";
  const struct {
    const char* text;
    const char* message;  // "" when the description is good
  } cases[] = {
      {"nation 5 3 4 k k PHAESTOS KNOSSUS\nnation 5 8 8 k k PHAESTOS KNOSSUS\n", ""},
      {"nation 5 3 5 k k PHAESTOS\n", "t.art:4: no choiceboard for 5 players"},
      {"nation 5 3 3 k k ATLANTIS\n", "t.art:4: no territory ATLANTIS"},
      {"nation 5 4 3 k k PHAESTOS\n", "t.art:4: nation NATION FROM TO HIGHLIGHTED PLAIN TERRITORY..."},
  };
  for (const auto& c : cases) {
    std::ofstream(root / "art" / "pictures.txt") << "t.art\n";
    std::ofstream(root / "art" / "t.art") << boards << c.text;
    Art art;
    std::string err;
    const bool ok = artgen::BuildArt((root / "art").string(), QV_BOARD_DIR, art, err);
    EXPECT_EQ(ok, std::string(c.message).empty()) << c.text << err;
    EXPECT_EQ(err, c.message) << c.text;
    if (!ok) continue;
    ASSERT_EQ(art.nation_places.size(), 3u);
    const artgen::NationPlace &three = art.nation_places[0], &four = art.nation_places[1], &eight = art.nation_places[2];
    // One homeland, one rectangle; the highlight is the same on every board.
    EXPECT_EQ(three.highlighted, "ch_k.gif");
    EXPECT_EQ(four.highlighted, "ch_k.gif");
    EXPECT_EQ(eight.highlighted, "ch_k.gif");
    EXPECT_EQ(three.x, eight.x);
    EXPECT_EQ(three.w, eight.w);
    // The plain pictures follow their boards.
    for (const artgen::NationPlace* p : {&three, &four, &eight}) {
      const Picture* vq = art.Find(p->plain);
      ASSERT_TRUE(vq);
      const Picture* board = art.Find(p->players == 3 ? "zoom3.gif" : p->players == 4 ? "zoom4.gif" : "zoom78.gif");
      EXPECT_EQ(vq->canvas.px, board->canvas.Crop(p->x, p->y, p->w, p->h).px) << p->plain;
    }
    EXPECT_EQ(three.plain == eight.plain,
              art.Find(three.plain)->canvas.px == art.Find("zoom78.gif")->canvas.Crop(eight.x, eight.y, eight.w, eight.h).px);
  }
  fs::remove_all(root);
}

TEST(Artgen, FaultyDescriptionsAreRefusedWithTheirLine) {
  const auto dir = std::filesystem::temp_directory_path() / "qv_artgen_test";
  std::filesystem::create_directories(dir);
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"sheet a.gif 64 64\nsprite token 60 60 10 10 1\n", "t.art:2: sprite outside its sheet"},
      {"picture a.gif 64 64\nfill 0 0 10 10 x+1\n", "t.art:2: fill X Y W H COLOUR"},
      {"picture a.gif 64 64\nrepeat k 1 3\nfill k 0 1 1 5\n", "t.art:2: repeat VAR FROM TO ... end"},
      {"picture a.gif 64 64\nsmudge 1 2\n", "t.art:2: unknown command smudge"},
      {"fill 0 0 1 1 5\n", "t.art:1: no picture started"},
      {"picture a.gif 64 64\npicture a.gif 8 8\n", "t.art:2: picture drawn twice: a.gif"},
  };
  for (const auto& c : cases) {
    std::ofstream(dir / "pictures.txt") << "t.art\n";
    std::ofstream(dir / "t.art") << c.text;
    Art art;
    std::string err;
    EXPECT_FALSE(artgen::BuildArt(dir.string(), dir.string(), art, err)) << c.text;
    EXPECT_EQ(err, c.message);
  }
  std::filesystem::remove_all(dir);
  int v = 0;
  EXPECT_TRUE(artgen::EvalExpr("50*n-40", {{"n", 3}}, v));
  EXPECT_EQ(v, 110);
  EXPECT_TRUE(artgen::EvalExpr("(k%11)*40+2*(k/11)", {{"k", 23}}, v));
  EXPECT_EQ(v, 44);
  EXPECT_FALSE(artgen::EvalExpr("4/0", {}, v));
  EXPECT_FALSE(artgen::EvalExpr("3+", {}, v));
}

}  // namespace
