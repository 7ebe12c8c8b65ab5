/*
 * Checks how help texts are made and measured. ConvertHelpSource turns marked-up source into text
 * with colour codes, MeasureWrapped breaks such text into lines for a given width, SizeHelpWindow
 * picks a window for it, and CheckHelpText returns the faults found, an empty list meaning that
 * the text fits. The wrapping tests use a font of fixed width so that the expected pixels can be
 * worked out by hand. The last test runs the finished topics through the same check with several
 * fonts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fit.h"
#include "markup.h"
#include "topics.h"

using namespace helpgen;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Every character 6 pixels wide, lines 10 high plus the 2-pixel gap.
FontMetrics Fixed6() {
    FontMetrics f;
    f.name = "fixed";
    for (int c = 32; c < 127; ++c) f.width[c] = 6;
    f.text_height = 10;
    f.descent = 2;
    return f;
}

}  // namespace

TEST(HelpWrap, LinesAndWidthsFollowTheWrappingRule) {
    struct Case {
        const char* what;
        std::string text;
        int width;
        int lines;
        int widest;  // widest line in pixels
    };
    // At 6 pixels a character, "aaa bbb ccc" needs 66 and breaks before "ccc"; "aaa bbb" is 42,
    // without the blank at the break. In the hyphen case the second line is the widest, 6 * 6 =
    // 36. The colour literals are split because b and c after \x8f or \x85 would be read as more
    // hex digits.
    const Case cases[] = {
        {"empty text is one empty line", "", 100, 1, 0},
        {"a final line break adds an empty line", "abc\n", 100, 2, 18},
        {"two breaks leave one empty line", "ab\n\ncd", 100, 3, 12},
        {"a hyphen ends the first line and stays on it", "aaaa-bbbbbb", 40, 2, 36},
        {"blanks before a break do not count", "ab    \ncd", 100, 2, 12},
        {"a long line breaks at the last blank", "aaa bbb ccc", 50, 2, 42},
        {"colour codes have no width", "a\x8f" "b\x85" "c", 100, 1, 18},
    };
    for (const Case& c : cases) {
        const WrapResult r = MeasureWrapped(Bytes(c.text), c.width, Fixed6());
        // A line takes 12 pixels, so two lines give 24. The reported width is one more than the
        // widest line: 19 for "abc".
        EXPECT_EQ(r.y, c.lines * 12) << c.what;
        EXPECT_EQ(r.max_width, c.widest + 1) << c.what;
        EXPECT_FALSE(r.word_too_wide) << c.what;
    }
}

TEST(HelpWrap, TextReachingTheLastRowStopsAndTheWindowCapsAt460) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "line\n";
    // Sixty lines need 720 pixels, far beyond the cap of 460; a y of -1 means that the text did
    // not fit.
    EXPECT_EQ(MeasureWrapped(Bytes(text), 265, Fixed6()).y, -1);
    const HelpWindowSize s = SizeHelpWindow(Bytes(text), Fixed6());
    EXPECT_FALSE(s.text_fits);
    EXPECT_EQ(s.height, 460);
    EXPECT_FALSE(CheckHelpText(Bytes(text), {Fixed6()}).empty());
}

TEST(HelpWrap, ShortTextGetsANarrowWindow) {
    const HelpWindowSize s = SizeHelpWindow(Bytes("Short."), Fixed6());
    EXPECT_TRUE(s.text_fits);
    EXPECT_EQ(s.width, 6 * 6 + 21);
    EXPECT_EQ(s.height, 12 + 65);
}

TEST(HelpWrap, AWordWiderThanTheLineAndOverlongLinesAreFaults) {
    // 60 * 6 = 360 pixels without a blank or hyphen to break at, against a line of 265.
    EXPECT_TRUE(MeasureWrapped(Bytes(std::string(60, 'x')), 265, Fixed6()).word_too_wide);
    FontMetrics tiny = Fixed6();
    for (int c = 32; c < 127; ++c) tiny.width[c] = 1;
    std::string words;
    for (int i = 0; i < 50; ++i) words += "ab ";
    EXPECT_FALSE(CheckHelpText(Bytes(words), {tiny}).empty());  // 150 bytes fit in 265 pixels: too many to print
    EXPECT_FALSE(CheckHelpText(Bytes("tab\tinside"), {Fixed6()}).empty());
}

TEST(HelpMarkup, CaptionsEmphasisItemsAndParagraphs) {
    std::vector<uint8_t> out;
    std::string err;
    ASSERT_TRUE(ConvertHelpSource("# comment\n= Title\nOne\ntwo *bold* end.\n\n- first\n- second\n", out, err)) << err;
    // Lines of one paragraph are joined with a blank, list items keep their own lines, and the
    // final line break is dropped.
    const std::string expect = "\x8fTitle\x85\nOne two \x8f" "bold\x85 end.\n\n- first\n- second";
    EXPECT_EQ(std::string(out.begin(), out.end()), expect);

    const char* bad[] = {"open *emphasis\n\nnext", "caption\n= has *star\n", "caf\xc3\xa9\n", "# only a comment\n"};
    for (const char* src : bad) EXPECT_FALSE(ConvertHelpSource(src, out, err)) << src;
}

TEST(HelpTexts, EveryTopicIsGeneratedAndFitsItsWindow) {
    std::vector<FontMetrics> fonts{WideStandIn(), NarrowStandIn()};
    if (std::filesystem::exists(QUORVANE_HELP_FONT)) {
        FontMetrics real;
        std::string err;
        ASSERT_TRUE(ReadFontMetrics(QUORVANE_HELP_FONT, real, err)) << err;
        fonts.push_back(real);
    }
    for (const HelpTopic& topic : kHelpTopics) {
        const std::filesystem::path path = std::filesystem::path(QUORVANE_TEST_DATA) / "help" / topic.file;
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::vector<uint8_t> text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string& fault : CheckHelpText(text, fonts)) ADD_FAILURE() << topic.file << ": " << fault;
        for (uint8_t c : text) EXPECT_TRUE(c == 10 || (c >= 32 && c < 127) || c >= 128) << topic.file;
        // A final line break would add an empty line to the window.
        EXPECT_NE(text.back(), 10) << topic.file;
    }
}
