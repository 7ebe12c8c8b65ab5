/*
 * Checks text measuring, wrapping and drawing against numbers worked out by hand from a test font
 * whose glyphs are 5 pixels wide and 8 rows high. The fixture installs that font and the pages
 * anew for each test. Wrapping cases look at returned values alone, while drawing cases direct
 * output into a buffer of their own, or Page1 for the message box, and read single pixels back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/ui_fixture.h"

namespace {

struct Wrap {
    int result;
    int max_width;
};

// The width starts at -7, which no text can have, so a call that leaves it unset shows up. The
// last argument is 0 here and 1 where pixels are examined.
Wrap Measure(const std::string& text, int w, int y = 0) {
    int mw = -7;
    const int r = DrawWrappedText(0, y, w, 0, text.c_str(), &mw, 0);
    return {r, mw};
}

struct TextTest : ::testing::Test {
    uitest::ScreenLayer layer;
    int Line() const { return TextHeight + 2; }
};

TEST_F(TextTest, FontMetricsComeFromTheFont) {
    EXPECT_EQ(TextHeight, 8);
    EXPECT_EQ(FontDescent, 2);
    EXPECT_EQ(TextBaseline, 6);
    EXPECT_EQ(TextWidth("abc"), 15);
    // The literal is split because a hex escape takes in every hex digit after it, and "b" is one.
    EXPECT_EQ(TextWidth("a\x8F" "b"), 10);  // a colour code has no width
}

TEST_F(TextTest, WrappingCases) {
    const int L = TextHeight + 2;
    struct Case {
        const char* name;
        std::string text;
        int w;
        int lines;
        int max_width;
    } cases[] = {
        {"empty text: one empty line", "", 100, 1, 1},
        {"trailing line end: one more empty line", "abc\n", 100, 2, 16},
        {"blank line between paragraphs", "ab\n\ncd", 100, 3, 11},
        {"break at a blank", "aaa bbb", 30, 2, 16},
        {"hyphen stays on the first line", "aaa-bbb", 30, 2, 21},
        {"trailing blanks do not count", "ab    \ncd", 100, 2, 11},
        {"word wider than the line is broken", "aaaaaaaaaa", 16, 4, 16},
        {"single character wider than the line", "ab", 3, 2, 6},
    };
    for (const Case& c : cases) {
        const Wrap r = Measure(c.text, c.w);
        EXPECT_EQ(r.result, c.lines * L) << c.name;
        EXPECT_EQ(r.max_width, c.max_width) << c.name;
    }
}

TEST_F(TextTest, WrappingStopsBeforeRow480) {
    const int L = TextHeight + 2;
    // Lines at 460 and 470 fit; a third at 480 would reach row 480 with its descent.
    EXPECT_EQ(Measure("ab\ncd", 100, 460).result, 460 + 2 * L);
    // The result is normally the row below the last line; -1 says that the text did not fit.
    EXPECT_EQ(Measure("ab\ncd\nef", 100, 460).result, -1);
}

TEST_F(TextTest, ColourCodeAtLineEndColoursTheNextLine) {
    std::vector<uint8_t> page(640 * 480, 0);
    const int h = plat::DefineBuffer(page.data(), 640, 480);
    plat::SetTarget(h);
    plat::SetColor(5);
    int mw;
    DrawWrappedText(0, 0, 100, 0, "aa\x89\nbb", &mw, 1);
    plat::SetTarget(plat::kScreen);
    plat::ReleaseBuffer(h);
    EXPECT_EQ(page[3 * 640 + 1], 5);           // first line in the caller's colour
    EXPECT_EQ(page[(3 + 10) * 640 + 1], 9);    // second line in colour 9
}

TEST_F(TextTest, PrintTextLimitIs128Bytes) {
    std::vector<uint8_t> page(640 * 480, 0);
    const int h = plat::DefineBuffer(page.data(), 640, 480);
    plat::SetTarget(h);
    plat::SetColor(7);
    const std::string ok(128, 'x'), too_long(129, 'x');
    auto inked_columns = [&] {
        int n = 0;
        for (int x = 0; x < 640; ++x) n += page[4 * 640 + x] != 0;
        return n;
    };
    PrintText(0, 0, ok.c_str());
    EXPECT_EQ(inked_columns(), 640);  // 128 glyphs of 5 pixels
    std::fill(page.begin(), page.end(), 0);
    PrintText(0, 0, too_long.c_str());
    // The message replaces the long text: 15 characters make 75 pixels, less 10 for the blanks.
    EXPECT_EQ(inked_columns(), TextWidth("String too long") - 2 * 5);  // the two blanks have no ink
    plat::SetTarget(plat::kScreen);
    plat::ReleaseBuffer(h);
}

TEST_F(TextTest, TextTopAndBaseline) {
    std::vector<uint8_t> page(100 * 40, 0);
    const int h = plat::DefineBuffer(page.data(), 100, 40);
    plat::SetTarget(h);
    plat::SetColor(3);
    PrintText(10, 10, "M");
    plat::SetTarget(plat::kScreen);
    plat::ReleaseBuffer(h);
    // An 8-row glyph drawn for a text whose top is row 10 covers rows 11..18: its bottom row
    // lies FontDescent rows below the baseline 10 + TextBaseline.
    EXPECT_EQ(page[10 * 100 + 10], 0);
    EXPECT_EQ(page[11 * 100 + 10], 3);
    EXPECT_EQ(page[18 * 100 + 10], 3);
    EXPECT_EQ(page[19 * 100 + 10], 0);
}

TEST_F(TextTest, MessageBoxIsCentredInTheMessageArea) {
    std::memset(Page1, 0, 640 * 480);
    ShowMessage("abcd");  // 20 pixels wide, one line
    // Box: tw = 21, th = 10; bx = (300 - 21 - 10) / 2 + 169 = 303, by = (35 - 10 - 10) / 2 + 340 = 347.
    EXPECT_EQ(Page1[347 * 640 + 303], 4);
    EXPECT_EQ(Page1[347 * 640 + 302], 0);
    // The box is 21 + 10 = 31 pixels wide and 10 + 10 = 20 rows high, so its far corner is 30
    // columns and 19 rows from the first.
    EXPECT_EQ(Page1[(347 + 19) * 640 + 303 + 30], 4);
    EXPECT_EQ(Page1[(347 + 1) * 640 + 304], 14);
    EXPECT_EQ(Page1[(347 + 3) * 640 + 306], 13);
}

}  // namespace
