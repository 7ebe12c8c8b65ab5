#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/video.h"

namespace {

// A small page to draw on; restores the target and clip on exit.
struct PageFixture : ::testing::Test {
    static constexpr int kW = 32, kH = 24;
    std::vector<uint8_t> mem = std::vector<uint8_t>(kW * kH, 0);
    int handle = -1;
    void SetUp() override {
        handle = plat::DefineBuffer(mem.data(), kW, kH);
        ASSERT_GT(handle, 0);
        ASSERT_TRUE(plat::SetTarget(handle));
        plat::ResetClip();
    }
    void TearDown() override {
        plat::ResetClip();
        plat::ReleaseBuffer(handle);
        plat::SetTarget(plat::kScreen);
    }
    int At(int x, int y) const { return mem[y * kW + x]; }
    int Count(int colour) const {
        int n = 0;
        for (uint8_t p : mem) n += p == colour;
        return n;
    }
};

TEST_F(PageFixture, FillRectIsInclusiveAndClipped) {
    plat::SetColor(7);
    plat::FillRect(2, 4, 3, 5);
    EXPECT_EQ(Count(7), 9);
    EXPECT_EQ(At(2, 3), 7);
    EXPECT_EQ(At(4, 5), 7);
    EXPECT_EQ(At(5, 5), 0);

    // The clip edges themselves are drawn, one pixel beyond is not.
    plat::SetClip(10, 12, 10, 11);
    plat::SetColor(9);
    plat::FillRect(0, 31, 0, 23);
    EXPECT_EQ(Count(9), 3 * 2);
    EXPECT_EQ(At(10, 10), 9);
    EXPECT_EQ(At(12, 11), 9);
    EXPECT_EQ(At(13, 11), 0);
    EXPECT_EQ(At(12, 12), 0);
}

TEST_F(PageFixture, DrawingOutsideTheTargetIsSafe) {
    plat::SetColor(3);
    plat::FillRect(-100, 100, -5, 0);
    EXPECT_EQ(Count(3), kW);
    plat::Line(-50, -50, 100, 100);
    plat::Point(-1, 5);
    plat::Point(kW, 5);
    EXPECT_EQ(plat::GetPixel(kW, 0), -1);
    EXPECT_EQ(plat::GetPixel(0, -1), -1);
}

TEST_F(PageFixture, DrawRectOutlineAndPolyline) {
    plat::SetColor(5);
    plat::DrawRect(1, 5, 1, 4);
    EXPECT_EQ(Count(5), 2 * 5 + 2 * 2);
    EXPECT_EQ(At(3, 2), 0);
    const int pts[] = {10, 1, 14, 1, 14, 5};
    plat::Polyline(pts, 3);
    EXPECT_EQ(At(12, 1), 5);
    EXPECT_EQ(At(14, 3), 5);
    EXPECT_EQ(plat::CursorX(), 14);
    EXPECT_EQ(plat::CursorY(), 5);
}

// Level and upright lines, drawn either way, as a point, and cut by the clip region or by the
// page's edges: exactly the pixels from end to end that lie within the clip.
TEST_F(PageFixture, LevelAndUprightLinesCoverTheirEndsWithinTheClip) {
    struct Case {
        int x0, y0, x1, y1;
        bool clipped;
    } cases[] = {{3, 4, 20, 4, false},  {20, 4, 3, 4, false}, {5, 2, 5, 17, false}, {5, 17, 5, 2, false},
                 {7, 7, 7, 7, false},   {0, 9, 31, 9, true},  {12, 0, 12, 23, true}, {-40, 23, 90, 23, false},
                 {31, -9, 31, 60, false}, {2, 1, 30, 1, true}, {14, 10, 14, 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1 << " " << c.clipped);
        std::fill(mem.begin(), mem.end(), 0);
        if (c.clipped) plat::SetClip(6, 25, 2, 20);
        else plat::ResetClip();
        plat::SetColor(6);
        plat::Line(c.x0, c.y0, c.x1, c.y1);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool on = x >= std::min(c.x0, c.x1) && x <= std::max(c.x0, c.x1) && y >= std::min(c.y0, c.y1) &&
                                y <= std::max(c.y0, c.y1);
                const bool inside = !c.clipped || (x >= 6 && x <= 25 && y >= 2 && y <= 20);
                ASSERT_EQ(At(x, y), on && inside ? 6 : 0) << x << "," << y;
            }
    }
}

TEST_F(PageFixture, DashedLineFollowsPatternFromBit15) {
    plat::SetColor(1);
    plat::MoveTo(0, 0);
    plat::DashTo(19, 0, 0xF0F0);  // 4 on, 4 off, restarting after 16 pixels
    const std::string expect = "11110000111100001111";
    std::string got;
    for (int x = 0; x < 20; ++x) got += At(x, 0) ? '1' : '0';
    EXPECT_EQ(got, expect);
}

// Rows of any width, wider ones taken several pixels a step, cut by the clip on either side:
// every inside pixel is the bitmap's where it is not 0, the page's where it is, and the
// bytes of colour 128 and above count as ink like any other.
TEST_F(PageFixture, WideBitmapsKeepThePageUnderColourZero) {
    struct Case {
        int width, x;
        bool clipped;
    } cases[] = {{7, 2, false}, {8, 3, false}, {9, 0, false}, {16, 1, false}, {21, 5, false},
                 {21, 3, true}, {25, 7, false}, {30, -4, true}, {40, -5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " at " << c.x << " " << c.clipped);
        const int h = 3;
        std::vector<uint8_t> bmp(static_cast<size_t>(c.width) * h);
        for (size_t i = 0; i < bmp.size(); ++i)
            bmp[i] = i % 3 == 1 ? 0 : i % 5 == 2 ? 128 : static_cast<uint8_t>(i * 53 + 1);
        for (size_t i = 0; i < mem.size(); ++i) mem[i] = static_cast<uint8_t>(200 + i % 7);
        const std::vector<uint8_t> before = mem;
        if (c.clipped) plat::SetClip(6, 20, 0, 23);
        else plat::ResetClip();
        plat::DrawBitmap(bmp.data(), c.width, h, c.x, 4);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool over = x >= c.x && x < c.x + c.width && y >= 4 && y < 4 + h && (!c.clipped || (x >= 6 && x <= 20));
                const uint8_t ink = over ? bmp[(y - 4) * c.width + (x - c.x)] : 0;
                ASSERT_EQ(At(x, y), ink != 0 ? ink : before[y * kW + x]) << x << "," << y;
            }
    }
}

TEST_F(PageFixture, BitmapsSkipColourZeroAndMirror) {
    const uint8_t bmp[] = {1, 0, 2,
                           3, 4, 0};
    std::fill(mem.begin(), mem.end(), 9);
    plat::DrawBitmap(bmp, 3, 2, 5, 5);
    EXPECT_EQ(At(5, 5), 1);
    EXPECT_EQ(At(6, 5), 9);  // transparent
    EXPECT_EQ(At(7, 5), 2);
    EXPECT_EQ(At(7, 6), 9);
    plat::DrawBitmapMirrored(bmp, 3, 2, 10, 5);
    EXPECT_EQ(At(10, 5), 2);
    EXPECT_EQ(At(12, 5), 1);
    EXPECT_EQ(At(10, 6), 9);
    EXPECT_EQ(At(11, 6), 4);
    EXPECT_EQ(At(12, 6), 3);

    // Partly outside the clip: only the inside part is drawn.
    plat::SetClip(0, 20, 0, 5);
    plat::DrawBitmap(bmp, 3, 2, 19, 5);
    EXPECT_EQ(At(19, 5), 1);
    EXPECT_EQ(At(21, 5), 9);
    EXPECT_EQ(At(19, 6), 9);
}

TEST_F(PageFixture, ReadBlockRoundTripsAndPadsOutside) {
    plat::SetColor(6);
    plat::FillRect(0, 1, 0, 1);
    uint8_t block[9];
    plat::ReadBlock(-1, -1, 3, 3, block);
    const uint8_t expect[9] = {0, 0, 0, 0, 6, 6, 0, 6, 6};
    EXPECT_TRUE(std::equal(block, block + 9, expect));
}

TEST_F(PageFixture, CopyBetweenBuffersAndTransparentCopy) {
    std::vector<uint8_t> other(kW * kH, 0);
    const int h2 = plat::DefineBuffer(other.data(), kW, kH);
    ASSERT_GT(h2, 0);
    plat::SetColor(4);
    plat::FillRect(0, 3, 0, 3);
    mem[1 * kW + 1] = 0;  // a hole that a transparent copy leaves alone
    std::fill(other.begin(), other.end(), 8);
    plat::CopyRectTransparent(handle, 0, 3, 0, 3, h2, 10, 10);
    EXPECT_EQ(other[10 * kW + 10], 4);
    EXPECT_EQ(other[11 * kW + 11], 8);
    plat::CopyRect(handle, 0, 3, 0, 3, h2, 10, 10);
    EXPECT_EQ(other[11 * kW + 11], 0);
    // Off the destination's edge: the inside part lands, nothing is written outside.
    plat::CopyRect(handle, 0, 3, 0, 3, h2, kW - 2, kH - 2);
    EXPECT_EQ(other[(kH - 2) * kW + kW - 2], 4);
    EXPECT_EQ(other[(kH - 1) * kW + kW - 1], 0);  // the hole at (1, 1)
    plat::ReleaseBuffer(h2);
}

TEST_F(PageFixture, OverlappingCopyWithinOneBuffer) {
    for (int y = 0; y < kH; ++y) mem[y * kW] = static_cast<uint8_t>(y + 1);
    plat::CopyRect(handle, 0, 0, 0, 9, handle, 0, 1);  // shift down by one row
    for (int y = 1; y <= 10; ++y) EXPECT_EQ(At(0, y), y) << y;
}

// Copies of whole rows (taken as one block) up, down, onto themselves and past the bottom of
// the page, within one buffer and into a buffer of the same width.
TEST_F(PageFixture, WholeRowCopiesMoveEveryRowAsACopyOfTheOriginal) {
    std::vector<uint8_t> other_mem(kW * 10, 0);
    const int other = plat::DefineBuffer(other_mem.data(), kW, 10);
    ASSERT_GT(other, 0);
    struct Case {
        int y1, y2, dy;
        bool into_other;
    } cases[] = {{0, 9, 1, false}, {3, 20, 0, false}, {5, 23, 2, false}, {0, 23, 5, false}, {2, 15, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y1 << ".." << c.y2 << " to " << c.dy << " " << c.into_other);
        for (size_t i = 0; i < mem.size(); ++i) mem[i] = static_cast<uint8_t>(i * 7 + 1);
        std::fill(other_mem.begin(), other_mem.end(), 0);
        const std::vector<uint8_t> original = mem;
        const int dst = c.into_other ? other : handle;
        const int rows = c.into_other ? 10 : kH;
        std::vector<uint8_t> want = c.into_other ? other_mem : mem;
        for (int y = c.y1; y <= c.y2 && c.dy + y - c.y1 < rows; ++y)
            std::copy_n(original.begin() + y * kW, kW, want.begin() + (c.dy + y - c.y1) * kW);
        plat::CopyRect(handle, 0, kW - 1, c.y1, c.y2, dst, 0, c.dy);
        EXPECT_EQ(c.into_other ? other_mem : mem, want);
    }
    plat::ReleaseBuffer(other);
}

TEST(Buffers, HandlesAreCheckedAndReleased) {
    EXPECT_EQ(plat::DefineBuffer(nullptr, 10, 10), -1);
    uint8_t px[4];
    EXPECT_EQ(plat::DefineBuffer(px, 0, 2), -1);
    const int h = plat::DefineBuffer(px, 2, 2);
    ASSERT_GT(h, 0);
    EXPECT_FALSE(plat::SetTarget(99));
    EXPECT_TRUE(plat::SetTarget(h));
    plat::ReleaseBuffer(h);
    EXPECT_EQ(plat::Target(), plat::kScreen);
    EXPECT_FALSE(plat::BufferValid(h));
    EXPECT_EQ(plat::BufferWidth(plat::kScreen), 640);
}

TEST(Dac, SixBitValuesExpandToEightBits) {
    EXPECT_EQ(plat::ExpandDac(0), 0);
    EXPECT_EQ(plat::ExpandDac(63), 255);
    EXPECT_EQ(plat::ExpandDac(32), 130);
    EXPECT_EQ(plat::ExpandDac(1), 4);
    std::array<uint8_t, 768> in{}, out{};
    for (int i = 0; i < 768; ++i) in[i] = static_cast<uint8_t>(i);
    plat::SetDac(in.data());
    plat::GetDac(out.data());
    for (int i = 0; i < 768; ++i) ASSERT_EQ(out[i], i & 63);
}

}  // namespace
