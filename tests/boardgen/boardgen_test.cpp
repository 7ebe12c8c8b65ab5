/*
 * Tests the tools that build and check the board data, from single encoders up to the finished
 * data set. The format tests encode small hand-made shapes, outlines, adjacency lists and routes,
 * compare the words and decode them again. The route tests search tiny graphs whose paths can be
 * counted by hand. The board checks read the generated data, spoil a copy or a list in memory, and
 * expect the checker to name the spoiled position. The last test builds a board from its text
 * sources and examines the painted map and the palette.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "board.h"
#include "board_files.h"
#include "check.h"
#include "labels.h"
#include "picture.h"
#include "routes.h"

using namespace boardgen;

namespace {

// Joins two bytes, low one first. The cast to a signed type matters because negative words mark
// columns that stay on the current row.
int16_t Word(const std::vector<uint8_t>& b, size_t at) { return int16_t(b[at] | (b[at + 1] << 8)); }

// The game's hit test over one encoded shape record starting at byte `at`.
bool HitTest(const std::vector<uint8_t>& b, size_t at, int mx, int my) {
  const int n = Word(b, at), first = Word(b, at + 2), last = Word(b, at + 4);
  if (my < first || my > last) return false;
  // Starts one row early because the first span, having a non-negative start, moves on to the
  // first row.
  int row = first - 1;
  for (int k = 0; k < n; ++k) {
    int start = Word(b, at + 6 + 4 * k);
    const int end = Word(b, at + 8 + 4 * k);
    // A non-negative start opens the next row; a negative one is another run on the same row, with
    // its sign removed before comparing. The pair 1, 0 for an empty row moves on a row but can
    // contain no column, since its start lies past its end.
    if (start >= 0) ++row;
    else start = -start;
    if (row == my && start <= mx && mx <= end) return true;
  }
  return false;
}

// Fills up a full set of 160 shapes, with the one under test at index 0, so that its record comes
// directly after the byte count. The others are single pixels at row 0, column 0.
std::vector<Shape> OneShapeAnd159Dots(const Shape& s) {
  std::vector<Shape> shapes(160);
  for (auto& d : shapes) {
    d.first_row = d.last_row = 0;
    d.rows = {{{0, 0}}};
  }
  shapes[0] = s;
  return shapes;
}

}  // namespace

TEST(BoardFiles, ShapeRowsWithGapsAndSeveralRunsEncodeAsTheHitTestReadsThem) {
  Shape s;
  s.first_row = 100;
  s.last_row = 102;
  // Row 100 has two runs with a gap, row 101 has none and row 102 has one. To reach 12,102 the hit
  // test starts at row 99 and steps to 100 for 10, stays there for -30, and steps to 101 for the
  // empty row and 102 for 12.
  s.rows = {{{10, 20}, {30, 40}}, {}, {{12, 22}}};
  const auto bytes = EncodeShapes(OneShapeAnd159Dots(s));
  // The first four bytes give the length of everything after them, hence the size less 4; the
  // words compared below start at byte 4.
  ASSERT_EQ(uint32_t(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24), bytes.size() - 4);
  // span count, rows, then (10,20) (-30,40) (1,0) for the empty row, (12,22)
  const int16_t want[] = {4, 100, 102, 10, 20, -30, 40, 1, 0, 12, 22};
  for (size_t k = 0; k < std::size(want); ++k) EXPECT_EQ(Word(bytes, 4 + 2 * k), want[k]) << "word " << k;
  struct Case {
    int x, y;
    bool hit;
  } cases[] = {{10, 100, true}, {35, 100, true}, {25, 100, false}, {1, 101, false}, {0, 101, false},
               {15, 101, false}, {12, 102, true}, {30, 102, false}, {15, 103, false}};
  for (const auto& c : cases) EXPECT_EQ(HitTest(bytes, 4, c.x, c.y), c.hit) << c.x << "," << c.y;
  std::vector<Shape> back;
  std::string err;
  ASSERT_TRUE(DecodeShapes(bytes, back, err)) << err;
  // The placeholder span must decode to an empty row again and not to a run from 1 to 0.
  EXPECT_EQ(back[0].rows, s.rows);
}

TEST(BoardFiles, OutlinesStartOneRowAboveAndSkipEmptyRowsOffTheWindow) {
  std::vector<Outline> ol(3);
  for (auto& o : ol) {
    o.first_row = 5;
    o.rows = {{7}};
  }
  ol[1].first_row = 100;
  ol[1].rows = {{0, 5, 9}, {}, {3}};
  // Encodes outlines 1 and 2 of the three, so the first record in the bytes is the one set up
  // above; outline 0 must not appear.
  const auto bytes = EncodeOutlines(ol, 1, 2);
  // Five columns, then row 99, one above the first. Column 0 steps to row 100, -5 and -9 stay
  // there, 2000 steps to row 101 at a column off the window, and 3 steps to row 102.
  const int16_t want[] = {5, 99, 0, -5, -9, 2000, 3};
  for (size_t k = 0; k < std::size(want); ++k) EXPECT_EQ(Word(bytes, 4 + 2 * k), want[k]) << "word " << k;
  std::vector<Outline> back;
  std::string err;
  ASSERT_TRUE(DecodeOutlines(bytes, 2, back, err)) << err;
  EXPECT_EQ(back[0].first_row, 100);
  EXPECT_EQ(back[0].rows, ol[1].rows);
}

TEST(BoardFiles, ReadersRejectBadCountsAndNeighbours) {
  AdjLists lists(160);
  lists[3] = {4, 5};
  auto bytes = EncodeAdjacency(lists);
  AdjLists back;
  std::string err;
  ASSERT_TRUE(DecodeAdjacency(bytes, back, err)) << err;
  EXPECT_EQ(back[3], lists[3]);
  auto bad_neighbour = bytes;
  // Bytes 0 to 3 are the byte count, 4 to 9 the zero lengths of positions 0 to 2, and 10 to 11 the
  // length of position 3, so its first neighbour starts at byte 12. Positions run from 0 to 159,
  // which makes 160 the smallest bad value.
  bad_neighbour[4 + 2 * 3 + 2] = 160;  // list of position 3, first neighbour
  EXPECT_FALSE(DecodeAdjacency(bad_neighbour, back, err));
  auto short_file = bytes;
  // One byte fewer than the count at the front promises.
  short_file.pop_back();
  EXPECT_FALSE(DecodeAdjacency(short_file, back, err));
  std::vector<uint8_t> flags(10, 0);
  std::array<TerrFlagRecord, 160> recs;
  EXPECT_FALSE(DecodeTerrFlags(flags, recs, err));
}

TEST(Routes, SeaStepsShortenRoutesAndPathsComeShortestFirst) {
  // coast chain 0-1-2-3; open sea 10 beside 0 and 3
  AdjLists coast(160), sea(160);
  auto link = [](AdjLists& l, int a, int b) {
    l[a].push_back(int16_t(b));
    l[b].push_back(int16_t(a));
  };
  for (int k = 0; k < 3; ++k) {
    link(coast, k, k + 1);
    link(sea, k, k + 1);
  }
  link(sea, 0, 10);
  link(sea, 3, 10);
  // Set directly instead of through link, so the coast lists lead from 10 to 0 and 3 but not back.
  // A coast route from 0 therefore cannot cross the open sea, while the sea table can.
  coast[10] = {0, 3};
  std::array<bool, 160> play{}, coastal{};
  for (int p : {0, 1, 2, 3, 10}) play[p] = true;
  for (int p : {0, 1, 2, 3}) coastal[p] = true;
  RouteFigures fig;
  const RouteFile rf = BuildRoutes(coast, sea, play, coastal, fig);
  // Four coastal positions make 4 * 3 / 2 = 6 pairs, with direct neighbours counted too. Position
  // 10 is in play but not coastal, so it is a stepping stone and never an end of a route.
  EXPECT_EQ(fig.coast_pairs, 6);
  EXPECT_EQ(fig.sea_pairs, 6);
  const auto find = [](const std::vector<RouteEntry>& t, int a, int b) {
    for (const auto& e : t)
      if (e.from == a && e.to == b) return e;
    // A pair that is not in the table gives an entry without paths, so the size assertions stop
    // the test before an element is read.
    return RouteEntry{};
  };
  const RouteEntry c03 = find(rf.coast, 0, 3);
  ASSERT_EQ(c03.paths.size(), 1u);
  EXPECT_EQ(c03.paths[0], (std::array<uint8_t, 4>{1, 2, 255, 255}));
  const RouteEntry s03 = find(rf.sea, 0, 3);
  ASSERT_EQ(s03.paths.size(), 2u);
  // One intermediate comes before two. Unused places in a row of four are filled with 255, which
  // is no valid position.
  EXPECT_EQ(s03.paths[0], (std::array<uint8_t, 4>{10, 255, 255, 255}));
  EXPECT_EQ(s03.paths[1], (std::array<uint8_t, 4>{1, 2, 255, 255}));
  RouteFile back;
  std::string err;
  ASSERT_TRUE(DecodeRoutes(EncodeRoutes(rf), back, err)) << err;
  EXPECT_EQ(back.sea.size(), rf.sea.size());
  EXPECT_EQ(find(back.sea, 0, 3).paths, s03.paths);
}

TEST(Routes, APairWithTooManyPathsKeepsTheShortest350) {
  // Coasts 0 and 1 both touch the open waters 2..9, which all touch each other:
  // 8 + 56 + 336 + 1680 paths of one to four intermediates.
  AdjLists coast(160), sea(160);
  std::array<bool, 160> play{}, coastal{};
  // With two coastal positions there is a single pair to route, so all the paths gather in one
  // entry.
  coastal[0] = coastal[1] = true;
  for (int a = 0; a <= 9; ++a) {
    play[a] = true;
    for (int b = 0; b <= 9; ++b)
      if (a != b && !(a <= 1 && b <= 1)) coast[a].push_back(int16_t(b));
  }
  sea = coast;
  RouteFigures fig;
  const RouteFile rf = BuildRoutes(coast, sea, play, coastal, fig);
  ASSERT_EQ(rf.coast.size(), 1u);
  EXPECT_EQ(fig.most_paths_coast, 2080);
  EXPECT_EQ(fig.pairs_cut, 2);  // the coast and the sea table
  const auto& paths = rf.coast[0].paths;
  ASSERT_EQ(paths.size(), size_t(kMaxPathsPerPair));
  EXPECT_EQ(paths.front()[1], 255);  // one intermediate first
  // One and two intermediates give 8 + 56 = 64 paths, and three bring the total to 400. The limit
  // of 350 falls between the two, so the last path kept has a third intermediate and no fourth.
  EXPECT_NE(paths.back()[2], 255);   // the cut falls among the three-intermediate paths
  EXPECT_EQ(paths.back()[3], 255);
}

TEST(BoardCheck, GeneratedBoardPassesAndASpoiledLandListIsNamed) {
  namespace fs = std::filesystem;
  const fs::path data = QUORVANE_TEST_DATA;
  ASSERT_TRUE(fs::exists(data / "terrflag.dat")) << "the board data set is generated by the build";
  EXPECT_TRUE(CheckBoard(data.string(), {}).empty());

  const fs::path copy = fs::temp_directory_path() / "qv_boardcheck_spoiled";
  // An earlier run that stopped midway may have left this directory behind, and its files would
  // get in the way of the copies. The spoiling is done on a copy so that the generated data stays
  // as built.
  fs::remove_all(copy);
  fs::create_directories(copy);
  for (const auto& e : fs::directory_iterator(data))
    if (e.is_regular_file()) fs::copy_file(e.path(), copy / e.path().filename());
  std::vector<uint8_t> bytes;
  std::string err;
  AdjLists land;
  ASSERT_TRUE(ReadFile((copy / "landadj.dat").string(), bytes, err) && DecodeAdjacency(bytes, land, err)) << err;
  ASSERT_FALSE(land[33].empty());
  // The neighbour is noted before it is erased, because the report is expected under its number:
  // it is the one that still lists 33.
  const int dropped = land[33].front();
  land[33].erase(land[33].begin());  // ROME forgets one neighbour; that neighbour still lists ROME
  ASSERT_TRUE(WriteFile((copy / "landadj.dat").string(), EncodeAdjacency(land), err));
  const auto problems = CheckBoard(copy.string(), {});
  bool named = false;
  for (const auto& p : problems)
    named |= p.find("rule land-symmetric: position " + std::to_string(dropped)) != std::string::npos;
  EXPECT_TRUE(named);
  fs::remove_all(copy);
}

// The computer players' mark lies on limit-1 territories only, and on every city site of limit 1.
TEST(BoardCheck, TheComputersMarkOnlyOnLimitOneAndOnEverySiteOfLimitOne) {
  namespace fs = std::filesystem;
  const fs::path data = QUORVANE_TEST_DATA;
  std::vector<uint8_t> bytes;
  std::string err;
  std::array<TerrFlagRecord, 160> flags{};
  ASSERT_TRUE(ReadFile((data / "terrflag.dat").string(), bytes, err) && DecodeTerrFlags(bytes, flags, err)) << err;
  for (int p : {83, 98}) {  // THERA, PALMYRA
    EXPECT_TRUE(flags[size_t(p)].map_flags & 0x01) << p;
    EXPECT_TRUE(flags[size_t(p)].site & 0x40) << p;
  }
  const fs::path copy = fs::temp_directory_path() / "qv_boardcheck_marks";
  fs::remove_all(copy);
  fs::create_directories(copy);
  for (const auto& e : fs::directory_iterator(data))
    if (e.is_regular_file()) fs::copy_file(e.path(), copy / e.path().filename());
  // Breaks the two rules in opposite directions in one file: a site that should carry the mark
  // loses it, and a territory with a higher limit gains it. Position 98 stays as it was and shows
  // that a correct entry is not reported.
  flags[83].map_flags &= uint8_t(~0x01);  // THERA unmarked
  flags[33].map_flags |= 0x01;            // ROME, limit 5, marked
  ASSERT_TRUE(WriteFile((copy / "terrflag.dat").string(), EncodeTerrFlags(flags), err));
  const auto problems = CheckBoard(copy.string(), {});
  auto named = [&](const std::string& rule, int p) {
    const std::string text = "rule " + rule + ": position " + std::to_string(p);
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& q) { return q.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(named("marked-site", 83));
  EXPECT_TRUE(named("marked-limit", 33));
  EXPECT_FALSE(named("marked-site", 98));
  fs::remove_all(copy);
}

TEST(BoardCheck, ANameOverAnotherNameOrAPieceIsNamed) {
  namespace fs = std::filesystem;
  const fs::path data = QUORVANE_TEST_DATA;
  std::vector<uint8_t> bytes;
  std::string err;
  std::vector<MapLabel> labels;
  ASSERT_TRUE(ReadFile((data / "maplabel.txt").string(), bytes, err) &&
              ParseLabelFile(std::string(bytes.begin(), bytes.end()), labels, err))
      << err;
  std::array<TerrFlagRecord, 160> flags{};
  ASSERT_TRUE(ReadFile((data / "terrflag.dat").string(), bytes, err) && DecodeTerrFlags(bytes, flags, err)) << err;
  // Every territory but the second coasts has its name, each clear of the rest.
  EXPECT_EQ(labels.size(), 157u);
  std::array<bool, 160> land{};
  for (int p = 0; p < 157; ++p) land[size_t(p)] = true;
  // Labels exist for these eight positions too, but they are not land, and the overlap check is
  // told so through this array.
  for (int sea : {17, 35, 51, 60, 77, 89, 125, 134}) land[size_t(sea)] = false;
  EXPECT_TRUE(LabelOverlaps(labels, flags, land).empty());

  // A name moved onto another name, onto a token, a city, a limit marker, a ship.
  const MapLabel& other = labels[1];
  const TerrFlagRecord& rome = flags[33];
  const TerrFlagRecord& city = flags[size_t(std::find_if(flags.begin(), flags.end(), [](const TerrFlagRecord& f) {
                                                return f.city_x < kNoMarker;
                                              }) - flags.begin())];
  const TerrFlagRecord& coast = flags[size_t(std::find_if(flags.begin(), flags.end(), [](const TerrFlagRecord& f) {
                                                 return (f.terrain & 0x02) != 0;
                                               }) - flags.begin())];
  // Each target point lies a few pixels inside the piece or name to be covered, so the moved box
  // is sure to overlap it and not just touch its edge.
  const struct {
    const char* what;
    int x, y;
    const char* problem;
  } cases[] = {{"another name", other.box.x0 + 2, other.box.y0 + 1, "lies over the name of"},
               {"a token", rome.token_x + 4, rome.token_y + 4, "lies over a piece"},
               {"a city", city.city_x + 2, city.city_y + 2, "lies over a piece"},
               {"a limit marker", city.limit_x + 2, city.limit_y + 2, "lies over a piece"},
               {"a ship", coast.ship_x + 3, coast.ship_y + 3, "lies over a piece"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts again from the unspoiled labels and moves label 0. The first case aims at
    // label 1, so a name is never compared with itself.
    std::vector<MapLabel> moved = labels;
    MapLabel& l = moved[0];
    // The box keeps its width and height; only its corner moves.
    const int w = l.box.x1 - l.box.x0, h = l.box.y1 - l.box.y0;
    l.box = {c.x, c.y, c.x + w, c.y + h};
    std::vector<MapLabel> reread;
    // The moved label passes through the text format and back, so the overlap is found in what a
    // label file would really hold.
    ASSERT_TRUE(ParseLabelFile(LabelFileText(moved), reread, err)) << err;
    bool named = false;
    // The number and the kind of overlap have to occur in the same problem. The space after the
    // number keeps a name of 1 from matching one of 10.
    for (const auto& p : LabelOverlaps(reread, flags, land))
      named |= p.find("the name of " + std::to_string(l.pos) + " ") != std::string::npos &&
               p.find(c.problem) != std::string::npos;
    EXPECT_TRUE(named);
  }
}

TEST(BoardPicture, MapUsesOnlyRampColoursAndThePaletteSuitsTheDac) {
  const std::string src = QUORVANE_BOARD_SOURCES;
  std::string err;
  Geography geo;
  Table table;
  BoardExtras extras;
  Regions regions;
  Board board;
  // The coastline and the details fill the same geography, and its projection is then used to read
  // the table and the extras. Regions need all of these, and the board needs the regions, so each
  // step must succeed before the next.
  ASSERT_TRUE(ReadCoastline(src + "/geo/coastline.txt", geo, err) && ReadDetails(src + "/geo/details.txt", geo, err))
      << err;
  ASSERT_TRUE(ReadTable(src + "/board/territories.txt", geo.proj, table, err) &&
              ReadExtras(src + "/board/extras.txt", geo.proj, extras, err))
      << err;
  ASSERT_TRUE(BuildRegions(geo, table, extras, regions, err)) << err;
  ASSERT_TRUE(BuildBoard(table, extras, regions, board, err)) << err;
  const auto map = PaintMap(geo, table, regions, board, nullptr);
  ASSERT_EQ(map.size(), size_t(kMapW) * kMapH);
  // Darkening moves a colour down within its ramp; colours 0..14 and
  // 240..255 belong to no ramp and would stay bright.
  for (size_t i = 0; i < map.size(); ++i)
    ASSERT_TRUE(map[i] >= 15 && map[i] <= 239) << "pixel " << i % kMapW << "," << i / kMapW << " colour " << int(map[i]);
  const auto pal = GamePalette();
  // A VGA DAC takes six bits per channel, so a multiple of 4 such as 252 becomes 63 without losing
  // anything.
  for (const Rgb& c : pal) ASSERT_TRUE(c.r % 4 == 0 && c.g % 4 == 0 && c.b % 4 == 0);
  // The nation colours of the cargo marks differ from each other.
  const int cargo[9] = {234, 12, 14, 2, 10, 11, 9, 1, 179};
  for (int a = 0; a < 9; ++a)
    for (int b = a + 1; b < 9; ++b) {
      // The colours are compared by their palette values, since two different indexes could still
      // look the same on screen. The nine entries give 36 pairs.
      const Rgb x = pal[cargo[a]], y = pal[cargo[b]];
      EXPECT_FALSE(x.r == y.r && x.g == y.g && x.b == y.b) << cargo[a] << " and " << cargo[b];
    }
}
