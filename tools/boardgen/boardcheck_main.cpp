// qv_boardcheck: validates a generated board data set.
//
//   qv_boardcheck <generated data dir> [<territory table>]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "check.h"
#include "check_loaders.h"

// Exits with 0 for a valid set, 1 when problems were found and 2 for wrong usage. If the territory
// table cannot be opened, the names stay empty and messages show position numbers alone.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: qv_boardcheck <generated data dir> [<territory table>]\n");
    return 2;
  }
  std::vector<std::string> names(160);
  if (argc == 3) {  // names only, for the messages
    std::ifstream in(argv[2]);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      // Without any bar, bar + 1 wraps to 0 and the second search is harmless; the test below then
      // skips the line.
      const auto bar = line.find('|'), bar2 = line.find('|', bar + 1);
      if (bar == std::string::npos || bar2 == std::string::npos) continue;
      const int pos = std::atoi(line.substr(0, bar).c_str());
      std::string name = line.substr(bar + 1, bar2 - bar - 1);
      name.erase(0, name.find_first_not_of(' '));
      // For a name of blanks the erase above has emptied the string, and npos + 1 wraps to 0,
      // which erases nothing more.
      name.erase(name.find_last_not_of(' ') + 1);
      if (pos >= 0 && pos < 160) names[pos] = name;
    }
  }
  auto problems = boardgen::CheckBoard(argv[1], names);
  for (const auto& p : boardgen::CheckWithGameLoaders(argv[1], names)) problems.push_back(p);
  for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
  if (!problems.empty()) {
    std::fprintf(stderr, "qv_boardcheck: %zu problem(s)\n", problems.size());
    return 1;
  }
  std::printf("qv_boardcheck: board data set is valid\n");
  return 0;
}
