// qv_sfxsynth OUTDIR RECIPE.sfx...: renders each recipe into OUTDIR/<recipe name>.wav.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "synth.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: qv_sfxsynth OUTDIR RECIPE.sfx...\n");
        return 2;
    }
    const std::string out_dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string path = argv[i];
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        sfx::Recipe recipe;
        std::string error;
        // Only a file that could not be opened leaves the stream failed here. An empty file gets
        // through and is refused by the parser as having no voice. The first bad recipe ends the
        // run, but WAVs already written stay.
        if (!in || !sfx::ParseRecipe(text.str(), &recipe, &error)) {
            std::fprintf(stderr, "qv_sfxsynth: %s: %s\n", path.c_str(), in ? error.c_str() : "cannot read");
            return 1;
        }
        // Without a slash, npos + 1 wraps to 0 and the whole path is kept. "fx/door.sfx" becomes
        // "door.wav", so equal names from different directories overwrite each other.
        std::string base = path.substr(path.find_last_of('/') + 1);
        base = base.substr(0, base.find_last_of('.')) + ".wav";
        const auto wav = sfx::EncodeWav(sfx::Render(recipe), recipe.rate);
        std::ofstream out(out_dir + "/" + base, std::ios::binary);
        out.write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
        if (!out) {
            std::fprintf(stderr, "qv_sfxsynth: cannot write %s/%s\n", out_dir.c_str(), base.c_str());
            return 1;
        }
    }
    return 0;
}
