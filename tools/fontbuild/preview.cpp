// Sample text in the built fonts, drawn into a page of the platform layer and written as PNG.
#include "preview.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/font.h"
#include "platform/video.h"

namespace fontbuild {
namespace {

constexpr int kInk = 1, kGold = 2, kRed = 3, kGrey = 4;
// Background, ink, title gold, red, grey; the title's outline colours at gold + 4 and gold + 8.
constexpr uint8_t kPalette[][3] = {{236, 226, 198}, {24, 20, 16},  {200, 160, 40}, {170, 30, 30},
                                   {150, 150, 150}, {0, 0, 0},     {250, 230, 150}, {0, 0, 0},
                                   {0, 0, 0},       {0, 0, 0},     {90, 60, 10}};

// Two literals are split because a hex escape takes in the hex digits after it: in one piece, \x81
// would swallow the "Ca" of "Caption". The page height follows the size of this array, so a sample
// can be added freely.
const char* const kSamples[] = {
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "abcdefghijklmnopqrstuvwxyz",
    "0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
    "Egypt builds a city in Thebes. Treasury: 12 talents.",
    "\x81" "Caption: \x83" "value 35 \x81" "and more text.",
    "POPULATION EXPANSION  CONTINUE  FINISHED  Mg",
};

const char* const kTitle = "THE SUCCESSION CHART  Round 7";

bool WritePng(const std::string& path, const std::vector<uint8_t>& page, int width, int height, int scale) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, so a failure in the later png calls
    // also ends in this branch and returns false. png is tested first because png_jmpbuf needs one
    // that exists.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    const int w = width * scale, h = height * scale;
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // At scale 3, output columns 6 to 8 read page column 2. The remainder keeps the index
            // inside the table: with 11 entries, a page value of 12 would show as entry 1.
            const uint8_t* c = kPalette[page[static_cast<size_t>(y / scale) * width + x / scale] % std::size(kPalette)];
            std::copy(c, c + 3, row.begin() + x * 3);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

}  // namespace

// Goes over the fonts twice: first to define and measure them for the page size, then to draw.
// Both passes must agree on line heights and spacing, or text runs off the page. The fonts stay
// defined in between, so the failure exits have to release them.
bool WritePreview(const std::vector<std::string>& fonts, const std::string& png_path, int scale, std::string* error) {
    std::vector<int> handles;
    int height = 4, width = 16;
    for (const std::string& path : fonts) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        plat::FontError why = plat::FontError::kNone;
        const int h = plat::DefineFont(image.data(), image.size(), &why);
        if (!h) {
            *error = path + ": " + plat::FontErrorText(why);
            plat::ReleaseAllFonts();
            return false;
        }
        handles.push_back(h);
        plat::SelectFont(h);
        // Eight lines a font: its path, the six samples and the title, then a gap of 10. With "Mg"
        // 14 rows high that is 16 * 8 + 10 = 138, just what y gains in the drawing loop.
        height += (plat::StringHeight("Mg") + 2) * static_cast<int>(std::size(kSamples) + 2) + 10;
        width = std::max(width, plat::StringWidth(path) + 8);
        for (const char* sample : kSamples) width = std::max(width, plat::StringWidth(sample) + 8);
        // The title is drawn with spacing 2, so it is measured that way; going back to 0 keeps the
        // next font's samples from being measured too wide.
        plat::SetCharSpacing(2);
        width = std::max(width, plat::StringWidth(kTitle) + 8);
        plat::SetCharSpacing(0);
    }
    // The drawing calls write into this vector's memory, so it must not be resized while the
    // buffer is defined.
    std::vector<uint8_t> page(static_cast<size_t>(width) * height, 0);
    const int buffer = plat::DefineBuffer(page.data(), width, height);
    if (buffer < 0 || !plat::SetTarget(buffer)) {
        *error = "no free page for the preview";
        plat::ReleaseAllFonts();
        return false;
    }
    plat::ResetClip();
    int y = 4;
    for (size_t i = 0; i < handles.size(); ++i) {
        plat::SelectFont(handles[i]);
        const int line = plat::StringHeight("Mg") + 2;
        const int baseline = plat::StringHeight("Mg") - plat::SelectedFontDescent();
        plat::SetColor(kGrey);
        plat::MoveTo(4, y + baseline);
        plat::DrawString(fonts[i]);
        y += line;
        for (const char* sample : kSamples) {
            // The cell of the line in grey behind the text shows where the rows land.
            plat::SetColor(kGrey);
            plat::Point(2, y);
            plat::Point(2, y + line - 3);
            plat::SetColor(kInk);
            plat::MoveTo(4, y + baseline);
            plat::DrawString(sample);
            y += line;
        }
        // The spaced, outlined title form: light copies up and right, dark ones down and left.
        plat::SetCharSpacing(2);
        // The third number is added to kGold: 4 gives palette entry 6 and 8 gives entry 10. Later
        // copies paint over earlier ones, so the plain gold one has to come last.
        const int copies[][3] = {{1, -1, 4}, {1, 1, 4}, {1, 0, 4}, {0, 1, 4}, {-1, -1, 8},
                                 {0, -1, 8}, {-1, 0, 8}, {-1, 1, 8}, {0, 0, 0}};
        for (const auto& c : copies) {
            plat::SetColor(kGold + c[2]);
            // Starting one pixel right and down puts the copies moved by -1 on the other lines'
            // left edge and baseline.
            plat::MoveTo(5 + c[0], y + 1 + baseline + c[1]);
            plat::DrawString(kTitle);
        }
        plat::SetCharSpacing(0);
        y += line + 10;
    }
    plat::ReleaseBuffer(buffer);
    plat::SetTarget(plat::kScreen);
    plat::ReleaseAllFonts();
    if (!WritePng(png_path, page, width, height, scale)) {
        *error = "cannot write " + png_path;
        return false;
    }
    return true;
}

}  // namespace fontbuild
