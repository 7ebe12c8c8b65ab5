// Whether a help text fits its help window: the window grows in steps of 30
// pixels from 285 to 615 wide, the text is wrapped at the window width less 20,
// and the window may be at most 460 pixels high.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace helpgen {

// What the wrapping needs of a font: a width per character, the height of a
// line ("Mg") and the rows below the baseline.
struct FontMetrics {
    std::string name;
    std::array<uint8_t, 128> width{};  // characters 32..126; the rest have no width
    int text_height = 0;
    int descent = 0;
};

// A deliberately wide stand-in for the normal font (wider and taller than it
// is expected to be), so that a text that fits with it fits with the real one.
FontMetrics WideStandIn();
// A deliberately narrow stand-in, to find lines that would hold too many bytes.
FontMetrics NarrowStandIn();
// Reads a ".fgf" font file's widths and heights.
bool ReadFontMetrics(const std::string& path, FontMetrics& out, std::string& err);

struct WrapResult {
    int y = 0;                    // the y below the last line, or -1 when a line reached row 480
    int max_width = 0;            // widest line + 1
    size_t longest_line = 0;      // bytes of the longest emitted line (colour codes included)
    bool word_too_wide = false;   // a line had no place to break
};

// Measures text as the wrapped-text routine lays it out, from y = 0 at wrap width w.
WrapResult MeasureWrapped(const std::vector<uint8_t>& text, int w, const FontMetrics& font);

struct HelpWindowSize {
    int width = 0;
    int height = 0;
    int wrap_width = 0;  // the width the text was wrapped at
    bool text_fits = false;
    WrapResult wrap;
};

// The window the help screen chooses for text.
HelpWindowSize SizeHelpWindow(const std::vector<uint8_t>& text, const FontMetrics& font);

inline constexpr size_t kMaxLineBytes = 128;  // longer lines print as an error text

// Every fault of a help text: bytes it may not hold, and for each font
// whether it fits its window and keeps its lines printable.
std::vector<std::string> CheckHelpText(const std::vector<uint8_t>& text, const std::vector<FontMetrics>& fonts);

}  // namespace helpgen
