// A picture of sample text in one or more ".fgf" fonts, drawn through the platform font layer.
#pragma once

#include <string>
#include <vector>

namespace fontbuild {

// Writes a PNG of sample lines in each font, every pixel scale x scale. False with a message in
// *error when a font is refused or the file cannot be written.
bool WritePreview(const std::vector<std::string>& fonts, const std::string& png_path, int scale, std::string* error);

}  // namespace fontbuild
