/*
 * Runs the FLC command-line encoder as a separate process and judges it by its exit status and the
 * file it writes. The fixture creates input pictures and palettes in a temporary directory, starts
 * the tool through the shell and reads the result back. One test decodes that result and compares
 * pixels and palettes; the other feeds the tool unusable input and expects a non-zero status.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/flc.h"

namespace {

namespace fs = std::filesystem;

// The process id in the directory name keeps test programs running at the same time apart. The
// directory is made and removed for each test, so no output file is left over from an earlier one.
struct FlcEncTool : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("qv_flcenc_" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before the tool is started.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    // A P5 frame with a comment in its header; pixel (x, y) = f(x, y).
    template <class F>
    void WritePgm(const std::string& name, int w, int h, F f) const {
        std::string s = "P5\n# indexed frame\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) s += static_cast<char>(f(x, y));
        Write(name, s);
    }
    int Run(const std::string& args) const {
        const std::string cmd = std::string(QV_FLCENC) + " " + args + " >/dev/null 2>&1";
        // system returns a wait status, not the exit code itself: on Linux exit code 1 arrives as
        // 256, which the macro turns back into 1.
        return WEXITSTATUS(std::system(cmd.c_str()));
    }
    std::vector<uint8_t> Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        // The buffer iterators copy raw bytes without skipping white space. A file that cannot be
        // opened gives an empty vector.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(FlcEncTool, FramesAndPalettesFromTheCommandLinePlayBack) {
    const int w = 9, h = 5;
    // A column of sevens moves right by one per frame. The background is y + 1, at most 5, so it
    // cannot be mistaken for the column.
    for (int f = 0; f < 3; ++f)
        WritePgm("f" + std::to_string(f) + ".pgm", w, h, [f](int x, int y) { return x == f + 2 ? 7 : y + 1; });
    std::string pal8(768, '\0'), pal6(768, '\0');
    for (int i = 0; i < 768; ++i) {
        pal8[i] = static_cast<char>(i & 0xFF);
        pal6[i] = static_cast<char>(63 - i % 64);
    }
    Write("a.pal", pal8);
    Write("b.pal", pal6);
    // The order of the arguments matters: a palette applies to the pictures named after it. Frames
    // 0 and 1 use a.pal with eight-bit components (-p), frame 2 uses b.pal with six-bit ones (-P).
    ASSERT_EQ(Run("-o " + Path("out.flc") + " -s 90 -p " + Path("a.pal") + " " + Path("f0.pgm") + " " + Path("f1.pgm") +
                  " -P " + Path("b.pal") + " " + Path("f2.pgm")),
              0);
    const std::vector<uint8_t> flc = Read("out.flc");
    plat::FlcDecoder dec;
    ASSERT_EQ(dec.Open(flc.data(), flc.size()), plat::FlcResult::kOk);
    EXPECT_EQ(dec.FrameCount(), 3);
    EXPECT_EQ(dec.Header().speed_ms, 90u);
    for (int f = 0; f < 3; ++f) {
        ASSERT_EQ(dec.Next(), plat::FlcResult::kOk);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(dec.Pixels()[y * w + x], x == f + 2 ? 7 : y + 1);
        // An eight-bit component loses its low two bits, so 255 becomes 63. Six-bit components
        // must come back unchanged.
        for (int i = 0; i < 768; ++i)
            ASSERT_EQ(dec.Palette()[i], f < 2 ? (i & 0xFF) >> 2 : 63 - i % 64) << "frame " << f << " colour " << i / 3;
    }
    EXPECT_EQ(dec.Next(), plat::FlcResult::kEnd);
}

// Each command lacks or spoils one thing. short.pgm announces 4 x 4 = 16 pixels but holds two,
// p2.pgm is the text form of PGM, and 0x40 in bright.pal is 64, one above the DAC's limit.
TEST_F(FlcEncTool, BadInputIsRefused) {
    WritePgm("a.pgm", 4, 4, [](int, int) { return 1; });
    WritePgm("b.pgm", 5, 4, [](int, int) { return 1; });
    Write("short.pgm", "P5 4 4 255\n\x01\x02");
    Write("p2.pgm", "P2 1 1 255\n1\n");
    Write("ok.pal", std::string(768, '\x10'));
    Write("bad.pal", std::string(700, '\0'));
    Write("bright.pal", std::string(768, '\x40'));
    const std::string out = " -o " + Path("x.flc");
    const struct {
        std::string args;
    } cases[] = {
        {out + " " + Path("a.pgm")},                                                   // no palette
        {out + " -p " + Path("ok.pal") + " " + Path("a.pgm") + " " + Path("b.pgm")},  // sizes differ
        {out + " -p " + Path("ok.pal") + " " + Path("short.pgm")},
        {out + " -p " + Path("ok.pal") + " " + Path("p2.pgm")},
        {out + " -p " + Path("bad.pal") + " " + Path("a.pgm")},
        {out + " -P " + Path("bright.pal") + " " + Path("a.pgm")},  // DAC components above 63
        {out + " -p " + Path("ok.pal") + " " + Path("missing.pgm")},
        {out + " -p " + Path("ok.pal")},                      // no frames
        {" -p " + Path("ok.pal") + " " + Path("a.pgm")},     // no output
    };
    for (const auto& c : cases) EXPECT_NE(Run(c.args), 0) << c.args;
    // The control: the same output, palette and picture work when nothing is wrong, so the
    // failures above are not due to these shared parts.
    EXPECT_EQ(Run(out + " -p " + Path("ok.pal") + " " + Path("a.pgm")), 0);
}

}  // namespace
