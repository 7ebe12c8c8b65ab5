// qv_boardgen: builds the board files from the geography and the territory
// table.
//
//   qv_boardgen <data source dir> <output dir> [--png <dir>]
#include <cstdio>
#include <string>

#include "board.h"
#include "picture.h"
#include "routes.h"

using namespace boardgen;

namespace {

int Fail(const std::string& msg) {
  std::fprintf(stderr, "qv_boardgen: %s\n", msg.c_str());
  return 1;
}

}  // namespace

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
  if (!ReadTable(src + "/board/territories.txt", geo.proj, table, err) ||
      !ReadExtras(src + "/board/extras.txt", geo.proj, extras, err))
    return Fail(err);
  Regions regions;
  if (!BuildRegions(geo, table, extras, regions, err)) return Fail(err);
  Board board;
  if (!BuildBoard(table, extras, regions, board, err)) return Fail(err);

  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    return WriteFile(out + "/" + name, bytes, err);
  };
  if (!write("terrflag.dat", EncodeTerrFlags(board.flags)) || !write("mapdataz.dat", EncodeShapes(board.shapes)) ||
      !write("borders1.dat", EncodeOutlines(board.outlines, 0, 64)) ||
      !write("borders2.dat", EncodeOutlines(board.outlines, 65, 156)) ||
      !write("landadj.dat", EncodeAdjacency(board.land)) || !write("coastadj.dat", EncodeAdjacency(board.coast)) ||
      !write("seaadj.dat", EncodeAdjacency(board.sea)))
    return Fail(err);

  for (int players = 3; players <= 8; ++players) {
    std::array<bool, 160> in_play{};
    for (int p = 0; p < 160; ++p) {
      const auto& r = table.rows[p];
      in_play[p] = (r.kind == Kind::kSecondCoast ? table.rows[r.coast_of] : r).in_play_by_players[players];
    }
    RouteFigures fig;
    const RouteFile rf = BuildRoutes(board.coast, board.sea, in_play, board.coastal, fig);
    if (!write(std::to_string(players) + ".RL", EncodeRoutes(rf))) return Fail(err);
    std::printf(
        "%d players: coast pairs %d (kept %d of %d slots, %d paths), sea pairs %d (kept %d of %d slots, %d paths); "
        "most paths for a pair %d / %d; pairs cut at %d paths: %d\n",
        players, fig.coast_pairs, fig.coast_kept, kCoastRouteSlots, fig.coast_paths, fig.sea_pairs, fig.sea_kept,
        kSeaRouteSlots, fig.sea_paths, fig.most_paths_coast, fig.most_paths_sea, kMaxPathsPerPair, fig.pairs_cut);
  }

  if (!WritePictures(geo, table, regions, board, out, err)) return Fail(err);
  if (argc == 5 && !WritePreviews(geo, table, regions, board, argv[4], err)) return Fail(err);
  return 0;
}
