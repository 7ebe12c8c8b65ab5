// qv_musicgen OUTDIR SCORE.txt...: writes each score as "<set><score name>.xmi" for the sets g,
// f and s, and checks every file by reading it back.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "score.h"
#include "xmidi.h"

// The first fault ends the run with 1, and files already written for earlier scores or sets stay
// in place. Wrong usage returns 2.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: qv_musicgen OUTDIR SCORE.txt...\n");
        return 2;
    }
    const std::string out_dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string path = argv[i];
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        music::Score score;
        std::string error;
        // The stream is tested before the parse, so error is read only when ParseScore has failed.
        if (!in || !music::ParseScore(text.str(), &score, &error)) {
            std::fprintf(stderr, "qv_musicgen: %s: %s\n", path.c_str(), in ? error.c_str() : "cannot read");
            return 1;
        }
        // Without a slash, npos + 1 wraps to 0 and keeps the whole path. "music/dawn.txt" becomes
        // "dawn", then "gdawn.xmi" for set g.
        std::string base = path.substr(path.find_last_of('/') + 1);
        base = base.substr(0, base.find_last_of('.'));
        size_t notes = 0;
        // A chord counts once for each pitch, as WriteXmidi writes one event per Note.
        for (const auto& t : score.tracks) notes += t.notes.size();
        for (char set : {'g', 'f', 's'}) {
            const auto xmi = music::WriteXmidi(score, music::SetIndex(set));
            music::XmidiSummary sum;
            // If just the counts differ, error is empty and the message ends in "()".
            if (!music::ParseXmidi(xmi, &sum, &error) || size_t(sum.notes) != notes) {
                std::fprintf(stderr, "qv_musicgen: %s: the written file does not read back (%s)\n", path.c_str(),
                             error.c_str());
                return 1;
            }
            const std::string name = out_dir + "/" + set + base + ".xmi";
            std::ofstream out(name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(xmi.data()), std::streamsize(xmi.size()));
            if (!out) {
                std::fprintf(stderr, "qv_musicgen: cannot write %s\n", name.c_str());
                return 1;
            }
        }
        std::printf("%s: %zu notes, %.1f s\n", base.c_str(), notes,
                    score.Ticks(score.length) / double(music::kTicksPerSecond));
    }
    return 0;
}
