#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/catalog.h"
#include "platform/catalog_write.h"
#include "platform/files.h"
#include "platform/gif.h"
#include "platform/video.h"
#include "tests/scratch_dir.h"

namespace {

constexpr int kW = 40, kH = 30;

struct GifTest : ScratchDirTest {
    std::vector<uint8_t> page = std::vector<uint8_t>(kW * kH, 0);
    int handle = -1;
    uint8_t palette[768];

    void SetUp() override {
        ScratchDirTest::SetUp();
        handle = plat::DefineBuffer(page.data(), kW, kH);
        ASSERT_GT(handle, 0);
        plat::SetTarget(handle);
        plat::ResetClip();
        for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>((i * 7) % 64);
    }
    void TearDown() override {
        plat::SetTarget(plat::kScreen);
        plat::ReleaseBuffer(handle);
        ScratchDirTest::TearDown();
    }
    static std::vector<uint8_t> Pattern(int w, int h) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[y * w + x] = static_cast<uint8_t>((x * 13 + y * 29) & 255);
        return px;
    }
};

TEST_F(GifTest, PageWrittenAndShownAgainIsIdentical) {
    const std::vector<uint8_t> src = Pattern(kW, kH);
    page = src;
    plat::SetDac(palette);
    ASSERT_TRUE(plat::WriteBufferGif("shot.gif", 0, 0, kW - 1, kH - 1, handle));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile("shot.gif", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF87a");
    EXPECT_EQ(bytes[10] & 0x87, 0x87);  // a global table of 256 entries
    EXPECT_EQ(bytes[13 + 768], 0x2C);   // the image follows the table directly: no extension block

    std::fill(page.begin(), page.end(), 0);
    uint8_t black[768] = {};
    plat::SetDac(black);
    plat::MoveTo(0, 0);
    EXPECT_EQ(plat::ShowGifFile("SHOT.GIF", 3), 0);
    EXPECT_EQ(page, src);
    uint8_t dac[768];
    plat::GetDac(dac);
    EXPECT_EQ(std::memcmp(dac, palette, 768), 0);
    uint8_t read[768];
    EXPECT_EQ(plat::ReadGifPalette("shot.gif", read), 0);
    EXPECT_EQ(std::memcmp(read, palette, 768), 0);
}

TEST_F(GifTest, FlagTwoLeavesThePaletteAndFlagsPlaceTheImage) {
    const std::vector<uint8_t> src = Pattern(8, 6);
    ASSERT_TRUE(plat::WriteGifFile("small.gif", src.data(), 8, 6, palette));
    uint8_t before[768];
    for (int i = 0; i < 768; ++i) before[i] = 5;
    plat::SetDac(before);
    plat::MoveTo(10, 12);
    ASSERT_EQ(plat::ShowGifFile("small.gif", 2), 0);
    uint8_t dac[768];
    plat::GetDac(dac);
    EXPECT_EQ(std::memcmp(dac, before, 768), 0);
    EXPECT_EQ(page[12 * kW + 10], src[0]);
    EXPECT_EQ(page[17 * kW + 17], src[5 * 8 + 7]);
}

TEST_F(GifTest, ClipRegionIsHonoured) {
    const std::vector<uint8_t> src(20 * 20, 9);
    ASSERT_TRUE(plat::WriteGifFile("sq.gif", src.data(), 20, 20, palette));
    plat::SetClip(5, 9, 5, 9);
    plat::MoveTo(0, 0);
    ASSERT_EQ(plat::ShowGifFile("sq.gif", 2), 0);
    plat::ResetClip();
    int inked = 0;
    for (uint8_t p : page) inked += p == 9;
    EXPECT_EQ(inked, 25);
    EXPECT_EQ(page[5 * kW + 5], 9);
    EXPECT_EQ(page[4 * kW + 5], 0);
}

TEST_F(GifTest, BadFilesGiveTheirCodes) {
    const std::vector<uint8_t> src = Pattern(16, 16);
    ASSERT_TRUE(plat::WriteGifFile("good.gif", src.data(), 16, 16, palette));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile("good.gif", bytes));
    plat::MoveTo(0, 0);
    EXPECT_EQ(plat::ShowGifFile("missing.gif", 3), 1);
    uint8_t pal[768];
    EXPECT_EQ(plat::ReadGifPalette("missing.gif", pal), -1);
    Write("text.gif", "this is no picture at all");
    EXPECT_EQ(plat::ShowGifFile("text.gif", 3), -3);
    EXPECT_EQ(plat::ReadGifPalette("text.gif", pal), -2);
    // Every truncation is refused or shown partly, never read out of bounds.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        const int r = plat::ShowGifMemory(bytes.data(), cut, 3);
        EXPECT_TRUE(r == -3 || r == 0) << cut;
    }
    EXPECT_EQ(plat::ShowGifMemory(bytes.data(), bytes.size() - 20, 3), -3);
}

TEST_F(GifTest, InterlacedPicturesAreReadInRowOrder) {
    const int w = 5, h = 11;
    const std::vector<uint8_t> src = Pattern(w, h);
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, [](GifFileType* g, const GifByteType* b, int n) {
        auto* v = static_cast<std::vector<uint8_t>*>(g->UserData);
        v->insert(v->end(), b, b + n);
        return n;
    }, &error);
    ASSERT_NE(gif, nullptr);
    GifColorType colours[256] = {};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    ASSERT_EQ(EGifPutScreenDesc(gif, w, h, 8, 0, map), GIF_OK);
    ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, w, h, true, nullptr), GIF_OK);
    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < h; y += kStep[pass])
            ASSERT_EQ(EGifPutLine(gif, const_cast<GifPixelType*>(src.data() + y * w), w), GIF_OK);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    plat::MoveTo(0, 0);
    ASSERT_EQ(plat::ShowGifMemory(out.data(), out.size(), 2), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(page[y * kW + x], src[y * w + x]) << x << "," << y;
}

TEST_F(GifTest, CatalogueEntriesShowAndReportTheirCodes) {
    const std::vector<uint8_t> src = Pattern(12, 9);
    const std::vector<uint8_t> gif = plat::EncodeGif(src.data(), 12, 9, palette);
    std::vector<plat::CatalogSource> entries = {
        {"pic.gif", plat::kCatGif, 0, gif}, {"font.fgf", 0, 0, {1, 2, 3}}, {"broken.gif", plat::kCatGif, 0, {'G', 'I', 'F'}}};
    std::string error;
    ASSERT_TRUE(plat::WriteCatalog("test.ct1", entries, &error)) << error;
    const plat::CatalogHandle cat = plat::CatalogOpen("test.ct1");
    ASSERT_NE(cat, 0u);
    plat::MoveTo(3, 4);
    EXPECT_EQ(plat::ShowGifEntry(cat, "PIC.GIF", 3), 0);
    EXPECT_EQ(page[4 * kW + 3], src[0]);
    EXPECT_EQ(plat::ShowGifEntry(cat, "none.gif", 3), -2);
    EXPECT_EQ(plat::ShowGifEntry(cat, "font.fgf", 3), -3);
    EXPECT_EQ(plat::ShowGifEntry(cat, "broken.gif", 3), -3);
    plat::CatalogClose(cat);
}

}  // namespace
