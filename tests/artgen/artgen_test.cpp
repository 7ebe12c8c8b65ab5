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
  // The nation pictures: exactly their rectangles on the nation-choice board.
  const struct {
    const char* name;
    int x, y, w, h;
    bool highlighted;
  } nations[] = {{"af48", 121, 196, 208, 123, true}, {"af3", 143, 194, 186, 125, true},
                 {"ibera", 0, 91, 65, 135, true},    {"italy", 147, 23, 115, 92, true},
                 {"illy", 154, 0, 167, 35, true},    {"ill3", 154, 0, 167, 35, false},
                 {"thrce", 312, 0, 97, 29, true},    {"crete", 337, 181, 48, 41, true},
                 {"cret3", 337, 181, 48, 41, false}, {"asia", 407, 0, 66, 43, true},
                 {"ass78", 459, 0, 137, 36, true},   {"ass56", 459, 0, 55, 36, true},
                 {"babln", 575, 0, 49, 147, true},   {"egy78", 315, 261, 249, 58, true},
                 {"egy6", 315, 261, 200, 58, true}};
  int count = 0;
  for (const auto& n : nations) {
    for (const std::string prefix : {"vq_", "ch_"}) {
      if (prefix == "ch_" && !n.highlighted) continue;
      const Picture& p = Get(prefix + n.name + ".gif");
      EXPECT_EQ(p.canvas.w, n.w) << p.name;
      EXPECT_EQ(p.canvas.h, n.h) << p.name;
      ++count;
    }
    // The highlight is transparent on the sea and drawn on the land; the plain crop is opaque.
    const Picture& vq = Get(std::string("vq_") + n.name + ".gif");
    EXPECT_EQ(std::count(vq.canvas.px.begin(), vq.canvas.px.end(), 0), 0) << vq.name;
    if (n.highlighted) {
      const Picture& ch = Get(std::string("ch_") + n.name + ".gif");
      const auto zeros = std::count(ch.canvas.px.begin(), ch.canvas.px.end(), 0);
      EXPECT_GT(zeros, 0) << ch.name;
      EXPECT_LT(zeros, long(ch.canvas.px.size())) << ch.name;
      // The nation's homeland fills a good share of its rectangle.
      EXPECT_GE(long(ch.canvas.px.size()) - zeros, long(ch.canvas.px.size()) / 4) << ch.name;
      // The plain picture is the board itself where the highlight leaves it.
      int same = 0;
      for (size_t i = 0; i < ch.canvas.px.size(); ++i) same += ch.canvas.px[i] != 0 && ch.canvas.px[i] == vq.canvas.px[i];
      EXPECT_LT(same, long(ch.canvas.px.size()) - zeros) << ch.name;
    }
  }
  EXPECT_EQ(count, 28);
  // Plain pictures are the nation-choice board, the board area of its background, cut at the
  // rectangle.
  const Picture& choose = Get("choose.gif");
  for (const auto& n : nations) {
    EXPECT_EQ(Get(std::string("vq_") + n.name + ".gif").canvas.px, choose.canvas.Crop(n.x + 8, n.y + 6, n.w, n.h).px)
        << n.name;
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

// A nation picture is refused unless the nation's homeland, as moved onto the board, lies inside
// its rectangle.
TEST(Artgen, NationPicturesHoldTheirWholeHomeland) {
  namespace fs = std::filesystem;
  const auto root = fs::temp_directory_path() / ("qv_artgen_homeland_test_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "art");
  const fs::path data = fs::path(QV_ART_DIR).parent_path();
  fs::create_directory_symlink(data / "geo", root / "geo");
  fs::create_directory_symlink(data / "board", root / "board");
  const std::string head = "picture c.gif 640 480\nboard zoom78.gif\ncopy zoom78.gif 0 0 624 319 8 6\norigin 8 6\n";
  const struct {
    const char* text;
    const char* message;  // "" when the description is good
  } cases[] = {
      {"homeland 339 183 44 37 PHAESTOS KNOSSUS\nboard c.gif\npair k 5 337 181 48 41 PHAESTOS KNOSSUS\n", ""},
      {"homeland 300 183 44 37 PHAESTOS KNOSSUS\nboard c.gif\npair k 5 337 181 48 41 PHAESTOS KNOSSUS\n",
       "t.art:7: the homeland of k reaches outside its rectangle at "},
      {"homeland 339 183 44 37 PHAESTOS\nboard c.gif\npair k 5 337 181 48 41 PHAESTOS KNOSSUS\n",
       "t.art:7: territory not moved onto the board: KNOSSUS"},
      {"pair k 5 337 181 48 41 PHAESTOS\n", "t.art:5: no homelands drawn on zoom78.gif"},
  };
  for (const auto& c : cases) {
    std::ofstream(root / "art" / "pictures.txt") << "t.art\n";
    std::ofstream(root / "art" / "t.art") << head << c.text;
    Art art;
    std::string err;
    const bool ok = artgen::BuildArt((root / "art").string(), QV_BOARD_DIR, art, err);
    EXPECT_EQ(ok, std::string(c.message).empty()) << c.text << err;
    EXPECT_EQ(err.substr(0, std::strlen(c.message)), c.message) << c.text;
    if (!ok) continue;
    // The highlight covers the homeland and nothing around it; the plain picture is the board.
    const Picture* ch = art.Find("ch_k.gif");
    const Picture* vq = art.Find("vq_k.gif");
    ASSERT_TRUE(ch && vq);
    EXPECT_EQ(vq->canvas.px, art.Find("c.gif")->canvas.Crop(345, 187, 48, 41).px);
    const long zeros = std::count(ch->canvas.px.begin(), ch->canvas.px.end(), 0);
    EXPECT_GT(zeros, 0);
    EXPECT_GE(long(ch->canvas.px.size()) - zeros, long(ch->canvas.px.size()) / 4);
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
