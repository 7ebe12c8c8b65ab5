// The board validator: loads a generated board data set and checks every
// rule the game relies on. Each broken rule is reported with the rule's
// name and the position.
#pragma once
#include <string>
#include <vector>

namespace boardgen {

// names: position names for messages (may be empty). Returns the problems found.
std::vector<std::string> CheckBoard(const std::string& data_dir, const std::vector<std::string>& names);

}  // namespace boardgen
