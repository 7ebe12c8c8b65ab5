/*
 * Checks plat's GIF writer and reader by drawing pictures and comparing pixels, colours and result
 * codes. Two fixtures each register a 40 x 30 block of memory as a drawing buffer, so a shown
 * picture can be read back pixel by pixel. Target, clip region, cursor and DAC are state shared
 * through plat, so tests set them before showing a picture and the fixtures put the target back on
 * the screen afterwards. Free helpers make pixel patterns, six-bit palettes and encoded pictures.
 * Streams with interlacing, local tables or extensions are built with giflib directly, since the
 * writer's own output has none of these.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "platform/catalog.h"
#include "platform/catalog_write.h"
#include "platform/files.h"
#include "platform/gif.h"
#include "platform/video.h"
#include "tests/scratch_dir.h"

namespace {

// The page is larger than the small pictures drawn on it, which leaves untouched pixels around
// them, and its width differs from its height so that swapped coordinates show up.
constexpr int kW = 40, kH = 30;

// Makes its page the drawing target in SetUp, so tests can show a picture straight away. The
// buffer is registered by address, so page must keep its storage while the handle is in use: tests
// may refill it or assign a vector of the same size, but must not grow it.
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
        // The modulo keeps each component in the DAC's six-bit range of 0 to 63; component 10, for
        // example, is 70 % 64 = 6.
        for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>((i * 7) % 64);
    }
    void TearDown() override {
        // The target goes back to the screen first, so that it does not still name the buffer when
        // that is released.
        plat::SetTarget(plat::kScreen);
        plat::ReleaseBuffer(handle);
        ScratchDirTest::TearDown();
    }
    // Inside GifTest this static member hides the three-argument Pattern declared further down.
    // Values wrap at 256: pixel (39, 29) is 507 + 841 = 1348, which is stored as 68. Neighbours
    // differ by 13 across and 29 down, so a shifted or transposed picture does not compare equal.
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
    // The writer takes the colours from the DAC, so the palette has to be set before the page is
    // written.
    plat::SetDac(palette);
    // Both corners are inclusive, hence kW - 1 and kH - 1 for the whole page.
    ASSERT_TRUE(plat::WriteBufferGif("shot.gif", 0, 0, kW - 1, kH - 1, handle));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile("shot.gif", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF87a");
    // Bit 7 says a global table is present, and the low three bits hold 7, which means 2^(7 + 1) =
    // 256 entries.
    EXPECT_EQ(bytes[10] & 0x87, 0x87);  // a global table of 256 entries
    // The signature takes 6 bytes and the screen descriptor 7, so the table starts at 13 and ends
    // just before 781.
    EXPECT_EQ(bytes[13 + 768], 0x2C);   // the image follows the table directly: no extension block

    // Page and DAC are wiped, so the matches below can come from nothing but the showing of the
    // file.
    std::fill(page.begin(), page.end(), 0);
    uint8_t black[768] = {};
    plat::SetDac(black);
    plat::MoveTo(0, 0);
    // The name differs in case from the one written, so this also checks that file lookup ignores
    // case. Flags 3 load the palette and draw at the cursor.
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
    // A flat table of fives differs from the file's palette, so a palette loaded by mistake would
    // be noticed.
    for (int i = 0; i < 768; ++i) before[i] = 5;
    plat::SetDac(before);
    plat::MoveTo(10, 12);
    ASSERT_EQ(plat::ShowGifFile("small.gif", 2), 0);
    uint8_t dac[768];
    plat::GetDac(dac);
    EXPECT_EQ(std::memcmp(dac, before, 768), 0);
    EXPECT_EQ(page[12 * kW + 10], src[0]);
    // The last pixel (7, 5) of the 8 x 6 picture lands at (10 + 7, 12 + 5) = (17, 17).
    EXPECT_EQ(page[17 * kW + 17], src[5 * 8 + 7]);
}

TEST_F(GifTest, ClipRegionIsHonoured) {
    const std::vector<uint8_t> src(20 * 20, 9);
    ASSERT_TRUE(plat::WriteGifFile("sq.gif", src.data(), 20, 20, palette));
    // The arguments are left, right, top, bottom, all inclusive. Columns 5 to 9 and rows 5 to 9
    // leave 5 x 5 = 25 pixels of the 20 x 20 picture.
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
    // A missing file has its own code, 1 from the display call and -1 from the palette read,
    // distinct from the codes for a file that is not a GIF.
    EXPECT_EQ(plat::ShowGifFile("missing.gif", 3), 1);
    uint8_t pal[768];
    EXPECT_EQ(plat::ReadGifPalette("missing.gif", pal), -1);
    Write("text.gif", "this is no picture at all");
    EXPECT_EQ(plat::ShowGifFile("text.gif", 3), -3);
    EXPECT_EQ(plat::ReadGifPalette("text.gif", pal), -2);
    // Every truncation is refused or shown partly, never read out of bounds.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        // The lengths start at 0, so empty input is covered too. Either result is accepted here;
        // DamagedInputGivesItsCodeAndChangesNothing demands the error code for nearly every
        // length.
        const int r = plat::ShowGifMemory(bytes.data(), cut, 3);
        EXPECT_TRUE(r == -3 || r == 0) << cut;
    }
    // Losing 20 bytes removes image data and not just the trailer, so this must be an error.
    EXPECT_EQ(plat::ShowGifMemory(bytes.data(), bytes.size() - 20, 3), -3);
}

TEST_F(GifTest, InterlacedPicturesAreReadInRowOrder) {
    const int w = 5, h = 11;
    const std::vector<uint8_t> src = Pattern(w, h);
    std::vector<uint8_t> out;
    int error = 0;
    // The address of out becomes the stream's UserData, and the callback appends each block there.
    // Returning n tells giflib that all bytes were taken.
    GifFileType* gif = EGifOpen(&out, [](GifFileType* g, const GifByteType* b, int n) {
        auto* v = static_cast<std::vector<uint8_t>*>(g->UserData);
        v->insert(v->end(), b, b + n);
        return n;
    }, &error);
    ASSERT_NE(gif, nullptr);
    // The all-black table does not matter, because the picture is shown with flags 2, which leave
    // the palette alone.
    GifColorType colours[256] = {};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    ASSERT_EQ(EGifPutScreenDesc(gif, w, h, 8, 0, map), GIF_OK);
    ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, w, h, true, nullptr), GIF_OK);
    // GIF interlacing stores rows in four passes. For 11 rows the order is 0, 8, then 4, then 2,
    // 6, 10, then 1, 3, 5, 7, 9. giflib does not reorder rows when writing, so the caller has to
    // supply them in this order.
    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < h; y += kStep[pass])
            ASSERT_EQ(EGifPutLine(gif, const_cast<GifPixelType*>(src.data() + y * w), w), GIF_OK);
    EGifCloseFile(gif, &error);
    // giflib copies the map when it writes the screen descriptor, so the caller still owns this
    // one and frees it.
    GifFreeMapObject(map);
    plat::MoveTo(0, 0);
    ASSERT_EQ(plat::ShowGifMemory(out.data(), out.size(), 2), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(page[y * kW + x], src[y * w + x]) << x << "," << y;
}

TEST_F(GifTest, CatalogueEntriesShowAndReportTheirCodes) {
    const std::vector<uint8_t> src = Pattern(12, 9);
    // The catalogue holds encoded bytes, so the picture is encoded in memory and not written to a
    // file of its own.
    const std::vector<uint8_t> gif = plat::EncodeGif(src.data(), 12, 9, palette);
    std::vector<plat::CatalogSource> entries = {
        {"pic.gif", plat::kCatGif, 0, gif}, {"font.fgf", 0, 0, {1, 2, 3}}, {"broken.gif", plat::kCatGif, 0, {'G', 'I', 'F'}}};
    std::string error;
    ASSERT_TRUE(plat::WriteCatalog("test.ct1", entries, &error)) << error;
    const plat::CatalogHandle cat = plat::CatalogOpen("test.ct1");
    // A handle of 0 means the catalogue could not be opened.
    ASSERT_NE(cat, 0u);
    plat::MoveTo(3, 4);
    EXPECT_EQ(plat::ShowGifEntry(cat, "PIC.GIF", 3), 0);
    EXPECT_EQ(page[4 * kW + 3], src[0]);
    // An unknown name gives -2. An entry without the kCatGif flag and a flagged entry with only
    // three bytes of signature both give -3.
    EXPECT_EQ(plat::ShowGifEntry(cat, "none.gif", 3), -2);
    EXPECT_EQ(plat::ShowGifEntry(cat, "font.fgf", 3), -3);
    EXPECT_EQ(plat::ShowGifEntry(cat, "broken.gif", 3), -3);
    plat::CatalogClose(cat);
}

// Page round trips, display flags, clipping, the format written, damaged input, colour tables
// and catalogue codes, on a fixture that also restores the DAC, cursor and clip.

// Palette indices that differ from pixel to pixel and use all 256 colours.
uint8_t Pattern(int x, int y, int seed) { return static_cast<uint8_t>((x * 7 + y * 13 + seed * 31 + (x * y) / 5) & 0xFF); }

// Gives a full table of six-bit values. Tables for nearby seeds differ in each component, by 5
// modulo 64 for seeds one apart, so two of them cannot be mistaken for each other.
std::vector<uint8_t> Dac(int seed) {
    std::vector<uint8_t> dac(768);
    for (int i = 0; i < 768; ++i) dac[i] = static_cast<uint8_t>((i * 11 + seed * 5) % 64);
    return dac;
}

// Returns a vector so that tests can compare whole palettes with ==.
std::vector<uint8_t> CurrentDac() {
    std::vector<uint8_t> dac(768);
    plat::GetDac(dac.data());
    return dac;
}

// An image of w x h indices from Pattern.
std::vector<uint8_t> Picture(int w, int h, int seed) {
    std::vector<uint8_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[y * w + x] = Pattern(x, y, seed);
    return p;
}

// left and top are the place stored in the file, which the display call uses when flag 2 is not
// set.
std::vector<uint8_t> Encode(const std::vector<uint8_t>& pixels, int w, int h, const std::vector<uint8_t>& dac, int left = 0,
                            int top = 0) {
    std::vector<uint8_t> out = plat::EncodeGif(pixels.data(), w, h, dac.data(), left, top);
    // ASSERT_ macros need a function returning void, so a failed encoding is recorded here and the
    // empty vector is still returned.
    EXPECT_FALSE(out.empty());
    return out;
}

// Output callback for EGifOpen. giflib compares the returned count with the length it passed, so
// anything other than len would count as a failed write.
int WriteToVector(GifFileType* gif, const GifByteType* buf, int len) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), buf, buf + len);
    return len;
}

// A GIF89a made with giflib itself: optional global table of `global` colours, a graphic control
// extension declaring colour 0 transparent, one image with an optional local table of `local`
// colours, interlaced or not. Table colour i is (4i, 4i + 1, 4i + 2) in the global table and
// (252 - 4i, 4i, 128) in the local one.
std::vector<uint8_t> Foreign(const std::vector<uint8_t>& pixels, int w, int h, int left, int top, int global, int local,
                             bool interlaced) {
    // The index is taken modulo 64 so that 4 * i fits a byte; in a table of 256 colours, colour 64
    // therefore repeats colour 0. The factor 4 makes the values easy to predict after they are cut
    // to six bits.
    auto table = [](int n, bool is_local) {
        std::vector<GifColorType> c(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            c[i] = is_local ? GifColorType{static_cast<GifByteType>(252 - 4 * (i % 64)), static_cast<GifByteType>(4 * (i % 64)), 128}
                            : GifColorType{static_cast<GifByteType>(4 * (i % 64)), static_cast<GifByteType>(4 * (i % 64) + 1),
                                           static_cast<GifByteType>(4 * (i % 64) + 2)};
        return c;
    };
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
    EXPECT_NE(gif, nullptr);
    // The version has to be set before EGifPutScreenDesc, which writes the signature.
    EGifSetGifVersion(gif, true);
    std::vector<GifColorType> g = table(global, false), l = table(local, true);
    // A count of 0 means no table. Other counts must be powers of two, as GifMakeMapObject accepts
    // nothing else.
    ColorMapObject* gmap = global ? GifMakeMapObject(global, g.data()) : nullptr;
    ColorMapObject* lmap = local ? GifMakeMapObject(local, l.data()) : nullptr;
    // The logical screen reaches to the image's right and bottom edges, so the image lies inside
    // it at any left and top.
    EXPECT_NE(EGifPutScreenDesc(gif, left + w, top + h, 8, 0, gmap), GIF_ERROR);
    const GifByteType gce[4] = {0x01, 0, 0, 0};  // transparent colour 0
    // A graphic control extension applies to the image that follows it, so it has to be written
    // before the image descriptor.
    EXPECT_NE(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce), GIF_ERROR);
    EXPECT_NE(EGifPutImageDesc(gif, left, top, w, h, interlaced, lmap), GIF_ERROR);
    // EGifPutLine takes a non-const row, so each row is copied here and the caller's pixels stay
    // untouched.
    std::vector<GifPixelType> row(static_cast<size_t>(w));
    auto put = [&](int y) {
        std::memcpy(row.data(), pixels.data() + static_cast<size_t>(y) * w, static_cast<size_t>(w));
        EXPECT_NE(EGifPutLine(gif, row.data(), w), GIF_ERROR);
    };
    if (interlaced) {
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < h; y += step[pass]) put(y);
    } else {
        for (int y = 0; y < h; ++y) put(y);
    }
    EGifCloseFile(gif, &error);
    // giflib made its own copies of both maps, so these are still ours to free.
    if (gmap) GifFreeMapObject(gmap);
    if (lmap) GifFreeMapObject(lmap);
    return out;
}

// Unlike GifTest, it leaves the target on the screen; a test that wants page_ calls
// SetTarget(handle_) itself. The DAC found at the start is saved and restored, so palettes set by
// one test do not reach the next.
class GifPictureTest : public ScratchDirTest {
protected:
    static constexpr int kPageW = 40, kPageH = 30;

    void SetUp() override {
        ScratchDirTest::SetUp();
        plat::GetDac(saved_dac_);
        plat::ResetClip();
        plat::SetTarget(plat::kScreen);
        plat::MoveTo(0, 0);
        page_.assign(static_cast<size_t>(kPageW) * kPageH, 0);
        handle_ = plat::DefineBuffer(page_.data(), kPageW, kPageH);
        ASSERT_GT(handle_, 0);
    }
    void TearDown() override {
        plat::ResetClip();
        plat::SetTarget(plat::kScreen);
        plat::MoveTo(0, 0);
        // Released after the target has gone back to the screen, and before page_ itself is
        // destroyed.
        plat::ReleaseBuffer(handle_);
        plat::SetDac(saved_dac_);
        // Covers tests that leave a catalogue open, as the last one here does.
        plat::CatalogCloseAll();
        ScratchDirTest::TearDown();
    }
    int At(int x, int y) const { return page_[y * kPageW + x]; }
    void FillPage(uint8_t c) { std::fill(page_.begin(), page_.end(), c); }

    std::vector<uint8_t> page_;
    int handle_ = -1;

private:
    uint8_t saved_dac_[768];
};

// Without a buffer argument, WriteBufferGif saves the visible page; the inclusive corners (0, 0)
// and (639, 479) cover all 640 x 480 pixels.
TEST_F(GifPictureTest, VisiblePageRoundTripsThroughAFile) {
    uint8_t* screen = plat::BufferPixels(plat::kScreen);
    ASSERT_NE(screen, nullptr);
    std::vector<uint8_t> original(static_cast<size_t>(plat::kScreenWidth) * plat::kScreenHeight);
    for (int y = 0; y < plat::kScreenHeight; ++y)
        for (int x = 0; x < plat::kScreenWidth; ++x) original[y * plat::kScreenWidth + x] = Pattern(x, y, 1);
    std::memcpy(screen, original.data(), original.size());
    const std::vector<uint8_t> dac = Dac(1);
    plat::SetDac(dac.data());

    ASSERT_TRUE(plat::WriteBufferGif("card_err.gif", 0, 0, 639, 479));
    EXPECT_EQ(Listing("."), (std::vector<std::string>{"card_err.gif", "no_data"}));  // no temporary left

    // Pixels and DAC are both replaced by other values, so the comparisons fail unless the file
    // restores both.
    std::memset(screen, 0x55, original.size());
    const std::vector<uint8_t> other = Dac(2);
    plat::SetDac(other.data());
    plat::MoveTo(0, 0);
    ASSERT_EQ(plat::ShowGifFile("CARD_ERR.GIF", 3), 0);
    EXPECT_EQ(0, std::memcmp(screen, original.data(), original.size()));
    EXPECT_EQ(CurrentDac(), dac);

    // The palette as a palette file gives the same six-bit values.
    uint8_t pal[768];
    ASSERT_EQ(plat::ReadGifPalette("card_err.gif", pal), 0);
    EXPECT_EQ(std::vector<uint8_t>(pal, pal + 768), dac);
}

TEST_F(GifPictureTest, SavedScreenAreaComesBackAtTheCursorOrAtItsStoredPlace) {
    uint8_t* screen = plat::BufferPixels(plat::kScreen);
    for (int y = 0; y < plat::kScreenHeight; ++y)
        for (int x = 0; x < plat::kScreenWidth; ++x) screen[y * plat::kScreenWidth + x] = Pattern(x, y, 3);
    const std::vector<uint8_t> before(screen, screen + plat::kScreenWidth * plat::kScreenHeight);
    // The inclusive corners are (230, 190) and (409, 274), which gives the width of 180 and height
    // of 85 that the stored header must report.
    const int bx = 230, by = 190, w = 180, h = 85;
    ASSERT_TRUE(plat::WriteBufferGif("junk", bx, by, bx + w - 1, by + h - 1));

    plat::GifInfo info;
    std::vector<uint8_t> file;
    ASSERT_TRUE(plat::ReadWholeFile("junk", file));
    ASSERT_TRUE(plat::ReadGifInfo(file.data(), file.size(), &info));
    EXPECT_EQ(info.image_width, w);
    EXPECT_EQ(info.image_height, h);
    EXPECT_EQ(info.image_left, bx);
    EXPECT_EQ(info.image_top, by);
    EXPECT_TRUE(info.global_colour_table);
    EXPECT_EQ(info.colour_table_size, 256);

    // All four combinations of palette and placement must give the same picture, because the
    // cursor is put exactly where the file says the area came from.
    for (int flags : {2, 3, 0, 1}) {
        SCOPED_TRACE(flags);
        plat::SetColor(9);
        // FillRect takes left, right, top, bottom. The box reaches at least 5 pixels beyond the
        // area on each side, which leaves a border to prove that the picture does not spill over.
        plat::FillRect(bx - 5, bx + w + 5, by - 5, by + h + 5);  // the box drawn over the area
        plat::MoveTo(bx, by);
        ASSERT_EQ(plat::ShowGifFile("junk", flags), 0);
        for (int y = by; y < by + h; ++y)
            ASSERT_EQ(0, std::memcmp(screen + y * 640 + bx, before.data() + y * 640 + bx, w)) << "row " << y;
        EXPECT_EQ(screen[(by - 1) * 640 + bx], 9);  // the frame outside the area stays
        EXPECT_EQ(screen[by * 640 + bx + w], 9);
    }
}

TEST_F(GifPictureTest, DisplayFlagsChoosePaletteAndPlace) {
    const int w = 12, h = 7;
    const std::vector<uint8_t> pic = Picture(w, h, 5);
    const std::vector<uint8_t> file_dac = Dac(7), screen_dac = Dac(8);
    const std::vector<uint8_t> gif = Encode(pic, w, h, file_dac, 20, 15);  // stored at (20, 15)
    // Bit 1 loads the file's palette and bit 2 draws at the cursor (3, 4) instead of the stored
    // place (20, 15). Flags 7 must act like 3, so the extra bit has no effect here.
    struct Case {
        int flags;
        bool palette;
        int x, y;
    } cases[] = {{0, false, 20, 15}, {1, true, 20, 15}, {2, false, 3, 4}, {3, true, 3, 4}, {7, true, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        FillPage(0xEE);
        plat::SetDac(screen_dac.data());
        plat::SetTarget(handle_);
        plat::MoveTo(3, 4);
        ASSERT_EQ(plat::ShowGifMemory(gif.data(), gif.size(), c.flags), 0);
        EXPECT_EQ(CurrentDac(), c.palette ? file_dac : screen_dac);
        // Counts the expected positions that lie on the page. Reaching w * h proves that the whole
        // picture was compared and none of it fell outside.
        int drawn = 0;
        for (int y = 0; y < kPageH; ++y)
            for (int x = 0; x < kPageW; ++x) {
                const bool inside = x >= c.x && x < c.x + w && y >= c.y && y < c.y + h;
                if (inside) ASSERT_EQ(At(x, y), pic[(y - c.y) * w + (x - c.x)]) << x << "," << y;
                else ASSERT_EQ(At(x, y), 0xEE) << x << "," << y;
                drawn += inside;
            }
        EXPECT_EQ(drawn, w * h);
    }
}

TEST_F(GifPictureTest, ClipRegionLimitsThePictureAndColourZeroIsDrawn) {
    const int w = 30, h = 20;
    std::vector<uint8_t> pic(static_cast<size_t>(w) * h, 0);  // mostly colour 0
    // With the cursor at (2, 1), pixel (5, 5) lands at (7, 6), inside the clip region, so one
    // drawn pixel is not colour 0.
    pic[5 * w + 5] = 44;
    const std::vector<uint8_t> gif = Encode(pic, w, h, Dac(0));
    plat::SetTarget(handle_);
    FillPage(0xEE);
    plat::SetClip(6, 12, 2, 9);
    plat::MoveTo(2, 1);
    ASSERT_EQ(plat::ShowGifMemory(gif.data(), gif.size(), 2), 0);
    for (int y = 0; y < kPageH; ++y)
        for (int x = 0; x < kPageW; ++x) {
            const bool clip = x >= 6 && x <= 12 && y >= 2 && y <= 9;
            // Colour 0 has to replace the 0xEE background inside the clip, so a reader that
            // skipped it as transparent would fail here.
            const int want = !clip ? 0xEE : (x == 7 && y == 6 ? 44 : 0);
            ASSERT_EQ(At(x, y), want) << x << "," << y;
        }

    // Corners far outside the target (either side) draw only what overlaps, without stray writes.
    plat::ResetClip();
    for (auto [cx, cy] : {std::pair{-25, -15}, std::pair{35, 25}, std::pair{-100000, 3}, std::pair{3, 2000000000}}) {
        FillPage(0xEE);
        plat::MoveTo(cx, cy);
        ASSERT_EQ(plat::ShowGifMemory(gif.data(), gif.size(), 2), 0);
        int changed = 0;
        for (uint8_t p : page_) changed += p != 0xEE;
        // Overlap of the picture with the page, clamped at 0. For (-25, -15) it is min(40, 5) - 0
        // = 5 by min(30, 5) - 0 = 5, so 25 pixels. For (-100000, 3) the width would be negative
        // and becomes 0. The picture holds no 0xEE, so each drawn pixel counts as changed.
        const int ox = std::max(0, std::min(kPageW, cx + w) - std::max(0, cx));
        const int oy = std::max(0, std::min(kPageH, cy + h) - std::max(0, cy));
        EXPECT_EQ(changed, ox * oy) << cx << "," << cy;
    }
}

// Pictures shown again come from what was kept of the first showing: each must still come out as
// its own file says, whether it differs from another only in one pixel, is flat or noisy, or was
// shown before more pictures than can be kept at once.
TEST_F(GifPictureTest, PicturesShownAgainComeOutAsTheirFilesSay) {
    struct Shown {
        int w, h;
        std::vector<uint8_t> pixels, gif;
    };
    std::vector<Shown> pictures;
    for (int i = 0; i < 2; ++i) {  // flat bands, the second with one pixel changed
        Shown s{kPageW, kPageH, std::vector<uint8_t>(static_cast<size_t>(kPageW) * kPageH), {}};
        for (int y = 0; y < kPageH; ++y)
            for (int x = 0; x < kPageW; ++x) s.pixels[y * kPageW + x] = static_cast<uint8_t>(x < 17 ? 3 : 40 + y / 8);
        // This pixel was 40 + 12 / 8 = 41. As picture 1 is drawn at (-2, 0), it appears at (18,
        // 12), inside the clip, where a mix-up with picture 0 would be seen.
        if (i == 1) s.pixels[12 * kPageW + 20] = 9;
        pictures.push_back(std::move(s));
    }
    for (int seed = 0; seed < 12; ++seed)  // noisy ones, together more than is kept
        pictures.push_back({150, 150, Picture(150, 150, seed), {}});
    for (Shown& s : pictures) s.gif = Encode(s.pixels, s.w, s.h, Dac(1));

    plat::SetTarget(handle_);
    plat::SetClip(2, 33, 1, 26);
    // The first round shows each picture for the first time; the second shows them all again in
    // the same order.
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < pictures.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "round " << round << " picture " << i);
            const Shown& s = pictures[i];
            // The place depends on the picture and not on the round: picture 0 goes to (-3, -1),
            // picture 1 to (-2, 0), picture 5 to (-1, 0). Negative corners mean that drawing
            // starts inside the picture.
            const int cx = -3 + static_cast<int>(i % 3), cy = static_cast<int>(i % 2) - 1;
            FillPage(0xEE);
            plat::MoveTo(cx, cy);
            ASSERT_EQ(plat::ShowGifMemory(s.gif.data(), s.gif.size(), 2), 0);
            for (int y = 0; y < kPageH; ++y)
                for (int x = 0; x < kPageW; ++x) {
                    // No lower bound on the picture is needed, since cx and cy are below the
                    // clip's left and top edges and the differences stay positive.
                    const bool shows = x >= 2 && x <= 33 && y >= 1 && y <= 26 && x - cx < s.w && y - cy < s.h;
                    ASSERT_EQ(At(x, y), shows ? s.pixels[(y - cy) * s.w + (x - cx)] : 0xEE) << x << "," << y;
                }
        }
}

TEST_F(GifPictureTest, WrittenFileIsGif87aWithOneImageAndNoExtensions) {
    const int w = 33, h = 9;
    std::vector<uint8_t> gif = Encode(Picture(w, h, 2), w, h, Dac(3), 4, 6);
    // Signature and screen descriptor take 13 bytes, the table 768 and the image descriptor 10.
    // Checking this first keeps the fixed offsets below within the data.
    ASSERT_GE(gif.size(), 13u + 768u + 10u);
    EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF87a");
    // Sizes are stored low byte first; here they must come to 4 + 33 = 37 and 6 + 9 = 15.
    EXPECT_EQ(gif[6] | (gif[7] << 8), 4 + w);  // logical screen holds the image at its place
    EXPECT_EQ(gif[8] | (gif[9] << 8), 6 + h);
    EXPECT_EQ(gif[10] & 0x87, 0x87);  // global table of 256 colours
    const std::vector<uint8_t> dac = Dac(3);
    // The file holds eight-bit components, so the six-bit DAC values are compared in their
    // expanded form.
    for (int i = 0; i < 768; ++i) ASSERT_EQ(gif[13 + i], plat::ExpandDac(dac[i])) << i;

    // Walk the blocks: exactly one image descriptor, no extension, then the trailer at the end.
    size_t pos = 13 + 768;
    ASSERT_EQ(gif[pos], 0x2C);
    EXPECT_EQ(gif[pos + 9], 0);  // no local table, not interlaced
    pos += 10 + 1;               // descriptor and LZW code size
    while (pos < gif.size() && gif[pos] != 0) pos += gif[pos] + 1;
    // The walk skips sub-blocks by their length bytes and stops at the zero length that ends the
    // image data. The trailer must then be the next byte and the last of the file.
    ASSERT_LT(pos + 1, gif.size());
    EXPECT_EQ(pos + 2, gif.size());
    EXPECT_EQ(gif[pos + 1], 0x3B);
}

TEST_F(GifPictureTest, ForeignPicturesInterlacedWithLocalTablesAndExtensions) {
    // An odd height exercises every interlace pass; the local table wins for the palette; the
    // transparency extension does not make colour 0 transparent.
    const int w = 17, h = 13;
    std::vector<uint8_t> pic = Picture(w, h, 9);
    // Indices are limited to 0 to 15 because some cases have a table of just 16 colours.
    for (uint8_t& p : pic) p &= 15;
    // Makes sure that at least one pixel has colour 0, the index the extension declares
    // transparent.
    pic[0] = 0;
    struct Case {
        int global, local;
        bool interlaced;
    } cases[] = {{256, 0, true}, {16, 0, false}, {256, 16, true}, {0, 16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.global << "/" << c.local << "/" << c.interlaced);
        const std::vector<uint8_t> gif = Foreign(pic, w, h, 0, 0, c.global, c.local, c.interlaced);
        const std::vector<uint8_t> before = Dac(4);
        plat::SetDac(before.data());
        plat::SetTarget(handle_);
        FillPage(0xEE);
        plat::MoveTo(1, 2);
        ASSERT_EQ(plat::ShowGifMemory(gif.data(), gif.size(), 3), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(At(x + 1, y + 2), pic[y * w + x]) << x << "," << y;

        const std::vector<uint8_t> dac = CurrentDac();
        // The number of colours the display call loads: the local table's if there is one, else
        // the global one's. DAC entries from n upwards must keep their earlier values.
        const int n = c.local ? c.local : c.global;
        for (int i = 0; i < 256; ++i) {
            // These are the bytes from Foreign divided by 4. Colour 5 is (232, 20, 128) in the
            // local table and gives (58, 5, 32); in the global one it is (20, 21, 22) and gives
            // (5, 5, 5).
            const uint8_t want[3] = {static_cast<uint8_t>(c.local ? 63 - (i % 64) : i % 64),
                                     static_cast<uint8_t>(i % 64), static_cast<uint8_t>(c.local ? 32 : i % 64)};
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(dac[i * 3 + k], i < n ? want[k] : before[i * 3 + k]) << "colour " << i;
        }

        // The palette read takes the global table and fills the rest with 0; without a global
        // table it takes the image's.
        uint8_t pal[768];
        // Filled with a value other than 0, so that the zeros expected after the table must have
        // been written by the call.
        std::memset(pal, 0x77, sizeof pal);
        ASSERT_EQ(plat::ReadGifPaletteMemory(gif.data(), gif.size(), pal), 0);
        // The order of choice is the reverse of the display call's. With 256 global and 16 local
        // colours, showing loads the 16 local ones while this read returns the 256 global ones.
        const int pn = c.global ? c.global : c.local;
        for (int i = 0; i < 256; ++i) {
            const bool from_local = c.global == 0;
            const uint8_t want[3] = {static_cast<uint8_t>(from_local ? 63 - (i % 64) : i % 64),
                                     static_cast<uint8_t>(i % 64), static_cast<uint8_t>(from_local ? 32 : i % 64)};
            for (int k = 0; k < 3; ++k) ASSERT_EQ(pal[i * 3 + k], i < pn ? want[k] : 0) << "colour " << i;
        }
    }
}

TEST_F(GifPictureTest, DamagedInputGivesItsCodeAndChangesNothing) {
    const int w = 24, h = 16;
    const std::vector<uint8_t> good = Encode(Picture(w, h, 4), w, h, Dac(5));
    const std::vector<uint8_t> dac = Dac(6);
    plat::SetTarget(handle_);
    // Compares the whole page and DAC with what each round sets up first, so a failed call may
    // have drawn nothing and loaded no colours.
    auto unchanged = [&]() {
        for (uint8_t p : page_)
            if (p != 0xEE) return false;
        return CurrentDac() == dac;
    };

    // Every truncation short of the trailer (the last byte) is refused.
    for (size_t n = 0; n + 1 < good.size(); ++n) {
        FillPage(0xEE);
        plat::SetDac(dac.data());
        ASSERT_EQ(plat::ShowGifMemory(good.data(), n, 3), plat::kCatShort) << n;
        ASSERT_TRUE(unchanged()) << n;
    }

    // Not GIFs at all, a header too large to accept, a picture with no image.
    std::vector<uint8_t> huge = good;
    // The descriptor starts at 781 and its width is in bytes 5 and 6, low byte first, so two 0xFF
    // bytes make 65535.
    huge[13 + 768 + 5] = 0xFF;  // image width 65535+
    huge[13 + 768 + 6] = 0xFF;
    std::vector<uint8_t> no_image(good.begin(), good.begin() + 13 + 768);
    no_image.push_back(0x3B);
    std::vector<uint8_t> wrong_version = good;
    // Turns the signature into GIF88a, which is no GIF version.
    wrong_version[4] = '8';
    const std::string text = "This is not a picture at all.";
    for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>(text.begin(), text.end()), huge, no_image, wrong_version}) {
        FillPage(0xEE);
        plat::SetDac(dac.data());
        EXPECT_EQ(plat::ShowGifMemory(bad.data(), bad.size(), 3), plat::kCatShort);
        EXPECT_TRUE(unchanged());
    }
    EXPECT_EQ(plat::ShowGifMemory(nullptr, 0, 3), plat::kCatShort);

    // Random damage never crashes: each result is a success or the bad-picture code.
    std::mt19937 rng(12345);
    for (int trial = 0; trial < 600; ++trial) {
        std::vector<uint8_t> bad = good;
        // Each trial overwrites one to six bytes, and every third one is also cut to a random
        // length, which may be 0.
        const int hits = 1 + static_cast<int>(rng() % 6);
        for (int k = 0; k < hits; ++k) bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
        if (trial % 3 == 0) bad.resize(rng() % bad.size());
        // Gives x from -10 to 39 and y from -10 to 29, so damaged pictures are also clipped at the
        // page's edges.
        plat::MoveTo(static_cast<int>(rng() % 50) - 10, static_cast<int>(rng() % 40) - 10);
        const int r = plat::ShowGifMemory(bad.data(), bad.size(), 3);
        ASSERT_TRUE(r == 0 || r == plat::kCatShort) << trial;
        uint8_t pal[768];
        const int p = plat::ReadGifPaletteMemory(bad.data(), bad.size(), pal);
        ASSERT_TRUE(p == 0 || p == -2) << trial;
    }

    // Files: a missing one and a text file.
    WriteBytes("notgif.gif", std::vector<uint8_t>(text.begin(), text.end()));
    uint8_t pal[768];
    EXPECT_EQ(plat::ShowGifFile("missing.gif", 3), 1);
    EXPECT_EQ(plat::ShowGifFile("notgif.gif", 3), plat::kCatShort);
    EXPECT_EQ(plat::ReadGifPalette("missing.pal", pal), -1);
    EXPECT_EQ(plat::ReadGifPalette("notgif.gif", pal), -2);
}

TEST_F(GifPictureTest, PaletteFileReadsAsSixBitValues) {
    std::vector<uint8_t> dac = Dac(9);
    // The first and last components get values of their own, so an offset or a short copy would
    // show at either end.
    dac[0] = 63;
    dac[767] = 1;
    std::vector<uint8_t> one(1, 0);
    // A single pixel is enough, since this file is read for its colour table.
    ASSERT_TRUE(plat::WriteGifFile("pal.pal", one.data(), 1, 1, dac.data()));
    uint8_t pal[768];
    ASSERT_EQ(plat::ReadGifPalette("PAL.PAL", pal), 0);
    EXPECT_EQ(std::vector<uint8_t>(pal, pal + 768), dac);

    // Header-only GIF data from some other program: eight-bit values are cut to six bits.
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0x80, 0x03, 0x04, 0x7F, 0xFE};
    // The flag byte 0x80 declares a global table of 2^(0 + 1) = 2 colours, which are the last six
    // bytes. The read succeeds although no image follows.
    ASSERT_EQ(plat::ReadGifPaletteMemory(gif.data(), gif.size(), pal), 0);
    // Each byte is divided by 4: 0xFF gives 63, 0x80 gives 32, 0x03 gives 0, 0x04 gives 1, 0x7F
    // gives 31 and 0xFE gives 63. Entries past the two colours are 0, as pal[6] shows.
    EXPECT_EQ(pal[0], 63);
    EXPECT_EQ(pal[1], 32);
    EXPECT_EQ(pal[2], 0);
    EXPECT_EQ(pal[3], 1);
    EXPECT_EQ(pal[4], 31);
    EXPECT_EQ(pal[5], 63);
    EXPECT_EQ(pal[6], 0);
    gif.pop_back();  // the table is cut short
    EXPECT_EQ(plat::ReadGifPaletteMemory(gif.data(), gif.size(), pal), -2);
}

TEST_F(GifPictureTest, RectangleWritesFromOtherBuffersAndRefusals) {
    for (int y = 0; y < kPageH; ++y)
        for (int x = 0; x < kPageW; ++x) page_[y * kPageW + x] = Pattern(x, y, 6);
    // A rectangle reaching past the buffer's right and bottom edges: the rest is colour 0.
    ASSERT_TRUE(plat::WriteBufferGif("part.gif", kPageW - 4, kPageH - 3, kPageW + 1, kPageH, handle_));
    // Larger than the 6 x 4 picture, so the pixels just below and to the right of it can show that
    // its size is right.
    std::vector<uint8_t> mem(10 * 10, 0xEE);
    const int other = plat::DefineBuffer(mem.data(), 10, 10);
    ASSERT_GT(other, 0);
    plat::SetTarget(other);
    plat::MoveTo(0, 0);
    ASSERT_EQ(plat::ShowGifFile("part.gif", 2), 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            // Maps a picture pixel back to page_. Columns 36 to 39 and rows 27 to 29 exist;
            // columns 40 and 41 and row 30 lie outside the buffer and must read as 0.
            const int sx = kPageW - 4 + x, sy = kPageH - 3 + y;
            const int want = sx < kPageW && sy < kPageH ? Pattern(sx, sy, 6) : 0;
            ASSERT_EQ(mem[y * 10 + x], want) << x << "," << y;
        }
    EXPECT_EQ(mem[4 * 10 + 0], 0xEE);
    EXPECT_EQ(mem[0 * 10 + 6], 0xEE);
    plat::SetTarget(plat::kScreen);
    plat::ReleaseBuffer(other);

    // Reversed corners are swapped; a side beyond the limit, a missing buffer or a failing write
    // is refused and leaves nothing behind.
    ASSERT_TRUE(plat::WriteBufferGif("swapped.gif", kPageW + 1, kPageH, kPageW - 4, kPageH - 3, handle_));
    // The files must match byte for byte, so the stored position has to be taken from the sorted
    // corners as well.
    EXPECT_EQ(Read("swapped.gif"), Read("part.gif"));
    // Corners are inclusive, so 0 to kGifMaxSide is one pixel wider than the limit.
    EXPECT_FALSE(plat::WriteBufferGif("a.gif", 0, 0, plat::kGifMaxSide, 0, handle_));
    // The height would be 4000000001, more than a 32-bit int can hold, so this also covers the
    // computing of the size.
    EXPECT_FALSE(plat::WriteBufferGif("b.gif", 0, -2000000000, 0, 2000000000, handle_));
    EXPECT_FALSE(plat::WriteBufferGif("c.gif", 0, 0, 9, 9, plat::kMaxBuffers - 1));  // no such buffer
    EXPECT_FALSE(plat::WriteBufferGif("nodir\\junk", 0, 0, 9, 9));                 // the write fails
    // The two successful pictures are the only GIF files left, so refused and failed writes leave
    // neither a partial nor a temporary file.
    EXPECT_EQ(Listing("."), (std::vector<std::string>{"no_data", "part.gif", "swapped.gif"}));
}

TEST_F(GifPictureTest, CatalogueEntriesShowWithTheCatalogueCodes) {
    const int w = 16, h = 11;
    const std::vector<uint8_t> pic = Picture(w, h, 8);
    const std::vector<uint8_t> dac = Dac(10);
    std::vector<uint8_t> gif = Encode(pic, w, h, dac);
    std::vector<plat::CatalogSource> sources(4);
    sources[0] = {"map&pal.gif", plat::kCatGif, 0, gif};
    sources[1] = {"BROKEN.GIF", plat::kCatGif, 0, std::vector<uint8_t>(gif.begin(), gif.begin() + gif.size() / 2)};
    sources[2] = {"HELP.HLP", 0, 0, gif};  // GIF bytes but not a GIF entry
    // Placed last so that cutting the end of the catalogue damages this entry while the others
    // stay readable.
    sources[3] = {"LAST.GIF", plat::kCatGif, 0, gif};
    std::vector<uint8_t> image;
    ASSERT_TRUE(plat::BuildCatalog(sources, image));
    image.resize(image.size() - 3);  // LAST.GIF now runs past the end of the file
    WriteBytes("qvrn.ct2", image);
    const plat::CatalogHandle cat = plat::CatalogOpen("qvrn.ct2");
    // Opening succeeds although the last entry runs past the end of the file; the lack of data is
    // reported when that entry is read.
    ASSERT_NE(cat, 0u);

    plat::SetTarget(handle_);
    FillPage(0xEE);
    const std::vector<uint8_t> before = Dac(11);
    plat::SetDac(before.data());
    plat::MoveTo(5, 6);
    ASSERT_EQ(plat::ShowGifEntry(cat, "MAP&PAL.GIF", 3), plat::kCatOk);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(At(x + 5, y + 6), pic[y * w + x]);
    EXPECT_EQ(CurrentDac(), dac);

    // The DAC differs from the picture's palette again and the page is refilled, so the checks
    // after the failing calls show that none of them drew or loaded colours.
    plat::SetDac(before.data());
    FillPage(0xEE);
    EXPECT_EQ(plat::ShowGifEntry(cat, "broken.gif", 3), plat::kCatShort);
    EXPECT_EQ(plat::ShowGifEntry(cat, "help.hlp", 3), plat::kCatShort);
    EXPECT_EQ(plat::ShowGifEntry(cat, "nothere.gif", 3), plat::kCatNoEntry);
    EXPECT_EQ(plat::ShowGifEntry(cat, "", 3), plat::kCatNoEntry);  // the empty background name
    // Data missing from the catalogue file itself gives a read error, unlike BROKEN.GIF, which is
    // read in full but holds half a picture.
    EXPECT_EQ(plat::ShowGifEntry(cat, "last.gif", 3), plat::kCatReadError);
    for (uint8_t p : page_) ASSERT_EQ(p, 0xEE);
    EXPECT_EQ(CurrentDac(), before);

    plat::GifInfo info;
    ASSERT_EQ(plat::ReadGifInfoEntry(cat, "map&pal.gif", &info), plat::kCatOk);
    EXPECT_TRUE(info.image_found);
    EXPECT_EQ(info.image_width, w);
    EXPECT_EQ(info.image_height, h);
    EXPECT_TRUE(info.global_colour_table);
    // The entry holds a valid GIF but lacks the kCatGif flag, so it is refused here just as by the
    // display call.
    EXPECT_EQ(plat::ReadGifInfoEntry(cat, "help.hlp", &info), plat::kCatShort);
    EXPECT_EQ(plat::ReadGifInfoEntry(cat, "nothere.gif", &info), plat::kCatNoEntry);
}

}  // namespace
