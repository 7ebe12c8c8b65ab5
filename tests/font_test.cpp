/*
 * Checks the font image writer, the image validation and text drawing with glyphs drawn as text
 * rows in the source. EncodeFontImage turns these glyphs into an image, DefineFont registers it,
 * and the drawn page is compared with one that the fixture's Expected method paints from the same
 * rows by a separate, simple algorithm. Fonts, selection, spacing, clip and target are platform
 * state shared between tests, so the fixture sets them before each test and puts them back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/video.h"

namespace {

using Rows = std::vector<std::string>;  // '#' is ink

// Converts text rows to one pixel value per position, row by row. Without a width the first row
// decides; a larger width adds blank columns on the right, so "#" with width 2 becomes 1, 0. Short
// rows are padded in the same way.
plat::FontGlyph Glyph(const Rows& rows, int width = -1) {
    plat::FontGlyph g;
    g.width = width >= 0 ? width : (rows.empty() ? 0 : static_cast<int>(rows[0].size()));
    g.height = static_cast<int>(rows.size());
    for (const std::string& r : rows)
        for (int x = 0; x < g.width; ++x) g.pixels.push_back(x < static_cast<int>(r.size()) && r[x] == '#');
    return g;
}

// A tiny hand-made font: 7-row cell, baseline on row 4, two rows of descent.
const Rows kA = {".###.", "#...#", "#...#", "#####", "#...#", ".....", "....."};
const Rows kG = {"....", ".###", "#..#", "#..#", ".###", "...#", "###."};
const Rows kM = {"#...#", "##.##", "#.#.#", "#...#", "#...#", ".....", "....."};
// Nine pixels wide: rows take two bytes.
const Rows kW = {"#.......#", "#.......#", "#...#...#", "#.#.#.#.#", ".#.....#.", ".........", "........."};
const Rows kI = {"#", ".", "#", "#", "#"};  // shorter than the cell: bottom row on the baseline row + 2
// Has no ink but still a width of 3, so a space moves the cursor.
const Rows kSpace = {"...", "...", "...", "...", "...", "...", "..."};

// The glyph index is the character code minus 32. Characters not set here stay empty, which the
// tests use for a character without a glyph.
std::array<plat::FontGlyph, plat::kFontGlyphs> TestGlyphs() {
    std::array<plat::FontGlyph, plat::kFontGlyphs> glyphs;
    glyphs[' ' - 32] = Glyph(kSpace);
    glyphs['A' - 32] = Glyph(kA);
    glyphs['g' - 32] = Glyph(kG);
    glyphs['M' - 32] = Glyph(kM);
    glyphs['W' - 32] = Glyph(kW);
    glyphs['i' - 32] = Glyph(kI, 2);  // one blank column after the stem
    return glyphs;
}

// Must agree with TestGlyphs: a glyph added there needs a case here, and one in WidthOf if its
// width differs from its first row. The empty result is static because a reference to it is
// returned.
const Rows& SourceOf(char c) {
    static const Rows none;
    switch (c) {
        case 'A': return kA;
        case 'g': return kG;
        case 'M': return kM;
        case 'W': return kW;
        case 'i': return kI;
        case ' ': return kSpace;
        default: return none;
    }
}

int WidthOf(char c) { return c == 'i' ? 2 : SourceOf(c).empty() ? 0 : static_cast<int>(SourceOf(c)[0].size()); }

struct FontFixture : ::testing::Test {
    // Within the fixture and its tests kW is the page width and hides the glyph of the same name.
    // SourceOf stands outside and still sees the glyph.
    static constexpr int kW = 48, kH = 24;
    // The registered buffer draws straight into this vector, so it must not be resized while the
    // buffer is defined.
    std::vector<uint8_t> page = std::vector<uint8_t>(kW * kH, 0);
    std::vector<uint8_t> image = plat::EncodeFontImage(TestGlyphs());
    int buffer = -1;
    int font = 0;
    void SetUp() override {
        plat::ReleaseAllFonts();
        plat::SetCharSpacing(0);
        buffer = plat::DefineBuffer(page.data(), kW, kH);
        ASSERT_GT(buffer, 0);
        ASSERT_TRUE(plat::SetTarget(buffer));
        plat::ResetClip();
        ASSERT_FALSE(image.empty());
        font = plat::DefineFont(image.data(), image.size());
        ASSERT_GT(font, 0);
        ASSERT_TRUE(plat::SelectFont(font));
    }
    void TearDown() override {
        plat::ReleaseAllFonts();
        plat::SetCharSpacing(0);
        plat::ResetClip();
        // The buffer refers to page, which is destroyed with the fixture, so it has to be released
        // here first.
        plat::ReleaseBuffer(buffer);
        plat::SetTarget(plat::kScreen);
    }
    int At(int x, int y) const { return page[y * kW + x]; }

    // The page expected after drawing text with the cursor at (x, y) on a blank page: each glyph
    // bottom-aligned two rows below y, in colour (codes applied), clipped to the clip rectangle.
    std::vector<uint8_t> Expected(const std::string& text, int x, int y, int colour, int spacing,
                                  int cx1 = 0, int cx2 = kW - 1, int cy1 = 0, int cy2 = kH - 1) const {
        std::vector<uint8_t> out(kW * kH, 0);
        for (char ch : text) {
            // char may be signed, and a colour code such as 0x8c would then be negative and fail
            // the test for 128 and above.
            const uint8_t c = static_cast<uint8_t>(ch);
            if (c >= 128) {
                colour = c - 128;
                continue;
            }
            // These bytes are skipped before the advance at the end of the loop, so they take no
            // spacing either.
            if (c < 32 || c == 127) continue;
            const Rows& rows = SourceOf(ch);
            const int h = static_cast<int>(rows.size());
            // The last glyph row lands on y + 2, whatever the height. With y = 10 a 7-row glyph
            // starts at row 6 and the 5-row "i" at row 8.
            const int top = y + 2 - h + 1;
            for (int r = 0; r < h; ++r)
                for (int cx = 0; cx < static_cast<int>(rows[r].size()); ++cx) {
                    const int px = x + cx, py = top + r;
                    if (rows[r][cx] == '#' && px >= cx1 && px <= cx2 && py >= cy1 && py <= cy2)
                        out[py * kW + px] = static_cast<uint8_t>(colour);
                }
            // A character without a glyph has width 0 but still adds the spacing.
            x += WidthOf(ch) + spacing;
        }
        return out;
    }
};

TEST_F(FontFixture, WrittenImageFollowsTheFileLayout) {
    // a = bytes per row of the widest glyph (9 px: 2), b = rows of the tallest glyph (7).
    ASSERT_EQ(image.size(), 194u + 96u * 2 * 7);
    // The layout is a and b, then 96 widths from offset 2, 96 heights from offset 98 and the glyph
    // slots from offset 194. Each slot has a * b = 14 bytes, which makes 194 + 1344 = 1538 in all.
    EXPECT_EQ(image[0], 2);
    EXPECT_EQ(image[1], 7);
    EXPECT_EQ(image[2 + ('A' - 32)], 5);
    EXPECT_EQ(image[98 + ('A' - 32)], 7);
    EXPECT_EQ(image[2 + ('i' - 32)], 2);
    EXPECT_EQ(image[98 + ('i' - 32)], 5);
    EXPECT_EQ(image[2 + 95], 0);  // 127 is empty
    EXPECT_EQ(image[98 + 95], 0);
    // "A" row 0 is .###. -> 0111 0000, row 1 #...# -> 1000 1000; one byte per row.
    const size_t a_slot = 194 + ('A' - 32) * 14;
    // Rows are packed by the glyph's own width, not the slot's: "A" needs one byte per row, so row
    // 1 is at offset 1 even though a is 2. The leftmost pixel is the highest bit.
    EXPECT_EQ(image[a_slot + 0], 0x70);
    EXPECT_EQ(image[a_slot + 1], 0x88);
    EXPECT_EQ(image[a_slot + 5], 0);
    // "W" rows take two bytes: row 3 #.#.#.#.# -> 1010 1010, 1000 0000.
    const size_t w_slot = 194 + ('W' - 32) * 14;
    EXPECT_EQ(image[w_slot + 6], 0xAA);
    EXPECT_EQ(image[w_slot + 7], 0x80);
    EXPECT_EQ(plat::CheckFontImage(image.data(), image.size()), plat::FontError::kNone);
}

TEST_F(FontFixture, DrawsTheSourceGlyphsAndAdvancesTheCursor) {
    // The widths add up to 5 + 4 + 5 + 3 + 9 + 2 = 28. Spacing 2 adds 12, as the last character
    // gets it too, so the cursor ends at 41 and the text still fits the 48 columns.
    const std::string text = "AgM Wi";
    for (int spacing : {0, 2}) {
        std::fill(page.begin(), page.end(), 0);
        plat::SetCharSpacing(spacing);
        plat::SetColor(9);
        plat::MoveTo(1, 10);
        plat::DrawString(text);
        EXPECT_EQ(page, Expected(text, 1, 10, 9, spacing)) << "spacing " << spacing;
        EXPECT_EQ(plat::CursorX(), 1 + plat::StringWidth(text));
        EXPECT_EQ(plat::CursorY(), 10);
    }
}

TEST_F(FontFixture, BottomRowsLieDescentRowsBelowTheCursor) {
    ASSERT_EQ(plat::SelectedFontDescent(), 2);
    plat::SetColor(5);
    plat::MoveTo(0, 10);
    plat::DrawString("A");
    // The cell spans rows 6..12: the top of "A" on row 6, its lowest ink (the baseline) on row 10.
    EXPECT_EQ(At(1, 6), 5);
    EXPECT_EQ(At(0, 10), 5);
    EXPECT_EQ(At(4, 10), 5);
    // Row 11 is blank because the two bottom rows of "A" hold no ink, and those rows are what sets
    // the descent to 2.
    for (int x = 0; x < kW; ++x) {
        EXPECT_EQ(At(x, 5), 0);
        EXPECT_EQ(At(x, 11), 0);
    }
    // "g" reaches the bottom row of the cell, row 12; the short "i" also ends there.
    plat::MoveTo(10, 10);
    plat::DrawString("gi");
    EXPECT_EQ(At(10, 12), 5);
    EXPECT_EQ(At(10, 13), 0);
    EXPECT_EQ(At(14, 12), 5);  // bottom of the stem of "i"
    EXPECT_EQ(At(14, 8), 5);   // its dot, five rows tall: rows 8..12
    EXPECT_EQ(At(14, 9), 0);
}

TEST_F(FontFixture, WidthsCountGlyphsAndSpacingOnly) {
    struct Case {
        const char* text;
        int width0, width2;
    };
    // The spacing counts once per printing character, including the last: "Wi" is 9 + 2 = 11, or
    // 15 with spacing 2. Some literals are split because a hex escape takes in all hex digits that
    // follow, so "\x8fA" would not be two characters.
    const Case cases[] = {
        {"", 0, 0},
        {"A", 5, 7},
        {"AA", 10, 14},
        {" ", 3, 5},
        {"Wi", 11, 15},
        {"\x8f" "A\x8e", 5, 7},       // colour codes have no width
        {"A\x01\x0a\x1f" "A", 10, 14},  // nor do bytes below 32
        {"A\x7f" "A", 10, 14},          // nor does 127
        {"\xff\x80", 0, 0},
        {"b", 0, 2},  // a character without a glyph in this font still takes the spacing
    };
    for (const Case& c : cases) {
        plat::SetCharSpacing(0);
        EXPECT_EQ(plat::StringWidth(c.text), c.width0) << c.text;
        plat::SetCharSpacing(2);
        EXPECT_EQ(plat::StringWidth(c.text), c.width2) << c.text;
    }
    plat::SetCharSpacing(0);
    EXPECT_EQ(plat::CharAdvance('W'), 9);
    EXPECT_EQ(plat::CharAdvance(0x8f), 0);
    EXPECT_EQ(plat::CharAdvance(127), 0);
    EXPECT_EQ(plat::CharAdvance(10), 0);
}

// Only the characters in the string count, not the tallest glyph of the font, so "i" alone gives
// 5. Text that prints nothing has height 0.
TEST_F(FontFixture, HeightIsTheTallestGlyph) {
    EXPECT_EQ(plat::StringHeight("Mg"), 7);
    EXPECT_EQ(plat::StringHeight("i"), 5);
    EXPECT_EQ(plat::StringHeight("\x8fi\x01"), 5);
    EXPECT_EQ(plat::StringHeight(""), 0);
    EXPECT_EQ(plat::StringHeight("\x7f\x05"), 0);
}

TEST_F(FontFixture, ColourCodesSwitchColourAndStayInForce) {
    plat::SetColor(3);
    plat::MoveTo(0, 10);
    // The three "A" start at columns 0, 5 and 10, since the codes and skipped bytes take no room.
    // 0x8c selects colour 12 and 0xc1 colour 65. The checks at columns 1, 6 and 11 each hit the
    // top row of one letter.
    const std::string text = "A\x8c" "A\x01\x7f\xc1" "A";
    plat::DrawString(text);
    EXPECT_EQ(page, Expected(text, 0, 10, 3, 0));
    EXPECT_EQ(At(1, 6), 3);
    EXPECT_EQ(At(6, 6), 12);
    EXPECT_EQ(At(11, 6), 0xc1 - 128);
    EXPECT_EQ(plat::Color(), 0xc1 - 128);
    EXPECT_EQ(plat::CursorX(), 15);
    // A code alone draws nothing, moves nothing, and changes the colour.
    plat::DrawString("\x85");
    EXPECT_EQ(plat::Color(), 5);
    EXPECT_EQ(plat::CursorX(), 15);
}

TEST_F(FontFixture, DrawingIsClippedButTheCursorAdvancesFully) {
    // The arguments are both columns, then both rows, all inclusive: columns 3..12 and rows 7..9.
    plat::SetClip(3, 12, 7, 9);
    plat::SetColor(7);
    plat::MoveTo(1, 10);
    const std::string text = "AWA";
    plat::DrawString(text);
    EXPECT_EQ(page, Expected(text, 1, 10, 7, 0, 3, 12, 7, 9));
    EXPECT_EQ(plat::CursorX(), 1 + 19);

    // Off every edge of the target: only the parts inside are drawn and nothing crashes.
    plat::ResetClip();
    std::fill(page.begin(), page.end(), 0);
    // The pieces cross different edges. "WAg" at y = 1 starts at row 1 + 2 - 7 + 1 = -3, so its
    // row 3 is the top of the page. "AAAA" lies wholly outside and must leave no mark.
    const struct {
        const char* text;
        int x, y;
    } pieces[] = {{"WAg", -4, 1}, {"MW", kW - 3, kH - 1}, {"AAAA", -1000, 1000}, {"gA", 20, -1}};
    std::vector<uint8_t> expected(kW * kH, 0);
    for (const auto& p : pieces) {
        plat::MoveTo(p.x, p.y);
        plat::DrawString(p.text);
        const std::vector<uint8_t> part = Expected(p.text, p.x, p.y, 7, 0);
        // Joining with OR works because all pieces have the same colour: overlapping ink stays 7.
        for (size_t i = 0; i < part.size(); ++i) expected[i] |= part[i];
    }
    EXPECT_EQ(page, expected);
    EXPECT_EQ(At(0, 0), 7);  // column 4 of "W" row 3, drawn from x = -4
    EXPECT_EQ(At(kW - 3, kH - 1), 7);
}

TEST_F(FontFixture, KeepsItsOwnCopyOfTheImage) {
    std::vector<uint8_t> copy = image;
    const int other = plat::DefineFont(copy.data(), copy.size());
    ASSERT_GT(other, 0);
    // The bytes are overwritten before the memory is freed. Freed memory could still hold the old
    // image, and a font that merely kept a pointer might then draw correctly by luck.
    std::fill(copy.begin(), copy.end(), 0xff);
    copy.clear();
    copy.shrink_to_fit();
    ASSERT_TRUE(plat::SelectFont(other));
    plat::SetColor(4);
    plat::MoveTo(2, 10);
    plat::DrawString("Ag");
    EXPECT_EQ(page, Expected("Ag", 2, 10, 4, 0));
}

TEST_F(FontFixture, RegistrationsAreLimitedAndReleased) {
    std::vector<int> handles = {font};
    // Starts at 1 because the fixture has already registered one font.
    for (int i = 1; i < plat::kMaxFonts; ++i) {
        const int h = plat::DefineFont(image.data(), image.size());
        ASSERT_GT(h, 0);
        handles.push_back(h);
    }
    plat::FontError error = plat::FontError::kNone;
    EXPECT_EQ(plat::DefineFont(image.data(), image.size(), &error), 0);
    EXPECT_EQ(error, plat::FontError::kNoFreeSlot);

    plat::ReleaseFont(handles[5]);
    EXPECT_FALSE(plat::FontDefined(handles[5]));
    // With all other slots taken, the one just released is the only place left, so the same handle
    // must come back.
    EXPECT_EQ(plat::DefineFont(image.data(), image.size(), &error), handles[5]);
    EXPECT_EQ(error, plat::FontError::kNone);

    // Releasing the selected font leaves none: nothing is drawn or measured, the cursor stays.
    EXPECT_FALSE(plat::SelectFont(0));
    EXPECT_FALSE(plat::SelectFont(plat::kMaxFonts + 1));
    // A refused selection leaves the current one in force.
    EXPECT_EQ(plat::SelectedFont(), font);
    plat::ReleaseFont(font);
    EXPECT_EQ(plat::SelectedFont(), 0);
    EXPECT_EQ(plat::StringWidth("AAA"), 0);
    EXPECT_EQ(plat::StringHeight("Mg"), 0);
    plat::MoveTo(5, 10);
    plat::DrawString("AAA");
    EXPECT_EQ(plat::CursorX(), 5);
    EXPECT_EQ(page, std::vector<uint8_t>(kW * kH, 0));

    plat::ReleaseAllFonts();
    for (int h : handles) EXPECT_FALSE(plat::FontDefined(h));
}

TEST(FontImage, DescentIsTheBlankBottomRowsOfA) {
    struct Case {
        Rows a;
        int descent;
    };
    // Blank rows count from the bottom up to the first ink: {"#.", "..", ".."} gives 2. A glyph
    // without ink gives 0, not its height.
    const Case cases[] = {
        {{"#", "#", "."}, 1},
        {{"#", "#"}, 0},
        {{"#.", "..", ".."}, 2},
        {{"...", "..."}, 0},  // no ink at all
        {{}, 0},              // no glyph
    };
    for (const Case& c : cases) {
        std::array<plat::FontGlyph, plat::kFontGlyphs> glyphs;
        glyphs['A' - 32] = Glyph(c.a, c.a.empty() ? 0 : -1);
        // Four blank rows at the bottom of "B" would give 4 if the descent were taken from another
        // glyph.
        glyphs['B' - 32] = Glyph({"#", ".", ".", ".", "."});  // other glyphs do not matter
        const std::vector<uint8_t> image = plat::EncodeFontImage(glyphs);
        const int h = plat::DefineFont(image.data(), image.size());
        ASSERT_GT(h, 0);
        ASSERT_TRUE(plat::SelectFont(h));
        EXPECT_EQ(plat::SelectedFontDescent(), c.descent) << c.a.size();
        plat::ReleaseFont(h);
    }
}

TEST(FontImage, BadImagesAreRefused) {
    const std::vector<uint8_t> good = plat::EncodeFontImage(TestGlyphs());  // a = 2, b = 7
    ASSERT_EQ(good.size(), 194u + 96 * 14);
    auto with = [&](auto change) {
        std::vector<uint8_t> v = good;
        change(v);
        return v;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        plat::FontError error;
    };
    // The data must have exactly 194 + 96 * a * b bytes. With b = 8 that is 1730, so the 1538
    // present are too few; with b = 6 it is 1346, so they are too many. A width of 17 needs three
    // bytes per row where a allows two. The entry for 127 is checked like the others.
    const Case cases[] = {
        {"empty", {}, plat::FontError::kTooShort},
        {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 193), plat::FontError::kTooShort},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 194), plat::FontError::kTooShort},
        {"last byte missing", std::vector<uint8_t>(good.begin(), good.end() - 1), plat::FontError::kTooShort},
        {"one byte too many", with([](auto& v) { v.push_back(0); }), plat::FontError::kTooLong},
        {"a zero", with([](auto& v) { v[0] = 0; }), plat::FontError::kBadSlotSize},
        {"b zero", with([](auto& v) { v[1] = 0; }), plat::FontError::kBadSlotSize},
        {"slot says larger", with([](auto& v) { v[1] = 8; }), plat::FontError::kTooShort},
        {"slot says smaller", with([](auto& v) { v[1] = 6; }), plat::FontError::kTooLong},
        {"glyph too tall", with([](auto& v) { v[98 + 'W' - 32] = 8; }), plat::FontError::kGlyphTooLarge},
        {"glyph too wide", with([](auto& v) { v[2 + 'A' - 32] = 17; }), plat::FontError::kGlyphTooLarge},
        {"glyph 127 too large", with([](auto& v) { v[2 + 95] = 255, v[98 + 95] = 255; }),
         plat::FontError::kGlyphTooLarge},
    };
    // Frees all slots, so that a refusal cannot be due to a full table, and leaves no font
    // selected for the check at the end.
    plat::ReleaseAllFonts();
    for (const Case& c : cases) {
        plat::FontError error = plat::FontError::kNone;
        EXPECT_EQ(plat::DefineFont(c.data.data(), c.data.size(), &error), 0) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(plat::CheckFontImage(c.data.data(), c.data.size()), c.error) << c.what;
    }
    EXPECT_EQ(plat::DefineFont(nullptr, 1000), 0);
    // A glyph exactly filling its slot is fine: 16 px x 7 rows = 2 x 7 bytes.
    std::vector<uint8_t> full = with([](auto& v) { v[2 + 'A' - 32] = 16; });
    EXPECT_EQ(plat::CheckFontImage(full.data(), full.size()), plat::FontError::kNone);
    EXPECT_EQ(plat::SelectedFont(), 0);
}

TEST(FontImage, WriterRefusesGlyphsItCannotStore) {
    std::array<plat::FontGlyph, plat::kFontGlyphs> glyphs = TestGlyphs();
    // The pixel count must cover width x height: a height of 0 needs none, and 3 x 2 needs six.
    // Refusal shows as an empty image.
    glyphs['x' - 32].width = 3;  // no pixels for a 3 x 0 glyph is fine
    EXPECT_FALSE(plat::EncodeFontImage(glyphs).empty());
    glyphs['x' - 32].height = 2;  // but 3 x 2 needs six
    EXPECT_TRUE(plat::EncodeFontImage(glyphs).empty());
    // The pixels match 256 x 1, so the width itself is what is refused: it does not fit the single
    // byte that the file has for it.
    glyphs['x' - 32] = plat::FontGlyph{256, 1, std::vector<uint8_t>(256, 1)};
    EXPECT_TRUE(plat::EncodeFontImage(glyphs).empty());
}

}  // namespace
