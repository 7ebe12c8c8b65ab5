// Turns a readable help source into the bytes of a help text.
//
// Source form (plain ASCII):
//   # ...          a comment line, dropped
//   = Caption      a caption on a line of its own, in the caption colour
//   - item         starts a new line inside the paragraph (a list item)
//   *words*        emphasis: the words in the caption colour
//   an empty line  ends a paragraph; paragraphs are separated by one empty line
// Other lines of a paragraph are joined with single blanks. The text is drawn
// in the body colour; emphasis switches to the caption colour and back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace helpgen {

inline constexpr uint8_t kBodyColourCode = 128 + 5;      // the help window's text colour
inline constexpr uint8_t kCaptionColourCode = 128 + 15;  // captions and emphasis

// Converts src; on a fault returns false with err naming the line.
bool ConvertHelpSource(const std::string& src, std::vector<uint8_t>& out, std::string& err);

}  // namespace helpgen
