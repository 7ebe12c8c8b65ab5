// qv_fontbuild: makes ".fgf" bitmap fonts for characters 32..126 and previews them.
//
//   qv_fontbuild build --source FONT --size PX --out FILE.fgf [--cell ROWS] [--ascent ROWS]
//                      [--face N] [--extra-width PX] [--glyphs FILE]
//   qv_fontbuild preview --out FILE.png [--scale N] FONT.fgf...
//
// build renders the font (TrueType, OpenType, or a BDF/PCF bitmap font with a strike of PX
// pixels) with monochrome hinting and rendering. Every glyph gets the cell's height; the
// baseline row is cell row ascent - 1, so the font's descent is cell - ascent. Without --ascent
// the cell starts at the tallest ink above the baseline; without --cell it ends at the deepest
// descender; ink outside the cell is cut and reported. --glyphs replaces glyphs by the ones a
// glyph file draws by hand (drawn_glyphs.h). The output depends only on the arguments and the
// source files.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/font_file.h"
#include "drawn_glyphs.h"
#include "preview.h"
#include "rasterise.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: qv_fontbuild build --source FONT --size PX --out FILE.fgf [--cell ROWS] [--ascent ROWS]\n"
                 "                          [--face N] [--extra-width PX] [--glyphs FILE]\n"
                 "       qv_fontbuild preview --out FILE.png [--scale N] FONT.fgf...\n");
    return 2;
}

bool ParseInt(const char* text, int* out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < -100000 || v > 100000) return false;
    *out = static_cast<int>(v);
    return true;
}

int Build(int argc, char** argv) {
    fontbuild::RasterOptions options;
    std::string out, drawn;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        const char* value = argv[++i];
        bool ok = true;
        if (arg == "--source") options.source = value;
        else if (arg == "--out") out = value;
        else if (arg == "--glyphs") drawn = value;
        else if (arg == "--size") ok = ParseInt(value, &options.size);
        else if (arg == "--cell") ok = ParseInt(value, &options.cell_height);
        else if (arg == "--ascent") ok = ParseInt(value, &options.ascent);
        else if (arg == "--face") ok = ParseInt(value, &options.face_index);
        else if (arg == "--extra-width") ok = ParseInt(value, &options.extra_width);
        else return Usage();
        if (!ok) {
            std::fprintf(stderr, "qv_fontbuild: bad number for %s: %s\n", arg.c_str(), value);
            return 2;
        }
    }
    if (options.source.empty() || out.empty() || options.size <= 0) return Usage();

    fontbuild::RasterResult result;
    std::string error;
    if (!fontbuild::Rasterise(options, &result, &error)) {
        std::fprintf(stderr, "qv_fontbuild: %s\n", error.c_str());
        return 1;
    }
    std::fputs(result.warnings.c_str(), stderr);
    if (!drawn.empty() && !fontbuild::ApplyDrawnGlyphs(drawn, &result, &error)) {
        std::fprintf(stderr, "qv_fontbuild: %s\n", error.c_str());
        return 1;
    }
    const std::vector<uint8_t> image = plat::EncodeFontImage(result.glyphs);
    if (image.empty() || plat::CheckFontImage(image.data(), image.size()) != plat::FontError::kNone) {
        std::fprintf(stderr, "qv_fontbuild: the glyphs do not make a valid font\n");
        return 1;
    }
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!file.flush()) {
        std::fprintf(stderr, "qv_fontbuild: cannot write %s\n", out.c_str());
        return 1;
    }

    // Report the metrics the game will see.
    const int handle = plat::DefineFont(image.data(), image.size());
    plat::SelectFont(handle);
    std::printf("%s: %zu bytes, slot %d x %d, cell %d rows, ascent %d, descent %d, \"Mg\" %d rows, "
                "width of \"ABCDEFGHIJKLMNOPQRSTUVWXYZ\" %d\n",
                out.c_str(), image.size(), image[0], image[1], result.cell_height, result.ascent,
                plat::SelectedFontDescent(), plat::StringHeight("Mg"),
                plat::StringWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    if (plat::SelectedFontDescent() != result.cell_height - result.ascent)
        std::fprintf(stderr, "qv_fontbuild: warning: \"A\" does not sit on the baseline row\n");
    plat::ReleaseFont(handle);
    return 0;
}

int Preview(int argc, char** argv) {
    std::string out;
    int scale = 1;
    std::vector<std::string> fonts;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) out = argv[++i];
        else if (arg == "--scale" && i + 1 < argc) {
            if (!ParseInt(argv[++i], &scale) || scale < 1 || scale > 8) return Usage();
        } else if (arg.rfind("--", 0) == 0) return Usage();
        else fonts.push_back(arg);
    }
    if (out.empty() || fonts.empty()) return Usage();
    std::string error;
    if (!fontbuild::WritePreview(fonts, out, scale, &error)) {
        std::fprintf(stderr, "qv_fontbuild: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    if (std::strcmp(argv[1], "build") == 0) return Build(argc, argv);
    if (std::strcmp(argv[1], "preview") == 0) return Preview(argc, argv);
    return Usage();
}
