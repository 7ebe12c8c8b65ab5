// The generated data set: every catalogue entry the game reads is there with its type and the
// size its users need, and the fonts fit the layouts that measure them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/state/nation.h"
#include "core/state/terrnames.h"
#include "platform/catalog.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/gif.h"
#include "ui/pages.h"

namespace {

struct DataSet : ::testing::Test {
    // Indexed by catalogue number, so slot 0 stays unused. The zero start matters because TearDown
    // also runs after a skip or a failed open, and closes just the handles that are not zero.
    plat::CatalogHandle cat[6] = {};
    void SetUp() override {
        if (!plat::FileExists("qvrn.ct1")) GTEST_SKIP() << "the data set has not been built";
        for (int n = 1; n <= 5; ++n) {
            cat[n] = plat::CatalogOpen("qvrn.ct" + std::to_string(n));
            ASSERT_NE(cat[n], 0u) << n;
        }
    }
    void TearDown() override {
        for (int n = 1; n <= 5; ++n)
            if (cat[n]) plat::CatalogClose(cat[n]);
    }
    // The width and height are lower bounds, so a larger picture passes. The ASSERT leaves this
    // helper alone; the calling test goes on with its next picture.
    void ExpectPicture(int n, const std::string& name, int w, int h) {
        EXPECT_EQ(plat::CatalogEntryType(cat[n], name), plat::kCatGif) << name;
        plat::GifInfo info;
        ASSERT_EQ(plat::ReadGifInfoEntry(cat[n], name, &info), 0) << name;
        EXPECT_GE(info.image_width, w) << name;
        EXPECT_GE(info.image_height, h) << name;
    }
    // Counts the entries whose name ends in the suffix, by reading the raw directory instead of
    // asking for known names. The comparison is case-sensitive. An unreadable file gives -1, which
    // no expected count can match.
    int Count(int n, const std::string& suffix) {
        std::string path = "qvrn.ct" + std::to_string(n);
        int count = 0;
        std::vector<uint8_t> bytes;
        if (!plat::ReadWholeFile(path, bytes)) return -1;
        // Walk the chained directory blocks.
        for (size_t block = 0;;) {
            bool chained = false;
            for (int i = 0; i < plat::kCatalogBlockEntries; ++i) {
                const size_t at = block + static_cast<size_t>(i) * 24;
                // A directory that runs past the end of the file stops the walk with the count so
                // far, before any byte outside the buffer is read.
                if (at + 24 > bytes.size()) return count;
                if (bytes[at] == 0xFF) {
                    // An entry starting with 0xFF closes its block and holds the file offset of
                    // the next one, low byte first: 00 02 00 00 gives 512. Offset 0 ends the
                    // chain. The top byte is widened before its shift so that it cannot turn the
                    // offset negative.
                    block = bytes[at + 12] | bytes[at + 13] << 8 | bytes[at + 14] << 16 | static_cast<size_t>(bytes[at + 15]) << 24;
                    chained = block != 0;
                    break;
                }
                std::string name(reinterpret_cast<const char*>(&bytes[at]), 12);
                // Cuts the fixed 12-byte field at its first zero byte, so that the suffix is
                // compared with the end of the name and not with padding. A name filling all 12
                // bytes stays whole.
                name = name.c_str();
                if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                    ++count;
            }
            if (!chained) return count;
        }
    }
};

TEST_F(DataSet, CatalogueOneHoldsFontsBoardsAndNationPictures) {
    for (const char* f : {"block05.fgf", "cognac10.fgf", "cognac19.fgf"}) EXPECT_EQ(plat::CatalogEntryType(cat[1], f), 0) << f;
    for (const char* z : {"zoom3.gif", "zoom4.gif", "zoom5.gif", "zoom6.gif", "zoom78.gif"}) ExpectPicture(1, z, 624, 319);
    ExpectPicture(1, "brpc.gif", 1, 1);
    // The table of the nation-choice screen and every picture it names.
    EXPECT_GT(plat::CatalogEntrySize(cat[1], "choose.tab"), 0);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(plat::CatalogReadEntry(cat[1], "choose.tab", bytes), plat::kCatOk);
    const std::string table(bytes.begin(), bytes.end());
    int lines = 0;
    // Takes the table line by line. A last line without a newline is still read, because the
    // search then gives npos and the substring runs to the end. Blank lines and lines starting
    // with # are skipped and not counted.
    for (size_t at = 0; at < table.size();) {
        const size_t end = table.find('\n', at);
        const std::string line = table.substr(at, end - at);
        at = end == std::string::npos ? table.size() : end + 1;
        if (line.empty() || line[0] == '#') continue;
        char ch[16] = {}, vq[16] = {};
        int players, nation, x, y, w, h;
        // All eight fields must be read, or the picture names and sizes below would be used unset.
        // The %15s limits leave room for the closing zero in the 16-byte buffers.
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %d %15s %15s %d %d %d %d", &players, &nation, ch, vq, &x, &y, &w, &h), 8)
            << line;
        ExpectPicture(1, ch, w, h);
        ExpectPicture(1, vq, w, h);
        ++lines;
    }
    EXPECT_EQ(lines, 42);
}

TEST_F(DataSet, CatalogueTwoHoldsTheMapSheetsAndBackgrounds) {
    ExpectPicture(2, "map&pal.gif", 1716, 568);
    ExpectPicture(2, "minimap.gif", 315, 168);
    for (const char* s : {"maped.gif", "c_invld.gif", "tokens2.gif", "tokens.gif", "cardtiny.gif"}) ExpectPicture(2, s, 400, 100);
    // Starts at 1, so entry 0 of the background list is not looked up.
    for (int i = 1; i < kBackgroundCount; ++i) ExpectPicture(2, BackgroundImages[i], 640, 480);
}

TEST_F(DataSet, CataloguesThreeToFiveHoldTextsPlansAnimationsAndSounds) {
    EXPECT_EQ(Count(3, ".HLP"), 33);
    EXPECT_EQ(Count(3, ".BPM"), 58);
    EXPECT_EQ(Count(4, ".FLC"), 14);
    EXPECT_EQ(Count(5, ".WAV"), 17);
    EXPECT_EQ(Count(5, ".XMI"), 12);
    for (const char* f : {"gvelta2.xmi", "fmap__1c.xmi", "strade2c.xmi", "scalam5j.xmi", "volcano.wav", "marketpl.wav"})
        EXPECT_GT(plat::CatalogEntrySize(cat[5], f), 0) << f;
}

// The ink of one glyph of a font image, as (column, row) pairs.
std::set<std::pair<int, int>> GlyphInk(const std::vector<uint8_t>& image, char c) {
    std::set<std::pair<int, int>> ink;
    // Glyphs are numbered from the font's first character, so a character below it would give a
    // negative index.
    const int k = c - plat::kFontFirstChar;
    for (int y = 0; y < plat::FontGlyphHeight(image.data(), k); ++y)
        for (int x = 0; x < plat::FontGlyphWidth(image.data(), k); ++x)
            if (plat::FontGlyphBit(image.data(), k, x, y)) ink.insert({x, y});
    return ink;
}

// Pixels in which two glyphs differ, on the same rows, at the side-shift where they agree most.
int GlyphDistance(const std::set<std::pair<int, int>>& a, const std::set<std::pair<int, int>>& b) {
    // Each shift counts the pixels of a missing from b and those of b missing from a. Two equal
    // bars at columns 2 and 4 differ by 0 at shift 2. Rows are not shifted, so the same shape at
    // another height still counts as different.
    int best = 1 << 30;
    for (int shift = -3; shift <= 3; ++shift) {
        int differ = 0;
        for (auto [x, y] : a) differ += !b.count({x + shift, y});
        for (auto [x, y] : b) differ += !a.count({x - shift, y});
        best = std::min(best, differ);
    }
    return best;
}

TEST_F(DataSet, EveryCharacterShowsAndFiguresReadAsFigures) {
    constexpr int kEnoughPixels = 5;
    for (const char* name : {"block05.fgf", "cognac10.fgf", "cognac19.fgf"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> image;
        ASSERT_EQ(plat::CatalogReadEntry(cat[1], name, image), plat::kCatOk);
        // Has to pass before the glyph helpers read the image, as they index into its raw bytes.
        ASSERT_EQ(plat::CheckFontImage(image.data(), image.size()), plat::FontError::kNone);
        // Every printable character shows: none was cut away by its cell (the text cursor "_" is one).
        for (char c = '!'; c <= '~'; ++c) EXPECT_FALSE(GlyphInk(image, c).empty()) << c;
        for (char digit = '0'; digit <= '9'; ++digit) {
            const auto ink = GlyphInk(image, digit);
            ASSERT_FALSE(ink.empty()) << digit;
            // Both cases are compared, so a zero must differ from O and from o by at least five
            // pixels even at their best side-shift.
            for (char letter : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
                EXPECT_GE(GlyphDistance(ink, GlyphInk(image, letter)), kEnoughPixels) << digit << " and " << letter;
        }
        // A zero is round on both sides: no corner of its ink box is inked, as a D's left ones are.
        const auto zero = GlyphInk(image, '0');
        // The limits start beyond any pixel, so the first inked one replaces them all. The digit
        // loop above has already stopped the test if the zero has no ink, so the box is a real
        // one.
        int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
        for (auto [x, y] : zero) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        for (auto corner : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}})
            EXPECT_FALSE(zero.count(corner)) << corner.first << "," << corner.second;
    }
}

TEST_F(DataSet, FontsFitTheirLayouts) {
    // Returns the font handle, with 0 meaning failure. It uses EXPECT because ASSERT cannot be
    // used in a function that returns a value; the ASSERT after the three loads stops the test
    // instead.
    auto load = [&](const char* name) {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(plat::CatalogReadEntry(cat[1], name, bytes), plat::kCatOk) << name;
        const int handle = plat::DefineFont(bytes.data(), bytes.size());
        EXPECT_NE(handle, 0) << name;
        return handle;
    };
    const int small = load("block05.fgf"), normal = load("cognac10.fgf"), large = load("cognac19.fgf");
    ASSERT_TRUE(small && normal && large);
    // Widths and heights are measured in the selected font, so each group of checks depends on the
    // latest selection. The subtracted pixels are a margin: a caption in a width of 49 may take up
    // to 45.
    plat::SelectFont(normal);
    for (const char* caption : {"SYSTEM", "AST", "CENSUS", "TOOLS", "GOODS"})
        EXPECT_LE(plat::StringWidth(caption), 49 - 4) << caption;
    for (const char* caption : {"START NEW GAME", "RESTORE GAME", "AUDIO/VISUALS", "QUIT TO DOS"})
        EXPECT_LE(plat::StringWidth(caption), 110 - 4) << caption;
    for (int n = 1; n <= 9; ++n) EXPECT_LE(plat::StringWidth(NationName[n]), 79 - 4) << NationName[n];
    EXPECT_LE(plat::StringWidth("ITALY"), 79 - 4);
    // Territory names are held to the full 107 pixels, with no margin taken off.
    for (int p = 0; p < kPositions; ++p) EXPECT_LE(plat::StringWidth(TerritoryName(p)), 107) << TerritoryName(p);
    EXPECT_LE(plat::StringHeight("Mg"), 19 - 4);
    plat::SelectFont(small);
    EXPECT_LE(plat::StringWidth("TOGGLE UNITS"), 70 - 2);
    EXPECT_LE(plat::StringWidth("ZOOM"), 69 - 2);
    EXPECT_LE(plat::StringHeight("Mg"), 10);
    plat::ReleaseFont(small);
    plat::ReleaseFont(normal);
    plat::ReleaseFont(large);
}

}  // namespace
