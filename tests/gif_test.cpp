// GIF pictures: page round trips, display flags, clipping, the file format written, damaged
// input, colour tables and catalogue entries.
#include "platform/gif.h"

#include <gif_lib.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/catalog_write.h"
#include "platform/files.h"
#include "platform/video.h"
#include "tests/scratch_dir.h"

namespace {

// Palette indices that differ from pixel to pixel and use all 256 colours.
uint8_t Pattern(int x, int y, int seed) { return static_cast<uint8_t>((x * 7 + y * 13 + seed * 31 + (x * y) / 5) & 0xFF); }

std::vector<uint8_t> Dac(int seed) {
    std::vector<uint8_t> dac(768);
    for (int i = 0; i < 768; ++i) dac[i] = static_cast<uint8_t>((i * 11 + seed * 5) % 64);
    return dac;
}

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

std::vector<uint8_t> Encode(const std::vector<uint8_t>& pixels, int w, int h, const std::vector<uint8_t>& dac, int left = 0,
                            int top = 0) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(plat::EncodeGif(pixels.data(), w, h, dac.data(), out, left, top));
    return out;
}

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
    EGifSetGifVersion(gif, true);
    std::vector<GifColorType> g = table(global, false), l = table(local, true);
    ColorMapObject* gmap = global ? GifMakeMapObject(global, g.data()) : nullptr;
    ColorMapObject* lmap = local ? GifMakeMapObject(local, l.data()) : nullptr;
    EXPECT_NE(EGifPutScreenDesc(gif, left + w, top + h, 8, 0, gmap), GIF_ERROR);
    const GifByteType gce[4] = {0x01, 0, 0, 0};  // transparent colour 0
    EXPECT_NE(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce), GIF_ERROR);
    EXPECT_NE(EGifPutImageDesc(gif, left, top, w, h, interlaced, lmap), GIF_ERROR);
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
    if (gmap) GifFreeMapObject(gmap);
    if (lmap) GifFreeMapObject(lmap);
    return out;
}

class GifTest : public ScratchDirTest {
protected:
    static constexpr int kW = 40, kH = 30;

    void SetUp() override {
        ScratchDirTest::SetUp();
        plat::GetDac(saved_dac_);
        plat::ResetClip();
        plat::SetTarget(plat::kScreen);
        plat::MoveTo(0, 0);
        page_.assign(static_cast<size_t>(kW) * kH, 0);
        handle_ = plat::DefineBuffer(page_.data(), kW, kH);
        ASSERT_GT(handle_, 0);
    }
    void TearDown() override {
        plat::ResetClip();
        plat::SetTarget(plat::kScreen);
        plat::MoveTo(0, 0);
        plat::ReleaseBuffer(handle_);
        plat::SetDac(saved_dac_);
        plat::CatalogCloseAll();
        ScratchDirTest::TearDown();
    }
    int At(int x, int y) const { return page_[y * kW + x]; }
    void FillPage(uint8_t c) { std::fill(page_.begin(), page_.end(), c); }

    std::vector<uint8_t> page_;
    int handle_ = -1;

private:
    uint8_t saved_dac_[768];
};

TEST_F(GifTest, VisiblePageRoundTripsThroughAFile) {
    uint8_t* screen = plat::BufferPixels(plat::kScreen);
    ASSERT_NE(screen, nullptr);
    std::vector<uint8_t> original(static_cast<size_t>(plat::kScreenWidth) * plat::kScreenHeight);
    for (int y = 0; y < plat::kScreenHeight; ++y)
        for (int x = 0; x < plat::kScreenWidth; ++x) original[y * plat::kScreenWidth + x] = Pattern(x, y, 1);
    std::memcpy(screen, original.data(), original.size());
    const std::vector<uint8_t> dac = Dac(1);
    plat::SetDac(dac.data());

    ASSERT_TRUE(plat::WriteGifRect("card_err.gif", 0, 639, 0, 479));
    EXPECT_EQ(Listing("."), (std::vector<std::string>{"card_err.gif", "no_data"}));  // no temporary left

    std::memset(screen, 0x55, original.size());
    const std::vector<uint8_t> other = Dac(2);
    plat::SetDac(other.data());
    plat::MoveTo(0, 0);
    ASSERT_EQ(plat::ShowGifFile("CARD_ERR.GIF", 3), plat::kGifOk);
    EXPECT_EQ(0, std::memcmp(screen, original.data(), original.size()));
    EXPECT_EQ(CurrentDac(), dac);

    // The palette as a palette file gives the same six-bit values.
    uint8_t pal[768];
    ASSERT_EQ(plat::ReadGifPalette("card_err.gif", pal), 0);
    EXPECT_EQ(std::vector<uint8_t>(pal, pal + 768), dac);
}

TEST_F(GifTest, SavedScreenAreaComesBackAtTheCursorOrAtItsStoredPlace) {
    uint8_t* screen = plat::BufferPixels(plat::kScreen);
    for (int y = 0; y < plat::kScreenHeight; ++y)
        for (int x = 0; x < plat::kScreenWidth; ++x) screen[y * plat::kScreenWidth + x] = Pattern(x, y, 3);
    const std::vector<uint8_t> before(screen, screen + plat::kScreenWidth * plat::kScreenHeight);
    const int bx = 230, by = 190, w = 180, h = 85;
    ASSERT_TRUE(plat::WriteGifRect("junk", bx, bx + w - 1, by, by + h - 1));

    plat::GifInfo info;
    std::vector<uint8_t> file;
    ASSERT_TRUE(plat::ReadWholeFile("junk", file));
    ASSERT_TRUE(plat::ReadGifInfo(file.data(), file.size(), &info));
    EXPECT_EQ(info.width, w);
    EXPECT_EQ(info.height, h);
    EXPECT_EQ(info.left, bx);
    EXPECT_EQ(info.top, by);
    EXPECT_TRUE(info.global_table);
    EXPECT_EQ(info.global_colours, 256);

    for (int flags : {2, 3, 0, 1}) {
        SCOPED_TRACE(flags);
        plat::SetColor(9);
        plat::FillRect(bx - 5, bx + w + 5, by - 5, by + h + 5);  // the box drawn over the area
        plat::MoveTo(bx, by);
        ASSERT_EQ(plat::ShowGifFile("junk", flags), plat::kGifOk);
        for (int y = by; y < by + h; ++y)
            ASSERT_EQ(0, std::memcmp(screen + y * 640 + bx, before.data() + y * 640 + bx, w)) << "row " << y;
        EXPECT_EQ(screen[(by - 1) * 640 + bx], 9);  // the frame outside the area stays
        EXPECT_EQ(screen[by * 640 + bx + w], 9);
    }
}

TEST_F(GifTest, DisplayFlagsChoosePaletteAndPlace) {
    const int w = 12, h = 7;
    const std::vector<uint8_t> pic = Picture(w, h, 5);
    const std::vector<uint8_t> file_dac = Dac(7), screen_dac = Dac(8);
    const std::vector<uint8_t> gif = Encode(pic, w, h, file_dac, 20, 15);  // stored at (20, 15)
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
        ASSERT_EQ(plat::ShowGif(gif.data(), gif.size(), c.flags), plat::kGifOk);
        EXPECT_EQ(CurrentDac(), c.palette ? file_dac : screen_dac);
        int drawn = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool inside = x >= c.x && x < c.x + w && y >= c.y && y < c.y + h;
                if (inside) ASSERT_EQ(At(x, y), pic[(y - c.y) * w + (x - c.x)]) << x << "," << y;
                else ASSERT_EQ(At(x, y), 0xEE) << x << "," << y;
                drawn += inside;
            }
        EXPECT_EQ(drawn, w * h);
    }
}

TEST_F(GifTest, ClipRegionLimitsThePictureAndColourZeroIsDrawn) {
    const int w = 30, h = 20;
    std::vector<uint8_t> pic(static_cast<size_t>(w) * h, 0);  // mostly colour 0
    pic[5 * w + 5] = 44;
    const std::vector<uint8_t> gif = Encode(pic, w, h, Dac(0));
    plat::SetTarget(handle_);
    FillPage(0xEE);
    plat::SetClip(6, 12, 2, 9);
    plat::MoveTo(2, 1);
    ASSERT_EQ(plat::ShowGif(gif.data(), gif.size(), 2), plat::kGifOk);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool clip = x >= 6 && x <= 12 && y >= 2 && y <= 9;
            const int want = !clip ? 0xEE : (x == 7 && y == 6 ? 44 : 0);
            ASSERT_EQ(At(x, y), want) << x << "," << y;
        }

    // Corners far outside the target (either side) draw only what overlaps, without stray writes.
    plat::ResetClip();
    for (auto [cx, cy] : {std::pair{-25, -15}, std::pair{35, 25}, std::pair{-100000, 3}, std::pair{3, 2000000000}}) {
        FillPage(0xEE);
        plat::MoveTo(cx, cy);
        ASSERT_EQ(plat::ShowGif(gif.data(), gif.size(), 2), plat::kGifOk);
        int changed = 0;
        for (uint8_t p : page_) changed += p != 0xEE;
        const int ox = std::max(0, std::min(kW, cx + w) - std::max(0, cx));
        const int oy = std::max(0, std::min(kH, cy + h) - std::max(0, cy));
        EXPECT_EQ(changed, ox * oy) << cx << "," << cy;
    }
}

TEST_F(GifTest, WrittenFileIsGif87aWithOneImageAndNoExtensions) {
    const int w = 33, h = 9;
    std::vector<uint8_t> gif = Encode(Picture(w, h, 2), w, h, Dac(3), 4, 6);
    ASSERT_GE(gif.size(), 13u + 768u + 10u);
    EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF87a");
    EXPECT_EQ(gif[6] | (gif[7] << 8), 4 + w);  // logical screen holds the image at its place
    EXPECT_EQ(gif[8] | (gif[9] << 8), 6 + h);
    EXPECT_EQ(gif[10] & 0x87, 0x87);  // global table of 256 colours
    const std::vector<uint8_t> dac = Dac(3);
    for (int i = 0; i < 768; ++i) ASSERT_EQ(gif[13 + i], plat::ExpandDac(dac[i])) << i;

    // Walk the blocks: exactly one image descriptor, no extension, then the trailer at the end.
    size_t pos = 13 + 768;
    ASSERT_EQ(gif[pos], 0x2C);
    EXPECT_EQ(gif[pos + 9], 0);  // no local table, not interlaced
    pos += 10 + 1;               // descriptor and LZW code size
    while (pos < gif.size() && gif[pos] != 0) pos += gif[pos] + 1;
    ASSERT_LT(pos + 1, gif.size());
    EXPECT_EQ(pos + 2, gif.size());
    EXPECT_EQ(gif[pos + 1], 0x3B);
}

TEST_F(GifTest, ForeignPicturesInterlacedWithLocalTablesAndExtensions) {
    // An odd height exercises every interlace pass; the local table wins for the palette; the
    // transparency extension does not make colour 0 transparent.
    const int w = 17, h = 13;
    std::vector<uint8_t> pic = Picture(w, h, 9);
    for (uint8_t& p : pic) p &= 15;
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
        ASSERT_EQ(plat::ShowGif(gif.data(), gif.size(), 3), plat::kGifOk);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(At(x + 1, y + 2), pic[y * w + x]) << x << "," << y;

        const std::vector<uint8_t> dac = CurrentDac();
        const int n = c.local ? c.local : c.global;
        for (int i = 0; i < 256; ++i) {
            const uint8_t want[3] = {static_cast<uint8_t>(c.local ? 63 - (i % 64) : i % 64),
                                     static_cast<uint8_t>(i % 64), static_cast<uint8_t>(c.local ? 32 : i % 64)};
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(dac[i * 3 + k], i < n ? want[k] : before[i * 3 + k]) << "colour " << i;
        }

        // The palette read takes the global table and fills the rest with 0; without a global
        // table it takes the image's.
        uint8_t pal[768];
        std::memset(pal, 0x77, sizeof pal);
        ASSERT_EQ(plat::ReadGifPalette(gif.data(), gif.size(), pal), 0);
        const int pn = c.global ? c.global : c.local;
        for (int i = 0; i < 256; ++i) {
            const bool from_local = c.global == 0;
            const uint8_t want[3] = {static_cast<uint8_t>(from_local ? 63 - (i % 64) : i % 64),
                                     static_cast<uint8_t>(i % 64), static_cast<uint8_t>(from_local ? 32 : i % 64)};
            for (int k = 0; k < 3; ++k) ASSERT_EQ(pal[i * 3 + k], i < pn ? want[k] : 0) << "colour " << i;
        }
    }
}

TEST_F(GifTest, DamagedInputGivesItsCodeAndChangesNothing) {
    const int w = 24, h = 16;
    const std::vector<uint8_t> good = Encode(Picture(w, h, 4), w, h, Dac(5));
    const std::vector<uint8_t> dac = Dac(6);
    plat::SetTarget(handle_);
    auto unchanged = [&]() {
        for (uint8_t p : page_)
            if (p != 0xEE) return false;
        return CurrentDac() == dac;
    };

    // Every truncation short of the trailer (the last byte) is refused.
    for (size_t n = 0; n + 1 < good.size(); ++n) {
        FillPage(0xEE);
        plat::SetDac(dac.data());
        ASSERT_EQ(plat::ShowGif(good.data(), n, 3), plat::kGifBadPicture) << n;
        ASSERT_TRUE(unchanged()) << n;
    }

    // Not GIFs at all, a header too large to accept, a picture with no image.
    std::vector<uint8_t> huge = good;
    huge[13 + 768 + 5] = 0xFF;  // image width 65535+
    huge[13 + 768 + 6] = 0xFF;
    std::vector<uint8_t> no_image(good.begin(), good.begin() + 13 + 768);
    no_image.push_back(0x3B);
    std::vector<uint8_t> wrong_version = good;
    wrong_version[4] = '8';
    const std::string text = "This is not a picture at all.";
    for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>(text.begin(), text.end()), huge, no_image, wrong_version}) {
        FillPage(0xEE);
        plat::SetDac(dac.data());
        EXPECT_EQ(plat::ShowGif(bad.data(), bad.size(), 3), plat::kGifBadPicture);
        EXPECT_TRUE(unchanged());
    }
    EXPECT_EQ(plat::ShowGif(nullptr, 0, 3), plat::kGifBadPicture);

    // Random damage never crashes: each result is a success or the bad-picture code.
    std::mt19937 rng(12345);
    for (int trial = 0; trial < 600; ++trial) {
        std::vector<uint8_t> bad = good;
        const int hits = 1 + static_cast<int>(rng() % 6);
        for (int k = 0; k < hits; ++k) bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
        if (trial % 3 == 0) bad.resize(rng() % bad.size());
        plat::MoveTo(static_cast<int>(rng() % 50) - 10, static_cast<int>(rng() % 40) - 10);
        const int r = plat::ShowGif(bad.data(), bad.size(), 3);
        ASSERT_TRUE(r == plat::kGifOk || r == plat::kGifBadPicture) << trial;
        uint8_t pal[768];
        const int p = plat::ReadGifPalette(bad.data(), bad.size(), pal);
        ASSERT_TRUE(p == 0 || p == plat::kGifPaletteNotGif) << trial;
    }

    // Files: a missing one and a text file.
    WriteBytes("notgif.gif", std::vector<uint8_t>(text.begin(), text.end()));
    uint8_t pal[768];
    EXPECT_EQ(plat::ShowGifFile("missing.gif", 3), plat::kGifNoFile);
    EXPECT_EQ(plat::ShowGifFile("notgif.gif", 3), plat::kGifBadPicture);
    EXPECT_EQ(plat::ReadGifPalette("missing.pal", pal), plat::kGifPaletteMissing);
    EXPECT_EQ(plat::ReadGifPalette("notgif.gif", pal), plat::kGifPaletteNotGif);
}

TEST_F(GifTest, PaletteFileReadsAsSixBitValues) {
    std::vector<uint8_t> dac = Dac(9);
    dac[0] = 63;
    dac[767] = 1;
    std::vector<uint8_t> one(1, 0);
    ASSERT_TRUE(plat::WriteGifFile("pal.pal", one.data(), 1, 1, dac.data()));
    uint8_t pal[768];
    ASSERT_EQ(plat::ReadGifPalette("PAL.PAL", pal), 0);
    EXPECT_EQ(std::vector<uint8_t>(pal, pal + 768), dac);

    // Header-only GIF data from some other program: eight-bit values are cut to six bits.
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0x80, 0x03, 0x04, 0x7F, 0xFE};
    ASSERT_EQ(plat::ReadGifPalette(gif.data(), gif.size(), pal), 0);
    EXPECT_EQ(pal[0], 63);
    EXPECT_EQ(pal[1], 32);
    EXPECT_EQ(pal[2], 0);
    EXPECT_EQ(pal[3], 1);
    EXPECT_EQ(pal[4], 31);
    EXPECT_EQ(pal[5], 63);
    EXPECT_EQ(pal[6], 0);
    gif.pop_back();  // the table is cut short
    EXPECT_EQ(plat::ReadGifPalette(gif.data(), gif.size(), pal), plat::kGifPaletteNotGif);
}

TEST_F(GifTest, RectangleWritesFromOtherBuffersAndRefusals) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) page_[y * kW + x] = Pattern(x, y, 6);
    // A rectangle reaching past the buffer's right and bottom edges: the rest is colour 0.
    ASSERT_TRUE(plat::WriteGifRect("part.gif", kW - 4, kW + 1, kH - 3, kH, handle_));
    std::vector<uint8_t> mem(10 * 10, 0xEE);
    const int other = plat::DefineBuffer(mem.data(), 10, 10);
    ASSERT_GT(other, 0);
    plat::SetTarget(other);
    plat::MoveTo(0, 0);
    ASSERT_EQ(plat::ShowGifFile("part.gif", 2), plat::kGifOk);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const int sx = kW - 4 + x, sy = kH - 3 + y;
            const int want = sx < kW && sy < kH ? Pattern(sx, sy, 6) : 0;
            ASSERT_EQ(mem[y * 10 + x], want) << x << "," << y;
        }
    EXPECT_EQ(mem[4 * 10 + 0], 0xEE);
    EXPECT_EQ(mem[0 * 10 + 6], 0xEE);
    plat::SetTarget(plat::kScreen);
    plat::ReleaseBuffer(other);

    EXPECT_FALSE(plat::WriteGifRect("a.gif", 5, 4, 0, 0, handle_));  // empty
    EXPECT_FALSE(plat::WriteGifRect("b.gif", 0, 0, 3, 2, handle_));
    EXPECT_FALSE(plat::WriteGifRect("c.gif", 0, 9, 0, 9, plat::kMaxBuffers - 1));  // no such buffer
    EXPECT_FALSE(plat::WriteGifRect("nodir\\junk", 0, 9, 0, 9));                  // the write fails
    EXPECT_FALSE(Exists("a.gif") || Exists("b.gif") || Exists("c.gif"));
    EXPECT_EQ(Listing("."), (std::vector<std::string>{"no_data", "part.gif"}));
}

TEST_F(GifTest, CatalogueEntriesShowWithTheCatalogueCodes) {
    const int w = 16, h = 11;
    const std::vector<uint8_t> pic = Picture(w, h, 8);
    const std::vector<uint8_t> dac = Dac(10);
    std::vector<uint8_t> gif = Encode(pic, w, h, dac);
    std::vector<plat::CatalogSource> sources(4);
    sources[0] = {"map&pal.gif", plat::kCatGif, 0, gif};
    sources[1] = {"BROKEN.GIF", plat::kCatGif, 0, std::vector<uint8_t>(gif.begin(), gif.begin() + gif.size() / 2)};
    sources[2] = {"HELP.HLP", 0, 0, gif};  // GIF bytes but not a GIF entry
    sources[3] = {"LAST.GIF", plat::kCatGif, 0, gif};
    std::vector<uint8_t> image;
    ASSERT_TRUE(plat::BuildCatalog(sources, image));
    image.resize(image.size() - 3);  // LAST.GIF now runs past the end of the file
    WriteBytes("qvrn.ct2", image);
    const plat::CatalogHandle cat = plat::CatalogOpen("qvrn.ct2");
    ASSERT_NE(cat, 0u);

    plat::SetTarget(handle_);
    FillPage(0xEE);
    const std::vector<uint8_t> before = Dac(11);
    plat::SetDac(before.data());
    plat::MoveTo(5, 6);
    ASSERT_EQ(plat::CatalogShowGif(cat, "MAP&PAL.GIF", 3), plat::kCatOk);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(At(x + 5, y + 6), pic[y * w + x]);
    EXPECT_EQ(CurrentDac(), dac);

    plat::SetDac(before.data());
    FillPage(0xEE);
    EXPECT_EQ(plat::CatalogShowGif(cat, "broken.gif", 3), plat::kGifBadPicture);
    EXPECT_EQ(plat::CatalogShowGif(cat, "help.hlp", 3), plat::kGifBadPicture);
    EXPECT_EQ(plat::CatalogShowGif(cat, "nothere.gif", 3), plat::kCatNoEntry);
    EXPECT_EQ(plat::CatalogShowGif(cat, "", 3), plat::kCatNoEntry);  // the empty background name
    EXPECT_EQ(plat::CatalogShowGif(cat, "last.gif", 3), plat::kCatReadError);
    for (uint8_t p : page_) ASSERT_EQ(p, 0xEE);
    EXPECT_EQ(CurrentDac(), before);

    plat::GifInfo info;
    ASSERT_EQ(plat::CatalogGifInfo(cat, "map&pal.gif", &info), plat::kCatOk);
    EXPECT_TRUE(info.image_found);
    EXPECT_EQ(info.width, w);
    EXPECT_EQ(info.height, h);
    EXPECT_TRUE(info.global_table);
    EXPECT_EQ(plat::CatalogGifInfo(cat, "help.hlp", &info), plat::kCatShort);
    EXPECT_EQ(plat::CatalogGifInfo(cat, "nothere.gif", &info), plat::kCatNoEntry);
}

}  // namespace
