// The SDL window backend on a real (virtual) display: what the window shows is the visible page
// through the DAC, the arrow cursor appears only in the window, and window input reaches the
// platform's mouse and keyboard calls. Run under Xvfb; QUORVANE_TEST_SCALE, when set, is the
// whole window scale the display's size must give. With --expect-no-display it only checks that
// the backend refuses to start when there is no display.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/sdl/sdl_testing.h"
#include "platform/sdl_backend.h"
#include "platform/system.h"
#include "platform/video.h"

namespace {

using plat::kScreenHeight;
using plat::kScreenWidth;
using plat::sdl_testing::Key;

constexpr int kPixels = kScreenWidth * kScreenHeight;

// A palette whose components cover 0..63, so the 6-to-8-bit expansion shows in every channel.
void SetTestPalette() {
    uint8_t dac[768];
    for (int i = 0; i < 256; ++i) {
        dac[i * 3 + 0] = static_cast<uint8_t>((i * 7) & 63);
        dac[i * 3 + 1] = static_cast<uint8_t>((i * 13 + 5) & 63);
        dac[i * 3 + 2] = static_cast<uint8_t>((i * 29 + 63) & 63);
    }
    plat::SetDac(dac);
}

// Rectangles, outlines, lines and a palette strip in many colours, composed off screen.
void ComposeTestScreen(int page) {
    plat::SetTarget(page);
    plat::SetColor(3);
    plat::FillRect(0, 639, 0, 479);
    for (int i = 0; i < 256; ++i) {
        plat::SetColor(i);
        plat::FillRect(64 + i * 2, 65 + i * 2, 10, 49);
    }
    for (int k = 0; k < 6; ++k) {
        plat::SetColor(40 + k * 17);
        plat::FillRect(20 + k * 100, 90 + k * 100, 70 + k * 9, 160 + k * 9);
        plat::SetColor(250 - k * 11);
        plat::DrawRect(15 + k * 100, 95 + k * 100, 65 + k * 9, 165 + k * 9);
    }
    for (int i = 0; i < 20; ++i) {
        plat::SetColor(100 + i * 7);
        plat::Line(0, 479 - i * 3, 639, 250 + i * 11);
        plat::Line(320 + i * 15, 479, 10 * i, 240);
    }
    plat::SetColor(77);  // under the cursor in the cursor test: neither black nor white
    plat::FillRect(180, 280, 130, 200);
    plat::SetTarget(plat::kScreen);
}

// Lets the platform show a frame the way a waiting program does: delay, then poll.
void ShowFrame() {
    plat::Delay(50);
    int x, y, b;
    plat::MouseState(&x, &y, &b);
}

// What the window must show: the visible page, read back through the platform, through the DAC.
std::vector<uint32_t> ExpectedFrame() {
    std::vector<uint8_t> page(kPixels);
    plat::SetTarget(plat::kScreen);
    plat::ReadBlock(0, 0, kScreenWidth, kScreenHeight, page.data());
    uint8_t dac[768];
    plat::GetDac(dac);
    std::vector<uint32_t> rgb(kPixels);
    for (int i = 0; i < kPixels; ++i) {
        const uint8_t* c = dac + page[i] * 3;
        rgb[i] = uint32_t{plat::ExpandDac(c[0])} << 16 | uint32_t{plat::ExpandDac(c[1])} << 8 | plat::ExpandDac(c[2]);
    }
    return rgb;
}

std::vector<uint32_t> WindowFrame() {
    std::vector<uint32_t> rgb;
    EXPECT_TRUE(plat::sdl_testing::ReadWindowFrame(&rgb));
    return rgb;
}

// Pixels that differ, optionally leaving out a rectangle [x1, x2] x [y1, y2].
int CountDifferences(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want, std::string* first,
                     int x1 = 1, int x2 = 0, int y1 = 1, int y2 = 0) {
    int count = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (x >= x1 && x <= x2 && y >= y1 && y <= y2) continue;
            const int i = y * kScreenWidth + x;
            if (got[i] == want[i]) continue;
            if (count++ == 0 && first) {
                char text[96];
                std::snprintf(text, sizeof text, "first at (%d, %d): window %06X, page %06X", x, y, got[i], want[i]);
                *first = text;
            }
        }
    }
    return count;
}

void DrainInput() {
    int x, y, b;
    for (int i = 0; i < 20; ++i) plat::MouseState(&x, &y, &b);
    plat::KeyFlush();
}

class SdlWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        page_.assign(kPixels, 0);
        handle_ = plat::DefineBuffer(page_.data(), kScreenWidth, kScreenHeight);
    }

    void SetUp() override {
        ASSERT_GT(handle_, 0);
        SetTestPalette();
        ComposeTestScreen(handle_);
        plat::CopyRect(handle_, 0, 639, 0, 479, plat::kScreen, 0, 0);
        plat::MouseCursor(false);
        DrainInput();
    }

    static std::vector<uint8_t> page_;
    static int handle_;
};

std::vector<uint8_t> SdlWindowTest::page_;
int SdlWindowTest::handle_ = -1;

TEST_F(SdlWindowTest, OpensAtTheExpectedWholeScale) {
    EXPECT_STREQ(plat::BackendName(), "sdl");
    EXPECT_FALSE(plat::Headless());
    const std::string scale = plat::Env("QUORVANE_TEST_SCALE");
    if (!scale.empty()) {
        EXPECT_EQ(plat::sdl_testing::WindowScale(), std::atoi(scale.c_str()));
    }
    EXPECT_GE(plat::sdl_testing::WindowScale(), 1);
}

TEST_F(SdlWindowTest, WindowShowsThePageThroughTheDac) {
    ShowFrame();
    std::string first;
    EXPECT_EQ(CountDifferences(WindowFrame(), ExpectedFrame(), &first), 0) << first;

    // A changed palette alone changes the window.
    uint8_t dac[768];
    plat::GetDac(dac);
    for (int i = 0; i < 768; ++i) dac[i] = static_cast<uint8_t>(63 - dac[i]);
    plat::SetDac(dac);
    ShowFrame();
    EXPECT_EQ(CountDifferences(WindowFrame(), ExpectedFrame(), &first), 0) << first;
}

TEST_F(SdlWindowTest, PageChangesOnTheVisiblePageReachTheWindow) {
    plat::SetTarget(plat::kScreen);
    plat::SetColor(200);
    plat::FillRect(300, 339, 300, 339);
    plat::SetColor(1);
    plat::Line(0, 0, 639, 479);
    ShowFrame();
    const std::vector<uint32_t> expected = ExpectedFrame();
    const std::vector<uint32_t> got = WindowFrame();
    std::string first;
    EXPECT_EQ(CountDifferences(got, expected, &first), 0) << first;
    EXPECT_EQ(got[320 * kScreenWidth + 320], expected[320 * kScreenWidth + 320]);
}

TEST_F(SdlWindowTest, CursorIsOnlyInTheWindowNeverInThePage) {
    plat::MouseMoveTo(200, 150);
    plat::MouseCursor(true);
    ShowFrame();
    int x = 0, y = 0, b = 0;
    plat::MouseState(&x, &y, &b);
    ASSERT_EQ(x, 200);
    ASSERT_EQ(y, 150);

    const std::vector<uint32_t> got = WindowFrame();
    const std::vector<uint32_t> expected = ExpectedFrame();
    std::string first;
    // Outside the arrow's box the window is the page; inside, the arrow covers part of it.
    EXPECT_EQ(CountDifferences(got, expected, &first, 200, 215, 150, 170), 0) << first;
    const int covered = CountDifferences(got, expected, nullptr);
    EXPECT_GT(covered, 40);
    EXPECT_LT(covered, 16 * 20);
    EXPECT_EQ(got[150 * kScreenWidth + 200], 0x000000u) << "the hot spot is the arrow's tip";

    // The platform's own read-back of the visible page holds the composed screen, no arrow.
    std::vector<uint8_t> block(16 * 20);
    plat::ReadBlock(200, 150, 16, 20, block.data());
    for (int i = 0; i < 16 * 20; ++i) ASSERT_EQ(block[i], 77) << "page pixel " << i << " under the cursor";
    EXPECT_EQ(plat::GetPixel(201, 152), 77);

    // Hidden again, the window is exactly the page.
    plat::MouseCursor(false);
    ShowFrame();
    EXPECT_EQ(CountDifferences(WindowFrame(), ExpectedFrame(), &first), 0) << first;
}

TEST_F(SdlWindowTest, CursorFollowsTheMouse) {
    plat::MouseCursor(true);
    plat::sdl_testing::PushMotion(400, 300);
    ShowFrame();
    int x = 0, y = 0, b = 0;
    plat::MouseState(&x, &y, &b);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    const std::vector<uint32_t> got = WindowFrame();
    EXPECT_EQ(got[300 * kScreenWidth + 400], 0x000000u);
    std::string first;
    EXPECT_EQ(CountDifferences(got, ExpectedFrame(), &first, 400, 415, 300, 320), 0) << first;
    plat::MouseCursor(false);
}

TEST_F(SdlWindowTest, QuickClickIsSeenDownThenUp) {
    struct Case {
        int bit;
        int x, y;
    };
    for (const Case c : {Case{1, 320, 240}, Case{2, 10, 470}, Case{1, 639, 0}}) {
        SCOPED_TRACE(c.bit);
        // Press and release both arrive before the next poll.
        plat::sdl_testing::PushButton(c.bit, true, c.x, c.y);
        plat::sdl_testing::PushButton(c.bit, false, c.x, c.y);
        int x = -1, y = -1, b = -1;
        plat::MouseState(&x, &y, &b);
        EXPECT_EQ(b, c.bit);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        plat::MouseState(&x, &y, &b);
        EXPECT_EQ(b, 0);
        plat::MouseState(&x, &y, &b);
        EXPECT_EQ(b, 0);
    }
}

TEST_F(SdlWindowTest, HeldButtonStaysDownUntilReleased) {
    plat::sdl_testing::PushButton(1, true, 50, 60);
    int x, y, b;
    for (int i = 0; i < 3; ++i) {
        plat::MouseState(&x, &y, &b);
        EXPECT_EQ(b, 1);
    }
    plat::sdl_testing::PushButton(2, true, 50, 60);
    plat::MouseState(&x, &y, &b);
    EXPECT_EQ(b, 3);
    plat::sdl_testing::PushButton(1, false, 50, 60);
    plat::sdl_testing::PushButton(2, false, 50, 60);
    plat::MouseState(&x, &y, &b);
    EXPECT_EQ(b, 2);
    plat::MouseState(&x, &y, &b);
    EXPECT_EQ(b, 0);
}

TEST_F(SdlWindowTest, MouseMoveToPutsThePointerThere) {
    plat::MouseMoveTo(123, 45);
    int x, y, b;
    plat::MouseState(&x, &y, &b);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45);
    plat::Delay(30);  // events from the warp itself must agree
    plat::MouseState(&x, &y, &b);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45);
}

TEST_F(SdlWindowTest, KeysGiveTheirCodesOnce) {
    struct Case {
        Key key;
        bool ctrl;
        const char* text;  // what the window system types for it, if anything
        std::vector<int> codes;
    };
    const Case cases[] = {
        {Key::Escape, false, nullptr, {27}},
        {Key::Enter, false, nullptr, {13}},
        {Key::KeypadEnter, false, nullptr, {13}},
        {Key::Backspace, false, nullptr, {8}},
        {Key::Tab, false, nullptr, {9}},
        {Key::X, true, nullptr, {24}},
        {Key::A, false, "a", {'a'}},
        {Key::A, false, "A", {'A'}},
        {Key::Space, false, " ", {' '}},
        {Key::X, false, "x", {'x'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes.front());
        plat::sdl_testing::PushKey(c.key, c.ctrl, false);
        if (c.text) plat::sdl_testing::PushText(c.text);
        for (int code : c.codes) EXPECT_EQ(plat::KeyRead(), code);
        EXPECT_EQ(plat::KeyRead(), 0);
    }
}

TEST_F(SdlWindowTest, TextKeepsOnlyAsciiAndKeysQueueInOrder) {
    plat::sdl_testing::PushText("H\xc3\xa9~!");  // an accented letter between
    plat::sdl_testing::PushKey(Key::Enter, false, false);
    for (int code : {int{'H'}, int{'~'}, int{'!'}, 13}) EXPECT_EQ(plat::KeyRead(), code);
    EXPECT_EQ(plat::KeyRead(), 0);

    plat::sdl_testing::PushText("abc");
    plat::KeyFlush();
    EXPECT_EQ(plat::KeyRead(), 0);
}

int closes = 0;
void CountClose() { ++closes; }

TEST_F(SdlWindowTest, ClosingTheWindowCallsTheCloseHandler) {
    plat::SetCloseHandler(CountClose);
    closes = 0;
    plat::sdl_testing::PushQuit();
    int x, y, b;
    plat::MouseState(&x, &y, &b);
    EXPECT_EQ(closes, 1);
    plat::sdl_testing::PushQuit();
    plat::Delay(20);
    EXPECT_EQ(closes, 2) << "a close during a wait is noticed too";
    plat::SetCloseHandler(nullptr);
}

// Last: without a window manager (as under Xvfb) the X window keeps its size while SDL takes it
// for the desktop's, so the frame is not compared here and later tests would not see it right.
TEST_F(SdlWindowTest, AltEnterTogglesFullscreenAndIsNoKey) {
    ASSERT_FALSE(plat::sdl_testing::Fullscreen());
    plat::sdl_testing::PushKey(Key::Enter, false, true);
    EXPECT_EQ(plat::KeyRead(), 0);
    EXPECT_TRUE(plat::sdl_testing::Fullscreen());
    plat::sdl_testing::PushKey(Key::KeypadEnter, false, true);
    EXPECT_EQ(plat::KeyRead(), 0);
    EXPECT_FALSE(plat::sdl_testing::Fullscreen());
    // Ctrl+Enter and plain Enter are still keys.
    plat::sdl_testing::PushKey(Key::Enter, true, false);
    EXPECT_EQ(plat::KeyRead(), 13);
    EXPECT_FALSE(plat::sdl_testing::Fullscreen());
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    unsetenv("QUORVANE_VIDEO");
    plat::RegisterSdlBackend();
    if (argc > 1 && std::string(argv[1]) == "--expect-no-display") {
        // Without a display the window backend must refuse to start, and nothing else may stand in.
        if (plat::Startup()) {
            std::fprintf(stderr, "sdl window test: started without a display (backend %s)\n", plat::BackendName());
            return 1;
        }
        return 0;
    }
    if (!plat::Startup()) {
        std::fprintf(stderr, "sdl window test: the window backend did not start (no display?)\n");
        return 1;
    }
    plat::SetVideoMode();
    if (plat::MouseInit() != 0) {
        std::fprintf(stderr, "sdl window test: no mouse\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    plat::Shutdown();
    return result;
}
