/*
 * Builds the help text in one pass over the source lines. ConvertHelpSource decides how each line
 * joins the text already in out, then AppendInline copies its characters and swaps asterisks for
 * colour codes. The emphasis flag is passed by reference because emphasis may run on over joined
 * lines. After a failure out can hold part of the text, so the result must be tested first.
 */
#include "markup.h"

#include <sstream>

namespace helpgen {

namespace {

// Appends one source line's words, turning *...* into colour codes.
bool AppendInline(const std::string& line, int line_no, bool& emphasis, std::vector<uint8_t>& out,
                  std::string& err) {
    for (char ch : line) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '*') {
            emphasis = !emphasis;
            out.push_back(emphasis ? kCaptionColourCode : kBodyColourCode);
            continue;
        }
        // Both colour codes lie above 126, so no source character can pass for one.
        if (c < 32 || c > 126) {
            err = "line " + std::to_string(line_no) + ": character " + std::to_string(c) +
                  " is not printable ASCII";
            return false;
        }
        out.push_back(c);
    }
    return true;
}

// Dropping the carriage return lets CRLF sources work; tabs stay, so that the tab check still sees
// them.
std::string TrimRight(const std::string& s) {
    size_t e = s.find_last_not_of(" \r");
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

}  // namespace

bool ConvertHelpSource(const std::string& src, std::vector<uint8_t>& out, std::string& err) {
    out.clear();
    std::istringstream in(src);
    std::string raw;
    int line_no = 0;
    bool in_paragraph = false;   // the current paragraph has text
    bool pending_break = false;  // an empty line was seen since the last text
    bool emphasis = false;
    int emphasis_line = 0;
    while (std::getline(in, raw)) {
        ++line_no;
        // Skipped before the empty-line test, so a comment line does not end a paragraph.
        if (!raw.empty() && raw[0] == '#') continue;
        std::string line = TrimRight(raw);
        if (line.empty()) {
            if (in_paragraph) pending_break = true;
            continue;
        }
        if (line.find('\t') != std::string::npos) {
            err = "line " + std::to_string(line_no) + ": tab character";
            return false;
        }
        // Trailing blanks are already gone, so a lone "= " arrives as "=" and counts as plain
        // text.
        const bool caption = line.rfind("= ", 0) == 0;
        const bool item = line.rfind("- ", 0) == 0;
        if (emphasis && (caption || pending_break)) {
            err = "line " + std::to_string(emphasis_line) + ": emphasis not closed";
            return false;
        }
        if (in_paragraph) {
            if (pending_break) {
                out.push_back(10);
                out.push_back(10);
            } else if (caption || item || out.back() == 10) {
                // A caption has already written its newline, so the text below it needs neither a
                // second one nor a joining blank.
                if (out.back() != 10) out.push_back(10);
            } else {
                out.push_back(' ');
            }
        }
        pending_break = false;
        in_paragraph = true;
        if (caption) {
            out.push_back(kCaptionColourCode);
            if (!AppendInline(line.substr(2), line_no, emphasis, out, err)) return false;
            // Emphasis was off on entry, so it was opened in this caption.
            if (emphasis) {
                err = "line " + std::to_string(line_no) + ": emphasis inside a caption";
                return false;
            }
            out.push_back(kBodyColourCode);
            out.push_back(10);
            continue;
        }
        const bool was = emphasis;
        if (!AppendInline(line, line_no, emphasis, out, err)) return false;
        if (emphasis && !was) emphasis_line = line_no;
    }
    if (emphasis) {
        err = "line " + std::to_string(emphasis_line) + ": emphasis not closed";
        return false;
    }
    while (!out.empty() && out.back() == 10) out.pop_back();
    if (out.empty()) {
        err = "the text is empty";
        return false;
    }
    return true;
}

}  // namespace helpgen
