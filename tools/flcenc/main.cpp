// qv_flcenc: writes an FLC animation from a sequence of indexed frames.
//
//   qv_flcenc -o OUT.flc [-s MS] PALETTE-OPTION FRAME.pgm [FRAME.pgm | PALETTE-OPTION]...
//
// Frames are binary PGM files (P5, maxval at most 255) whose grey values are palette indices; all
// must have the same size. A palette applies to the frames after it until the next one:
//   -p FILE   768 bytes, 256 colours of red, green, blue 0..255
//   -P FILE   768 bytes in DAC form, components 0..63
// -s gives the display time of one frame in milliseconds (default 70).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/flc_write.h"
#include "platform/video.h"

namespace {

// One frame in memory: width * height palette indices, row after row from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

bool ReadFile(const std::string& path, std::vector<uint8_t>* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Reads one number of a PGM header, passing over white space and comments.
bool PgmNumber(const std::vector<uint8_t>& d, size_t* pos, int* value) {
    // A comment is skipped up to its newline, which the next turn passes over as white space, so
    // comments and blanks may alternate freely.
    while (*pos < d.size()) {
        if (d[*pos] == '#') {
            while (*pos < d.size() && d[*pos] != '\n') ++*pos;
        } else if (std::isspace(d[*pos])) {
            ++*pos;
        } else {
            break;
        }
    }
    // The limit is tested before each further digit, so v never exceeds 10000009 and cannot
    // overflow. Having no digit at all is a failure too.
    long v = 0;
    const size_t start = *pos;
    while (*pos < d.size() && std::isdigit(d[*pos]) && v <= 1000000) v = v * 10 + (d[(*pos)++] - '0');
    if (*pos == start || v > 1000000) return false;
    *value = static_cast<int>(v);
    return true;
}

// Returns the message to print; main stops on any that is not empty.
std::string ReadPgm(const std::string& path, Image* img) {
    std::vector<uint8_t> d;
    if (!ReadFile(path, &d)) return "cannot read " + path;
    if (d.size() < 2 || d[0] != 'P' || d[1] != '5') return path + " is not a binary PGM (P5) file";
    size_t pos = 2;
    int maxval = 0;
    if (!PgmNumber(d, &pos, &img->width) || !PgmNumber(d, &pos, &img->height) || !PgmNumber(d, &pos, &maxval))
        return path + ": bad PGM header";
    // maxval is only checked here. The grey values are palette indices, so they are taken over
    // without scaling.
    if (maxval < 1 || maxval > 255) return path + ": only 8-bit PGM files are accepted";
    if (img->width < 1 || img->height < 1 || img->width > 2048 || img->height > 2048)
        return path + ": frame size out of range";
    // Exactly one white space byte separates the header from the pixels. Skipping more would eat
    // pixels, since indices such as 10 or 32 look like white space.
    if (pos >= d.size() || !std::isspace(d[pos])) return path + ": bad PGM header";
    ++pos;
    const size_t area = static_cast<size_t>(img->width) * img->height;
    // pos is at most d.size() here, so the subtraction cannot wrap. Bytes beyond the pixel area
    // are ignored.
    if (d.size() - pos < area) return path + ": pixel data ends early";
    img->pixels.assign(d.begin() + static_cast<long>(pos), d.begin() + static_cast<long>(pos + area));
    return "";
}

// Works on a local copy and assigns *pal only at the end, so a rejected file leaves the earlier
// palette whole.
std::string ReadPalette(const std::string& path, bool dac, std::vector<uint8_t>* pal) {
    std::vector<uint8_t> d;
    if (!ReadFile(path, &d)) return "cannot read " + path;
    if (d.size() != 768) return path + ": a palette file holds exactly 768 bytes";
    if (dac)
        for (uint8_t& c : d) {
            if (c > 63) return path + ": DAC components are 0..63";
            c = plat::ExpandDac(c);
        }
    *pal = d;
    return "";
}

int Usage() {
    std::fprintf(stderr,
                 "usage: qv_flcenc -o OUT.flc [-s MS] (-p PAL | -P DACPAL) FRAME.pgm [FRAME.pgm | -p PAL | -P DACPAL]...\n");
    return 2;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "qv_flcenc: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out_path;
    long speed = 70;
    // The first pass takes only -o and -s and checks the shape of the command line, so both may
    // stand anywhere, even after the frames. An option lacking its value falls through to the '-'
    // test and ends in the usage text.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-o") && i + 1 < argc) out_path = argv[++i];
        else if (!std::strcmp(argv[i], "-s") && i + 1 < argc) {
            char* end = nullptr;
            speed = std::strtol(argv[++i], &end, 10);
            // Trailing characters are refused, so "70ms" fails. The upper limit also catches
            // numbers too big for strtol, which returns the largest long for them.
            if (*end || speed < 0 || speed > 100000) return Fail("bad frame time " + std::string(argv[i]));
        } else if ((!std::strcmp(argv[i], "-p") || !std::strcmp(argv[i], "-P")) && i + 1 < argc) {
            ++i;
        } else if (argv[i][0] == '-') {
            return Usage();
        }
    }
    if (out_path.empty()) return Usage();

    std::vector<uint8_t> palette;
    std::optional<plat::FlcWriter> writer;
    int width = 0, height = 0;
    // The second pass loads palettes and frames in the order given. It can read argv[++i]
    // unchecked because the first pass made sure each option has a value.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" || arg == "-s") {
            ++i;
        } else if (arg == "-p" || arg == "-P") {
            const std::string err = ReadPalette(argv[++i], arg == "-P", &palette);
            if (!err.empty()) return Fail(err);
        } else {
            Image img;
            const std::string err = ReadPgm(arg, &img);
            if (!err.empty()) return Fail(err);
            // The palette is empty until the first -p or -P has been read, so a frame placed
            // before it is refused.
            if (palette.empty()) return Fail("no palette given before " + arg);
            // The writer needs the frame size, which is known only once the first image is read.
            // That image fixes the size for the rest.
            if (!writer) {
                width = img.width;
                height = img.height;
                writer.emplace(width, height, static_cast<uint32_t>(speed));
            } else if (img.width != width || img.height != height) {
                return Fail(arg + " differs in size from the first frame");
            }
            if (!writer->AddFrame(img.pixels.data(), palette.data())) return Fail("cannot add " + arg);
        }
    }
    if (!writer) return Fail("no frames given");
    const std::vector<uint8_t> flc = writer->Finish();
    // Opened only after every frame has been encoded, so a bad input leaves an existing output
    // file untouched.
    std::FILE* f = std::fopen(out_path.c_str(), "wb");
    if (!f) return Fail("cannot write " + out_path);
    const bool ok = std::fwrite(flc.data(), 1, flc.size(), f) == flc.size();
    // fclose comes first in the test so the file is closed even after a short write. Its result
    // counts as well, because buffered bytes may fail to reach the disk only then.
    if (std::fclose(f) != 0 || !ok) return Fail("cannot write " + out_path);
    std::printf("%s: %d frames, %dx%d, %zu bytes\n", out_path.c_str(), writer->Frames(), width, height, flc.size());
    return 0;
}
