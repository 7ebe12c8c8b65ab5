// The board validator's second pass: the game's own loaders read the
// generated files, and the game's territory names agree with the table.
#pragma once
#include <string>
#include <vector>

namespace boardgen {

std::vector<std::string> CheckWithGameLoaders(const std::string& data_dir, const std::vector<std::string>& names);

}  // namespace boardgen
