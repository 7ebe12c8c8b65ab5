/*
 * Predicts how a help text will be laid out, so that one too big for its window can be refused.
 * CheckHelpText runs the text through SizeHelpWindow once per font; that function tries growing
 * widths and has MeasureWrapped break and count the lines at each. A y of -1 marks text that runs
 * off the screen, and CheckHelpText turns such results into messages. Fonts are plain width
 * tables, made up here or read from a font file; nothing is drawn.
 */
#include "fit.h"

#include <cstdio>
#include <algorithm>

namespace helpgen {

namespace {

constexpr int kScreenRows = 480;
constexpr int kMaxWindowHeight = 460;
constexpr int kFirstWindowWidth = 285;
constexpr int kLastWindowWidth = 615;
constexpr int kWindowWidthStep = 30;

// The range test also keeps the index inside the 128-entry table; control bytes and bytes from 127
// up count as 0 wide.
int CharWidth(uint8_t c, const FontMetrics& font) { return c >= 32 && c < 127 ? font.width[c] : 0; }

FontMetrics StandIn(const char* name, int narrow, int normal, int lower, int upper, int widest, int height,
                    int descent) {
    FontMetrics f;
    f.name = name;
    // Later assignments override earlier ones, so their order matters: "i" is first set to lower
    // and then to narrow, and "m" ends as widest.
    for (int c = 32; c < 127; ++c) f.width[c] = static_cast<uint8_t>(normal);
    for (int c = 'a'; c <= 'z'; ++c) f.width[c] = static_cast<uint8_t>(lower);
    for (int c = 'A'; c <= 'Z'; ++c) f.width[c] = static_cast<uint8_t>(upper);
    for (int c = '0'; c <= '9'; ++c) f.width[c] = static_cast<uint8_t>(lower);
    for (char c : std::string(" .,:;'!|ijlI()[]`")) f.width[static_cast<uint8_t>(c)] = static_cast<uint8_t>(narrow);
    for (char c : std::string("mwMW@%")) f.width[static_cast<uint8_t>(c)] = static_cast<uint8_t>(widest);
    f.text_height = height;
    f.descent = descent;
    return f;
}

}  // namespace

FontMetrics WideStandIn() { return StandIn("wide stand-in", 4, 7, 7, 9, 11, 14, 3); }

// At the largest wrap width, 595, a line has room for 148 letters of 4 pixels, which is past
// kMaxLineBytes.
FontMetrics NarrowStandIn() { return StandIn("narrow stand-in", 2, 4, 4, 5, 7, 9, 2); }

bool ReadFontMetrics(const std::string& path, FontMetrics& out, std::string& err) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        err = "cannot open " + path;
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    if (bytes.size() < 194) {
        err = path + ": too short for a font header";
        return false;
    }
    // After two slot bytes come 96 widths, 96 heights and 96 glyph slots. A slot of 1 x 14 bytes
    // needs a file of 194 + 96 * 14 = 1538 bytes; the exact match keeps the reads below inside the
    // data.
    const size_t slot = size_t{bytes[0]} * bytes[1];
    if (bytes.size() != 194 + 96 * slot) {
        err = path + ": size does not match its glyph slots";
        return false;
    }
    out = FontMetrics{};
    out.name = path;
    for (int k = 0; k < 95; ++k) out.width[32 + k] = bytes[2 + k];
    auto height = [&](char c) { return int{bytes[98 + (c - 32)]}; };
    out.text_height = std::max(height('M'), height('g'));
    // The descent is the blank rows at the bottom of "A".
    const int a = 'A' - 32, aw = bytes[2 + a], ah = bytes[98 + a], row_bytes = (aw + 7) / 8;
    if (size_t(ah) * row_bytes > slot) {
        err = path + ": glyph of A larger than its slot";
        return false;
    }
    const uint8_t* glyph = bytes.data() + 194 + a * slot;
    // Counts upwards from the last row: an "A" of 14 rows with its lowest ink in row 10 gives
    // descent 3.
    int blank = 0;
    for (int r = ah - 1; r >= 0; --r) {
        bool ink = false;
        for (int b = 0; b < row_bytes; ++b) ink = ink || glyph[r * row_bytes + b] != 0;
        if (ink) break;
        ++blank;
    }
    out.descent = blank;
    return true;
}

WrapResult MeasureWrapped(const std::vector<uint8_t>& text, int w, const FontMetrics& font) {
    WrapResult r;
    // The routine works on a zero-terminated text.
    size_t end = 0;
    while (end < text.size() && text[end] != 0) ++end;
    // Reading past the end gives 0, so the scans below stop there without bounds tests of their
    // own.
    auto at = [&](size_t i) -> int { return i < end ? text[i] : 0; };
    int y = 0;
    size_t start = 0;
    for (;;) {
        size_t i = start;
        int sum = 0;
        bool full = false;
        while (i < end && text[i] != 10) {
            const uint8_t c = text[i];
            if (c == 20) y += 2;
            sum += CharWidth(c, font);
            ++i;
            // A line must stay below w: at 265 with 7-pixel letters, the 38th makes 266 and sets
            // full, with i already one past it.
            if (sum >= w) {
                full = true;
                break;
            }
        }
        size_t brk = i;
        bool cut = false;  // the line was cut inside a word
        if (full) {
            brk = i - 1;
            while (at(brk) != ' ' && at(brk) != '-' && at(brk) != 10 && at(brk) != 0 && brk > start) --brk;
            if (brk == start && at(brk) != ' ' && at(brk) != '-') {
                // No place to break: the line is cut at the width.
                r.word_too_wide = true;
                // Cuts before the byte that did not fit, or after it when it is the line's first;
                // otherwise start would never move on.
                brk = i - 1 > start ? i - 1 : i;
                cut = true;
            }
        }
        size_t line_end = brk;  // the line is [start, line_end)
        size_t next = brk;      // the byte the next line starts at, before consuming
        bool hyphen_kept = false;
        size_t j = brk;
        while (at(j) == ' ') ++j;
        if (cut) {
            // the next line starts at the byte that did not fit
        } else if (at(j) == 10 || at(j) == 0) {
            next = j;  // only blanks to the line's end: they are dropped
        } else if (at(brk) == '-') {
            line_end = brk + 1;
            hyphen_kept = true;
        }
        const bool last = at(next) == 0;
        // An empty line still takes a row, and so does the end right after a newline: "a\n" at
        // text height 14 gives two lines and y = 32.
        const bool empty_from_start = start == brk && (at(start) == 10 || at(start) == 0);
        if (line_end > start || empty_from_start) {
            int width = 0;
            size_t bytes = 0;
            size_t shown_end = line_end;  // blanks before a line break take no room
            if (!hyphen_kept && !cut && (at(next) == 10 || at(next) == 0))
                while (shown_end > start && text[shown_end - 1] == ' ') --shown_end;
            for (size_t k = start; k < shown_end; ++k) {
                if (text[k] == 20 || text[k] == 13) continue;
                width += CharWidth(text[k], font);
                ++bytes;
            }
            if (width > r.max_width) r.max_width = width;
            if (bytes > r.longest_line) r.longest_line = bytes;
            // At text height 14 and descent 3, lines are 16 apart: the 30th, at y = 464, passes,
            // and a 31st at 480 gives -1.
            if (y + font.descent - 1 >= kScreenRows) {
                r.y = -1;
                return r;
            }
            y += font.text_height + 2;
        }
        if (last) break;
        // A cut drops no byte, a kept hyphen is stepped over, and otherwise the one blank or
        // newline at next is consumed.
        start = cut ? brk : hyphen_kept ? brk + 1 : next + 1;
    }
    r.max_width += 1;
    r.y = y;
    return r;
}

HelpWindowSize SizeHelpWindow(const std::vector<uint8_t>& text, const FontMetrics& font) {
    HelpWindowSize s;
    for (int w = kFirstWindowWidth;; w += kWindowWidthStep) {
        s.wrap_width = w - 20;
        s.wrap = MeasureWrapped(text, s.wrap_width, font);
        s.text_fits = s.wrap.y != -1;
        s.height = s.wrap.y + 65;
        // Takes the first width whose two thirds cover the height. With y = 144 the height is 209:
        // width 285 allows 190, width 315 allows 210. text_fits has to be tested too, because a y
        // of -1 would pass as height 64.
        if (s.text_fits && s.height <= (2 * w) / 3 && s.height <= kMaxWindowHeight) break;
        if (w >= kLastWindowWidth) break;
    }
    // After the last width the two-thirds rule no longer counts, only the limit of 460.
    if (!s.text_fits || s.height > kMaxWindowHeight) {
        s.text_fits = false;
        s.height = kMaxWindowHeight;
    }
    // The final width follows the widest line, not the width tried: a widest line of 250 gives 251
    // + 20 = 271.
    s.width = s.wrap.max_width + 20;
    return s;
}

std::vector<std::string> CheckHelpText(const std::vector<uint8_t>& text, const std::vector<FontMetrics>& fonts) {
    std::vector<std::string> faults;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t c = text[i];
        // Newline is the one control byte let through, and bytes from 128 up pass. The loop stops
        // at the first bad byte, so a binary file gives one message instead of thousands.
        if (c != 10 && (c < 32 || c == 127)) {
            faults.push_back("byte " + std::to_string(c) + " at offset " + std::to_string(i) + " is not allowed");
            break;
        }
    }
    if (text.empty()) faults.push_back("the text is empty");
    for (const FontMetrics& font : fonts) {
        const HelpWindowSize s = SizeHelpWindow(text, font);
        if (!s.text_fits)
            faults.push_back("with the " + font.name + " the text needs more than " +
                             std::to_string(kMaxWindowHeight) + " pixels even at width " +
                             std::to_string(kLastWindowWidth));
        // Judged at the chosen width alone: a word too wide at 285 is no fault if a wider window
        // was taken and holds it.
        if (s.wrap.word_too_wide)
            faults.push_back("with the " + font.name + " a word is wider than the line at width " +
                             std::to_string(s.wrap_width));
        if (s.wrap.longest_line > kMaxLineBytes)
            faults.push_back("with the " + font.name + " a line holds " + std::to_string(s.wrap.longest_line) +
                             " bytes (at most " + std::to_string(kMaxLineBytes) + " print)");
    }
    return faults;
}

}  // namespace helpgen
