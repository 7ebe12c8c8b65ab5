// The contact sheet: every picture on one PNG with its regions outlined, for review.
#pragma once
#include <string>

#include "script.h"

namespace artgen {

bool WriteContactSheet(const Art& art, const std::string& png_path, std::string& err);

}  // namespace artgen
