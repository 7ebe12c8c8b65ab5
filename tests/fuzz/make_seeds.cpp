// Writes seed files for the fuzz targets whose inputs the data set does not hold small enough:
//   qv_fuzz_seeds savelabel DIR  game files from the game's writer, with and without recorded moves
//   qv_fuzz_seeds flc DIR        small animations from the animation writer
//   qv_fuzz_seeds catalog DIR    a small catalogue whose directory takes two chained blocks
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/catalog_write.h"
#include "platform/flc_write.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// w x h frames of moving stripes, the palette shifting half-way.
std::vector<uint8_t> Animation(int w, int h, int frames) {
    plat::FlcWriter writer(w, h, 40);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h), palette(768);
    for (int f = 0; f < frames; ++f) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels[y * w + x] = static_cast<uint8_t>((x + y + f) / 2 % 5);
        for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 5 + (f >= frames / 2 ? 40 : 0));
        writer.AddFrame(pixels.data(), palette.data());
    }
    return writer.Finish();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qv_fuzz_seeds savelabel|flc|catalog DIR\n");
        return 64;
    }
    const std::string kind = argv[1], dir = std::string(argv[2]) + "/";
    bool ok = false;
    if (kind == "savelabel") {
        ok = Write(dir + "plain.dat", fuzz::ValidGameFile(false, "Before the flood")) &&
             Write(dir + "moves.dat", fuzz::ValidGameFile(true, "AutoSaved after CONFLICT - R4"));
    } else if (kind == "flc") {
        ok = Write(dir + "small.flc", Animation(16, 8, 4)) && Write(dir + "odd.flc", Animation(7, 5, 3));
    } else if (kind == "catalog") {
        std::vector<plat::CatalogSource> entries;
        for (int i = 0; i < 40; ++i)
            entries.push_back({"ENTRY" + std::to_string(i) + ".DAT", static_cast<uint8_t>(i % 7), 0,
                               std::vector<uint8_t>(static_cast<size_t>(i % 5), static_cast<uint8_t>(i))});
        std::vector<uint8_t> image;
        ok = plat::BuildCatalog(entries, image) && Write(dir + "small.cat", image);
    }
    if (!ok) std::fprintf(stderr, "qv_fuzz_seeds: cannot make the %s seeds in %s\n", argv[1], argv[2]);
    return ok ? 0 : 1;
}
