// qv_animpreview OUT.png FILE...: a review sheet of animations and pictures, four frames of each
// animation (first, one third, two thirds, last) in a row, pictures (GIF, or PNG screen shots)
// four to a row.
#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/flc.h"
#include "platform/video.h"

namespace {

// Pixels are packed RGB, three bytes each with no row padding, so row y starts at y * w * 3. A
// default Frame has w == 0, which main takes as a failed PNG read.
struct Frame {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
};

// A PNG picture as RGB; an empty frame when it cannot be read.
Frame FromPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Frame f;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return f;
    // The format has to be set between the two read calls: the header read fills in the file's own
    // format, while PNG_IMAGE_SIZE and the finish call go by the one set here.
    image.format = PNG_FORMAT_RGB;
    f.w = int(image.width);
    f.h = int(image.height);
    f.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, as Frame expects. Width and height are already
    // set by now, so a failure must reset the whole frame for the caller's w == 0 test to work.
    if (!png_image_finish_read(&image, nullptr, f.rgb.data(), 0, nullptr)) f = Frame{};
    return f;
}

// The length test comes first because the subtraction would wrap for a name shorter than tail.
// Case matters: "a.PNG" does not match ".png".
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// px holds w * h palette indices without padding; pal6 needs 768 bytes, since an index can be as
// high as 255.
Frame FromIndexed(const uint8_t* px, int w, int h, const uint8_t* pal6) {
    Frame f{w, h, std::vector<uint8_t>(size_t(w) * h * 3)};
    for (size_t i = 0; i < size_t(w) * h; ++i)
        for (int k = 0; k < 3; ++k) f.rgb[i * 3 + k] = plat::ExpandDac(pal6[px[i] * 3 + k]);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    std::vector<std::vector<Frame>> rows;
    constexpr size_t kPicturesPerRow = 4;
    // While this is true, rows is not empty and its last row holds pictures, so rows.back() may be
    // used.
    bool last_was_picture = false;
    for (int a = 2; a < argc; ++a) {
        if (EndsWith(argv[a], ".png")) {
            Frame f = FromPng(argv[a]);
            if (f.w == 0) {
                std::fprintf(stderr, "qv_animpreview: cannot read %s\n", argv[a]);
                return 1;
            }
            // The flag is tested first so that rows.back() is not reached on an empty list. A
            // fifth picture in a run starts a new row.
            if (!last_was_picture || rows.back().size() >= kPicturesPerRow) rows.emplace_back();
            rows.back().push_back(std::move(f));
            last_was_picture = true;
            continue;
        }
        std::ifstream in(argv[a], std::ios::binary);
        std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<Frame> row;
        plat::FlcDecoder dec;
        if (dec.Open(data.data(), data.size()) == plat::FlcResult::kOk) {
            const int n = dec.FrameCount();
            // For 30 frames the picks are 0, 10, 20 and 29. The loop still decodes the frames
            // between them, because Next() moves one frame at a time.
            const int want[4] = {0, n / 3, 2 * n / 3, n - 1};
            int k = 0;
            for (int f = 0; f < n && k < 4; ++f) {
                if (dec.Next() == plat::FlcResult::kCorrupt) break;
                if (f == want[k]) {
                    row.push_back(FromIndexed(dec.Pixels(), dec.Width(), dec.Height(), dec.Palette()));
                    ++k;
                }
            }
        } else {
            int err = 0;
            GifFileType* gif = DGifOpenFileName(argv[a], &err);
            if (gif && DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0 && gif->SColorMap) {
                // Entries past the end of a short colour map stay black.
                uint8_t pal[768] = {};
                for (int k = 0; k < gif->SColorMap->ColorCount && k < 256; ++k) {
                    // FromIndexed takes 6-bit components, so 255 is stored as 63.
                    pal[k * 3] = uint8_t(gif->SColorMap->Colors[k].Red >> 2);
                    pal[k * 3 + 1] = uint8_t(gif->SColorMap->Colors[k].Green >> 2);
                    pal[k * 3 + 2] = uint8_t(gif->SColorMap->Colors[k].Blue >> 2);
                }
                const SavedImage& im = gif->SavedImages[0];
                row.push_back(FromIndexed(im.RasterBits, im.ImageDesc.Width, im.ImageDesc.Height, pal));
            }
            // Closing frees the slurped images, so the pixels have to be converted before this.
            if (gif) DGifCloseFile(gif, &err);
        }
        const bool picture = row.size() == 1;
        if (picture && last_was_picture && rows.back().size() < kPicturesPerRow)
            rows.back().push_back(std::move(row.front()));
        else
            rows.push_back(row);
        last_was_picture = picture;
    }
    int W = 0, H = 0;
    for (auto& r : rows) {
        int w = 0, h = 0;
        // A 4-pixel gap follows each frame to the right and each row below: two frames 320 wide
        // need 648. The drawing loop must advance by the same amounts or its copies leave the
        // sheet.
        for (auto& f : r) w += f.w + 4, h = std::max(h, f.h);
        W = std::max(W, w);
        H += h + 4;
    }
    std::vector<uint8_t> sheet(size_t(W) * H * 3, 40);
    int y0 = 0;
    for (auto& r : rows) {
        int x0 = 0, h = 0;
        for (auto& f : r) {
            for (int y = 0; y < f.h; ++y)
                std::copy(&f.rgb[size_t(y) * f.w * 3], &f.rgb[size_t(y + 1) * f.w * 3], &sheet[(size_t(y0 + y) * W + x0) * 3]);
            x0 += f.w + 4;
            h = std::max(h, f.h);
        }
        y0 += h + 4;
    }
    FILE* fp = std::fopen(argv[1], "wb");
    if (!fp) return 1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, fp);
    png_set_IHDR(png, info, png_uint_32(W), png_uint_32(H), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < H; ++y) png_write_row(png, &sheet[size_t(y) * W * 3]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
    return 0;
}
