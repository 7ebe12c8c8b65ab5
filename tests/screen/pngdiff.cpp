// Compares two PNG files pixel by pixel (as RGB); exit 0 when identical.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Rows are packed without padding (stride 0), so pixel i starts at byte i * 3, as main's loop
// expects.
bool ReadRgb(const char* path, std::vector<uint8_t>& rgb, unsigned& w, unsigned& h) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path)) return false;
    // Must be set before PNG_IMAGE_SIZE, which works out the byte count from the format.
    img.format = PNG_FORMAT_RGB;
    w = img.width;
    h = img.height;
    rgb.resize(PNG_IMAGE_SIZE(img));
    return png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit status 2 means bad usage or an unreadable file, 1 a difference.
    if (argc != 3) {
        std::fprintf(stderr, "usage: pngdiff A.png B.png\n");
        return 2;
    }
    std::vector<uint8_t> a, b;
    unsigned aw, ah, bw, bh;
    if (!ReadRgb(argv[1], a, aw, ah) || !ReadRgb(argv[2], b, bw, bh)) {
        std::fprintf(stderr, "pngdiff: cannot read %s or %s\n", argv[1], argv[2]);
        return 2;
    }
    // The loop below indexes b by the size of a, so unequal sizes have to end here.
    if (aw != bw || ah != bh) {
        std::fprintf(stderr, "pngdiff: sizes differ (%ux%u against %ux%u)\n", aw, ah, bw, bh);
        return 1;
    }
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < a.size(); i += 3)
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) {
            if (!differing) first = i / 3;
            ++differing;
        }
    if (differing) {
        // The pixel index becomes a position: with width 640, index 1300 is (20, 2).
        std::fprintf(stderr, "pngdiff: %zu pixels differ, first at (%zu, %zu)\n", differing, first % aw, first / aw);
        return 1;
    }
    return 0;
}
