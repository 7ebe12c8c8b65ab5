// qv_boardgen: builds the board files from the geography and the territory
// table.
//
//   qv_boardgen <data source dir> <output dir> [--png <dir>]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board.h"
#include "picture.h"
#include "routes.h"

using namespace boardgen;

namespace {

// Returns the exit code 1, so a failing step can be reported and left in one statement.
int Fail(const std::string& msg) {
  std::fprintf(stderr, "qv_boardgen: %s\n", msg.c_str());
  return 1;
}

}  // namespace

// Runs the stages in order of need: geography, tables, regions, board, then the files made from
// them. The first failure ends the run with 1, and files written before it stay in the output
// directory. Wrong usage gives 2.
int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--png")) {
    std::fprintf(stderr, "usage: qv_boardgen <data source dir> <output dir> [--png <dir>]\n");
    return 2;
  }
  const std::string src = argv[1], out = argv[2];
  std::string err;
  Geography geo;
  if (!ReadCoastline(src + "/geo/coastline.txt", geo, err) || !ReadDetails(src + "/geo/details.txt", geo, err))
    return Fail(err);
  Table table;
  BoardExtras extras;
  // Both readers take geo.proj, so the geography has to be read before them.
  if (!ReadTable(src + "/board/territories.txt", geo.proj, table, err) ||
      !ReadExtras(src + "/board/extras.txt", geo.proj, extras, err))
    return Fail(err);
  Regions regions;
  if (!BuildRegions(geo, table, extras, regions, err)) return Fail(err);
  if (const char* dump = std::getenv("QV_BOARD_DUMP")) {  // x,y: a text view of the pixels around a point
    // Stays at 0, 0 if the variable holds no numbers, which shows the top left corner.
    int cx = 0, cy = 0;
    std::sscanf(dump, "%d,%d", &cx, &cy);
    for (int y = cy - 12; y <= cy + 12; ++y) {
      for (int x = cx - 30; x <= cx + 30; ++x) {
        // Cells off the map are skipped, so lines near the left or right edge are shorter than 61
        // cells and those above or below it are blank.
        if (x < 0 || y < 0 || x >= kMapW || y >= kMapH) continue;
        const size_t i = size_t(y) * kMapW + x;
        const char* k = ".~co";  // land, lake, coastal, open
        std::printf("%c%3d", k[regions.kind[i]], regions.label[i]);
      }
      std::printf("\n");
    }
  }
  // Flood-fills the land pixels of each owner and prints the piece sizes of territories with more
  // than one piece. It changes none of the data used for the files.
  if (std::getenv("QV_BOARD_PIECES")) {  // land territories in several pieces, for review
    std::vector<int> seen(regions.label.size(), 0);
    std::vector<std::vector<int>> pieces(160);
    for (size_t s = 0; s < seen.size(); ++s) {
      const int p = regions.land_owner[s];
      // A pixel starts a new piece if it is land, has an owner and was not reached from an earlier
      // start.
      if (seen[s] || p < 0 || !regions.land[s]) continue;
      std::vector<size_t> st{s};
      seen[s] = 1;
      int n = 0;
      while (!st.empty()) {
        const size_t i = st.back();
        st.pop_back();
        ++n;
        const int x = int(i % kMapW), y = int(i / kMapW);
        // Steps go to the four side neighbours, so two areas that touch at a corner count as two
        // pieces.
        const int nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
        for (int k = 0; k < 4; ++k) {
          if (nx[k] < 0 || ny[k] < 0 || nx[k] >= kMapW || ny[k] >= kMapH) continue;
          const size_t j = size_t(ny[k]) * kMapW + nx[k];
          if (!seen[j] && regions.land[j] && regions.land_owner[j] == p) {
            // Marked when pushed, not when popped; otherwise a pixel with two filled neighbours
            // could be pushed and counted twice.
            seen[j] = 1;
            st.push_back(j);
          }
        }
      }
      pieces[p].push_back(n);
    }
    for (int p = 0; p < 160; ++p)
      if (pieces[p].size() > 1) {
        std::printf("%d %s:", p, table.rows[p].name.c_str());
        for (int n : pieces[p]) std::printf(" %d", n);
        std::printf("\n");
      }
  }
  Board board;
  if (!BuildBoard(table, extras, regions, board, err)) return Fail(err);

  // Puts its message in the shared err, which the return after the chain of calls reports.
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    return WriteFile(out + "/" + name, bytes, err);
  };
  // The outlines are split into 0..64 and 65..156, that is 65 and 92 entries, the counts
  // CheckBoard passes when it reads them. Positions 157..159 are second coasts and get no outline.
  if (!write("terrflag.dat", EncodeTerrFlags(board.flags)) || !write("mapdataz.dat", EncodeShapes(board.shapes)) ||
      !write("borders1.dat", EncodeOutlines(board.outlines, 0, 64)) ||
      !write("borders2.dat", EncodeOutlines(board.outlines, 65, 156)) ||
      !write("landadj.dat", EncodeAdjacency(board.land)) || !write("coastadj.dat", EncodeAdjacency(board.coast)) ||
      !write("seaadj.dat", EncodeAdjacency(board.sea)))
    return Fail(err);

  // Routes depend on which positions are in play, so each player count from 3 to 8 gets its own
  // file, 3.RL to 8.RL.
  for (int players = 3; players <= 8; ++players) {
    std::array<bool, 160> in_play{};
    for (int p = 0; p < 160; ++p) {
      const auto& r = table.rows[p];
      // A second coast has no say of its own: it is in play when the territory it belongs to is.
      in_play[p] = (r.kind == Kind::kSecondCoast ? table.rows[r.coast_of] : r).in_play_by_players[players];
    }
    RouteFigures fig;
    std::array<std::pair<int, int>, 160> where;
    // Moves from the corner of the 28 by 18 ship box to its centre, the same point the checker
    // tests against the shape.
    for (int p = 0; p < 160; ++p) where[p] = {board.flags[p].ship_x + 14, board.flags[p].ship_y + 9};
    const RouteFile rf = BuildRoutes(board.coast, board.sea, in_play, board.coastal, fig, &where);
    if (!write(std::to_string(players) + ".RL", EncodeRoutes(rf))) return Fail(err);
    // Joins the five counts for the printed line, as in 12/30/41/8/0.
    auto steps = [](const std::array<int, 5>& a) {
      std::string text;
      for (int k = 0; k < 5; ++k) {
        if (k) text += '/';
        text += std::to_string(a[k]);
      }
      return text;
    };
    std::printf("%d players: coast pairs %d (by steps 1..5: %s), %d written, %d paths; sea pairs %d (by steps %s), "
                "%d written (%d left out), %d paths; most paths for one pair %d coast, %d sea\n",
                players, fig.coast_pairs, steps(fig.coast_by_steps).c_str(), fig.coast_kept, fig.coast_paths,
                fig.sea_pairs, steps(fig.sea_by_steps).c_str(), fig.sea_kept, fig.sea_dropped_far, fig.sea_paths, fig.most_paths_coast,
                fig.most_paths_sea);
  }

  if (!WritePictures(geo, table, regions, board, out, err)) return Fail(err);
  if (argc == 5 && !WritePreviews(geo, table, regions, board, argv[4], err)) return Fail(err);
  return 0;
}
