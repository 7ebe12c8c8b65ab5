/*
 * Runs a tiny BDF font, held here as text, through the rasteriser and checks the glyphs, the
 * warnings and the refusals. The fixture writes the text to a temporary file for each test and
 * removes it afterwards; Build rasterises that file, and Row turns one line of a glyph into
 * characters that can be compared. Glyphs are indexed by character code minus 32. One test goes
 * further: it encodes the glyphs as a font image, registers it and looks at the pixels drawn into
 * a page.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/video.h"
#include "rasterise.h"

namespace {

// Ascent 5, descent 2. "j" starts one pixel left of the pen, "W" is wider than its advance,
// "b" is missing.
const char kBdf[] = R"(STARTFONT 2.1
FONT -test-tiny-medium-r-normal--7-70-75-75-p-40-iso10646-1
SIZE 7 75 75
FONTBOUNDINGBOX 6 7 -1 -2
STARTPROPERTIES 3
FONT_ASCENT 5
FONT_DESCENT 2
PIXEL_SIZE 7
ENDPROPERTIES
CHARS 5
STARTCHAR space
ENCODING 32
SWIDTH 500 0
DWIDTH 3 0
BBX 1 1 0 0
BITMAP
00
ENDCHAR
STARTCHAR A
ENCODING 65
SWIDTH 500 0
DWIDTH 5 0
BBX 4 5 0 0
BITMAP
60
90
F0
90
90
ENDCHAR
STARTCHAR g
ENCODING 103
SWIDTH 500 0
DWIDTH 4 0
BBX 3 5 0 -2
BITMAP
E0
A0
E0
20
E0
ENDCHAR
STARTCHAR j
ENCODING 106
SWIDTH 500 0
DWIDTH 3 0
BBX 3 6 -1 -2
BITMAP
20
00
20
20
20
C0
ENDCHAR
STARTCHAR W
ENCODING 87
SWIDTH 500 0
DWIDTH 4 0
BBX 6 2 0 0
BITMAP
84
FC
ENDCHAR
ENDFONT
)";

struct BdfFixture : ::testing::Test {
    std::filesystem::path path;
    void SetUp() override {
        // The process id keeps test processes that run at the same time from sharing a file.
        path = std::filesystem::temp_directory_path() /
               ("qv_fontbuild_test_" + std::to_string(::getpid()) + ".bdf");
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // Build reads it.
        std::ofstream(path) << kBdf;
    }
    void TearDown() override { std::filesystem::remove(path); }

    // With both arguments left at 0 the cell follows the font's own ascent and descent, here 5 + 2
    // = 7 rows.
    fontbuild::RasterResult Build(int cell = 0, int ascent = 0) {
        fontbuild::RasterOptions options;
        options.source = path.string();
        options.size = 7;
        options.cell_height = cell;
        options.ascent = ascent;
        fontbuild::RasterResult result;
        std::string error;
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is recorded
        // and the test goes on.
        EXPECT_TRUE(fontbuild::Rasterise(options, &result, &error)) << error;
        return result;
    }
};

// Pixels lie row by row with the glyph's width as the stride; y must be below its height.
std::string Row(const plat::FontGlyph& g, int y) {
    std::string s;
    for (int x = 0; x < g.width; ++x) s += g.pixels[static_cast<size_t>(y) * g.width + x] ? '#' : '.';
    return s;
}

TEST_F(BdfFixture, GlyphsSitInACommonCell) {
    const fontbuild::RasterResult r = Build();
    EXPECT_EQ(r.ascent, 5);
    EXPECT_EQ(r.cell_height, 7);
    const plat::FontGlyph& a = r.glyphs['A' - 32];
    ASSERT_EQ(a.width, 5);
    ASSERT_EQ(a.height, 7);
    // 0x60 is 0110 in binary, giving ".##."; the fifth column comes from the advance of 5, and the
    // last two rows are the descent.
    const char* const a_rows[] = {".##..", "#..#.", "####.", "#..#.", "#..#.", ".....", "....."};
    for (int y = 0; y < 7; ++y) EXPECT_EQ(Row(a, y), a_rows[y]) << y;
    // "g" reaches the bottom row; its top is at the x-height.
    const plat::FontGlyph& g = r.glyphs['g' - 32];
    ASSERT_EQ(g.height, 7);
    EXPECT_EQ(Row(g, 1), "....");
    EXPECT_EQ(Row(g, 2), "###.");
    EXPECT_EQ(Row(g, 6), "###.");
    // "j" moves right to the pen and keeps its advance; "W" widens to its ink.
    const plat::FontGlyph& j = r.glyphs['j' - 32];
    EXPECT_EQ(j.width, 3);
    // The box is 6 rows high and starts 2 below the baseline, so its top is cell row 5 - (6 - 2) =
    // 1.
    EXPECT_EQ(Row(j, 1), "..#");  // the dot
    EXPECT_EQ(Row(j, 2), "...");
    EXPECT_EQ(Row(j, 6), "##.");
    EXPECT_EQ(r.glyphs['W' - 32].width, 6);
    EXPECT_EQ(Row(r.glyphs['W' - 32], 4), "######");
    EXPECT_EQ(r.glyphs[' ' - 32].width, 3);
    // A missing character has no glyph and is reported.
    EXPECT_EQ(r.glyphs['b' - 32].width, 0);
    EXPECT_NE(r.warnings.find("character 98 is missing"), std::string::npos);
}

TEST_F(BdfFixture, BuiltFontPutsTheBaselineOnTheCursorRow) {
    const fontbuild::RasterResult r = Build();
    const std::vector<uint8_t> image = plat::EncodeFontImage(r.glyphs);
    const int font = plat::DefineFont(image.data(), image.size());
    ASSERT_GT(font, 0);
    ASSERT_TRUE(plat::SelectFont(font));
    EXPECT_EQ(plat::SelectedFontDescent(), r.cell_height - r.ascent);
    EXPECT_EQ(plat::StringHeight("Mg"), 7);

    std::vector<uint8_t> page(20 * 16, 0);
    const int buffer = plat::DefineBuffer(page.data(), 20, 16);
    ASSERT_GT(buffer, 0);
    plat::SetTarget(buffer);
    plat::ResetClip();
    plat::SetColor(1);
    // Cell row 4, the last above the descent, lands on cursor row 8, so the cell covers page rows
    // 4 to 10.
    plat::MoveTo(0, 8);
    plat::DrawString("Ag");
    // The advances of "A" and "g" add up to 5 + 4.
    EXPECT_EQ(plat::CursorX(), 9);
    EXPECT_EQ(page[8 * 20 + 0], 1);  // bottom of "A" on the cursor row
    EXPECT_EQ(page[4 * 20 + 1], 1);  // its top four rows higher
    EXPECT_EQ(page[3 * 20 + 1], 0);
    EXPECT_EQ(page[10 * 20 + 5], 1);  // the descender of "g" two rows below
    EXPECT_EQ(page[11 * 20 + 5], 0);
    // The buffer draws straight into the local page, so it is released and the target reset before
    // the page goes away.
    plat::ReleaseBuffer(buffer);
    plat::SetTarget(plat::kScreen);
    plat::ReleaseAllFonts();
}

TEST_F(BdfFixture, InkOutsideAGivenCellIsCutAndReported) {
    const fontbuild::RasterResult r = Build(6, 5);  // one row of descent only
    EXPECT_EQ(r.cell_height, 6);
    EXPECT_EQ(r.glyphs['A' - 32].height, 6);
    // Only cell row 6 is lost: it holds "###" of "g" and "##" of "j", while "A" has no ink below
    // the baseline.
    EXPECT_NE(r.warnings.find("character 103: 3 ink pixels fall outside the cell"), std::string::npos);
    EXPECT_NE(r.warnings.find("character 106: 2 ink pixels fall outside the cell"), std::string::npos);
    EXPECT_EQ(r.warnings.find("character 65:"), std::string::npos);
}

TEST_F(BdfFixture, RefusesAMissingStrikeOrFile) {
    fontbuild::RasterOptions options;
    options.source = path.string();
    options.size = 9;
    fontbuild::RasterResult result;
    std::string error;
    EXPECT_FALSE(fontbuild::Rasterise(options, &result, &error));
    EXPECT_NE(error.find("no strike of 9"), std::string::npos) << error;
    options.source = path.string() + ".absent";
    options.size = 7;
    // Emptied so that the next check sees only the message of the second call.
    error.clear();
    EXPECT_FALSE(fontbuild::Rasterise(options, &result, &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
