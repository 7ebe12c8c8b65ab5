// qv_helpgen: turns the readable help sources into ".hlp" help texts and
// refuses any text that would not fit its help window.
//
//   qv_helpgen <source dir> <output dir> [--font FILE.fgf]
//   qv_helpgen --sizes <source dir> [--font FILE.fgf]   lists each window's size
//
// The source dir holds one NAME.txt per topic (see markup.h for the form);
// NAME.hlp is written to the output dir. Every text is measured with a wide
// and a narrow stand-in font, and with the given font file when it exists.
// Nothing is written unless every topic is present and fits.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fit.h"
#include "markup.h"
#include "topics.h"

namespace fs = std::filesystem;
using namespace helpgen;

namespace {

bool ReadText(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool sizes = false;
    std::string font_path;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--sizes") {
            sizes = true;
        } else if (a == "--font" && i + 1 < argc) {
            font_path = argv[++i];
        } else {
            args.push_back(a);
        }
    }
    if (args.size() != (sizes ? 1u : 2u)) {
        std::fprintf(stderr,
                     "usage: qv_helpgen <source dir> <output dir> [--font FILE.fgf]\n"
                     "       qv_helpgen --sizes <source dir> [--font FILE.fgf]\n");
        return 2;
    }
    const fs::path src = args[0], out = sizes ? fs::path() : fs::path(args[1]);
    std::vector<FontMetrics> fonts{WideStandIn(), NarrowStandIn()};
    if (!font_path.empty() && fs::exists(font_path)) {
        FontMetrics real;
        std::string err;
        if (!ReadFontMetrics(font_path, real, err)) {
            std::fprintf(stderr, "qv_helpgen: %s\n", err.c_str());
            return 1;
        }
        fonts.push_back(real);
    }

    bool ok = true;
    std::set<std::string> expected;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> texts;
    for (const HelpTopic& topic : kHelpTopics) {
        const std::string file(topic.file);
        const std::string stem = file.substr(0, file.size() - 4);
        expected.insert(stem + ".txt");
        const fs::path source = src / (stem + ".txt");
        std::string text, err;
        if (!ReadText(source, text)) {
            std::fprintf(stderr, "qv_helpgen: missing help source %s\n", source.string().c_str());
            ok = false;
            continue;
        }
        std::vector<uint8_t> bytes;
        if (!ConvertHelpSource(text, bytes, err)) {
            std::fprintf(stderr, "qv_helpgen: %s: %s\n", source.string().c_str(), err.c_str());
            ok = false;
            continue;
        }
        for (const std::string& fault : CheckHelpText(bytes, fonts)) {
            std::fprintf(stderr, "qv_helpgen: %s (\"%s\"): %s\n", source.string().c_str(),
                         std::string(topic.title).c_str(), fault.c_str());
            ok = false;
        }
        if (sizes)
            for (const FontMetrics& font : fonts) {
                const HelpWindowSize w = SizeHelpWindow(bytes, font);
                std::printf("%-13s %-16s %3d x %3d%s\n", file.c_str(), font.name.c_str(), w.width, w.height,
                            w.text_fits ? "" : "  (does not fit)");
            }
        texts.emplace_back(file, std::move(bytes));
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(src, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".txt" && !expected.count(name)) {
            std::fprintf(stderr, "qv_helpgen: %s is no help topic\n", entry.path().string().c_str());
            ok = false;
        }
    }
    if (!ok) return 1;
    if (sizes) return 0;

    fs::create_directories(out, ec);
    for (const auto& [file, bytes] : texts) {
        const fs::path path = out / file;
        std::ofstream o(path, std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!o) {
            std::fprintf(stderr, "qv_helpgen: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
