// qv_animgen OUTDIR LIST.txt: draws every animation and picture of the list into OUTDIR, in the
// game palette.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "media.h"

// Returns 2 for wrong usage and 1 for a failure, which stops the run but leaves files already
// written in place.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qv_animgen OUTDIR LIST.txt\n");
        return 2;
    }
    std::ifstream in(argv[2]);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<anim::MediaEntry> list;
    std::string error;
    // The whole list is checked before anything is drawn, so a bad line produces no output.
    if (!in || !anim::ParseMediaList(text.str(), &list, &error)) {
        std::fprintf(stderr, "qv_animgen: %s: %s\n", argv[2], in ? error.c_str() : "cannot read");
        return 1;
    }
    const anim::Palette pal = anim::GamePaletteBytes();
    // Filling the table compares 262144 colours with 255 palette entries, so one quantizer serves
    // the whole list.
    const anim::Quantizer quant(pal);
    for (const auto& e : list) {
        const auto bytes = anim::RenderMedia(e, pal, quant);
        const std::filesystem::path path = std::filesystem::path(argv[1]) / e.file;
        std::error_code ec;
        // The error code is ignored because a missing directory shows up when the file fails to
        // open.
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (bytes.empty() || !out) {
            std::fprintf(stderr, "qv_animgen: cannot make %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
