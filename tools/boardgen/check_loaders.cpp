/*
 * Loads the generated files one after another through a shared byte buffer, hands each to its
 * parser and turns a failure into a "rule game-loader" line. A failure doesn't stop the run, so
 * one call reports problems from several files. The parsed data is dropped; only success and the
 * message count.
 */
#include "check_loaders.h"

#include <cstdint>
#include <string>

#include "board_files.h"
#include "core/state/mapdata.h"
#include "core/state/routes.h"
#include "core/state/terrflag.h"
#include "core/state/terrnames.h"

namespace boardgen {

std::vector<std::string> CheckWithGameLoaders(const std::string& dir, const std::vector<std::string>& names) {
  std::vector<std::string> problems;
  auto fail = [&](const std::string& what) { problems.push_back("rule game-loader: " + what); };
  // Reports its own read failure, so the && at the call sites skips the parser and the same file
  // isn't reported twice.
  auto bytes_of = [&](const std::string& file, std::vector<uint8_t>& bytes) {
    std::string err;
    if (!ReadFile(dir + "/" + file, bytes, err)) {
      fail(err);
      return false;
    }
    return true;
  };
  std::vector<uint8_t> bytes;
  std::string err;
  if (bytes_of("terrflag.dat", bytes)) {
    // Starts as an empty string so that appending it stays valid even if nothing is written to it.
    char msg[200] = "";
    if (!ParseTerrFlagFile(bytes.data(), bytes.size(), msg, sizeof msg)) fail(std::string("terrflag.dat: ") + msg);
  }
  if (bytes_of("mapdataz.dat", bytes) && !ParseShapeFile(bytes, "mapdataz.dat", &err)) fail(err);
  std::vector<int16_t> block1, block2;
  if (bytes_of("borders1.dat", bytes) && !ParseBorderFile(bytes, 0, 65, &block1, "borders1.dat", &err)) fail(err);
  if (bytes_of("borders2.dat", bytes) && !ParseBorderFile(bytes, 65, 92, &block2, "borders2.dat", &err)) fail(err);
  for (const char* file : {"landadj.dat", "coastadj.dat", "seaadj.dat"}) {
    std::vector<int16_t> block;
    int16_t* lists[kPositions] = {};
    if (bytes_of(file, bytes) && !ParseAdjacencyFile(bytes, &block, lists, file, &err)) fail(err);
  }
  for (int players = 3; players <= 8; ++players) {
    const std::string file = std::to_string(players) + ".RL";
    if (bytes_of(file, bytes) && !ParseRouteFile(bytes, file.c_str(), &err)) fail(err);
  }
  // Stops at the shorter of the two ranges: with three names only positions 0 to 2 are compared,
  // with none the check is skipped.
  for (int p = 0; p < kPositions && p < int(names.size()); ++p)
    if (!names[p].empty() && names[p] != TerritoryName(p))
      problems.push_back("rule names: position " + std::to_string(p) + " is " + names[p] + " in the table but " +
                         TerritoryName(p) + " in the game");
  return problems;
}

}  // namespace boardgen
