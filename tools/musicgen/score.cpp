/*
 * Parses the score notation into tracks of notes and checks that the tracks last equally long.
 * ParseScore splits a line into words and lets the first one choose its kind; note lines pass each
 * token through ParseLength and ParsePitch, which answer -1 for a fault. Time stays in whole score
 * units until Score::Ticks converts a position, so rounding does not build up along a track. The
 * caller's score is assigned only after the last check.
 */
#include "score.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace music {
namespace {

// The whole string must be a number, so "8x" fails. strtol clamps an overflow, which the range
// test then refuses, and the limit keeps the octave arithmetic in ParsePitch well inside int.
bool ToInt(const std::string& s, int* v) {
    if (s.empty()) return false;
    char* end = nullptr;
    const long x = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || x < -100000 || x > 100000) return false;
    *v = int(x);
    return true;
}

// "C4", "F#3", "Bb2" or a plain key number; -1 when unreadable or outside 0..127.
int ParsePitch(const std::string& s) {
    int key = 0;
    if (!s.empty() && std::isdigit(static_cast<unsigned char>(s[0]))) return ToInt(s, &key) && key <= 127 ? key : -1;
    // Semitones above the C that begins the octave; A and B have the largest values because the
    // octave number changes at C.
    static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.size() < 2) return -1;
    const char letter = char(std::toupper(static_cast<unsigned char>(s[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int semis = kSteps[letter - 'A'];
    size_t i = 1;
    while (i < s.size() && (s[i] == '#' || s[i] == 'b')) semis += s[i++] == '#' ? 1 : -1;
    int octave = 0;
    if (!ToInt(s.substr(i), &octave)) return -1;
    // "Bb2" gives 11 - 1 = 10 and (2 + 1) * 12 + 10 = 46; "C4" gives 60. An accidental may cross
    // the octave: "Cb4" is 59, the same key as "B3".
    key = (octave + 1) * 12 + semis;
    return key >= 0 && key <= 127 ? key : -1;
}

// "4", "8.", "6": score units, -1 when unreadable.
int ParseLength(std::string s) {
    bool dotted = false;
    if (!s.empty() && s.back() == '.') {
        dotted = true;
        s.pop_back();
    }
    int div = 0;
    // Only exact divisors of 192 pass: "8" is 24 units and "6" is 32.
    if (!ToInt(s, &div) || div <= 0 || kUnitsPerWhole % div != 0) return -1;
    const int units = kUnitsPerWhole / div;
    // A dot adds half, which must be a whole unit: "8." is 36, but "64." is refused because 64
    // gives 3 units.
    if (dotted && units % 2) return -1;
    return dotted ? units * 3 / 2 : units;
}

}  // namespace

// Needs a tempo other than 0, which ParseScore ensures. At tempo 100 a quarter is 48 units and
// comes to 72 ticks.
int Score::Ticks(int units) const {
    // units / 192 whole notes, 4 quarters each, 60 / tempo seconds a quarter, 120 ticks a second.
    return int(std::lround(double(units) * 4.0 * 60.0 * kTicksPerSecond / (double(kUnitsPerWhole) * tempo)));
}

int SetIndex(char set) { return set == 'g' ? 0 : set == 'f' ? 1 : set == 's' ? 2 : -1; }

bool ParseScore(const std::string& text, Score* out, std::string* error) {
    Score sc;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    int velocity = 90;
    // Faults found after the loop carry the number of the last line read.
    auto fail = [&](const std::string& what) {
        if (error) *error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) {
            // Tested at the start of a word only, so the sharp in "F#3" is kept.
            if (w[0] == '#') break;
            words.push_back(w);
        }
        if (words.empty()) continue;
        if (words[0] == "title") {
            if (words.size() != 2) return fail("title takes one word");
            sc.title = words[1];
        } else if (words[0] == "tempo") {
            // One tempo serves the whole score wherever the line stands, and a later line replaces
            // it.
            if (words.size() != 2 || !ToInt(words[1], &sc.tempo) || sc.tempo < 20 || sc.tempo > 300)
                return fail("tempo must be 20..300");
        } else if (words[0] == "track") {
            if (words.size() < 2) return fail("track needs a name");
            Track t;
            t.name = words[1];
            for (size_t k = 2; k < words.size(); ++k) {
                const auto eq = words[k].find('=');
                int v = 0;
                if (eq == std::string::npos || !ToInt(words[k].substr(eq + 1), &v))
                    return fail("expected key=number, got '" + words[k] + "'");
                const std::string key = words[k].substr(0, eq);
                const int set = key.size() == 1 ? SetIndex(key[0]) : -1;
                if (key == "channel" && v >= 0 && v <= 15) t.channel = v;
                else if (set >= 0 && v >= 0 && v <= 127) t.program[set] = v;
                else if (key == "volume" && v >= 0 && v <= 127) t.volume = v;
                else if (key == "pan" && v >= 0 && v <= 127) t.pan = v;
                else return fail("bad track setting '" + words[k] + "'");
            }
            // One channel for each track keeps a track's program, volume and pan from changing
            // another's.
            for (const Track& o : sc.tracks)
                if (o.channel == t.channel) return fail("channel used twice");
            sc.tracks.push_back(t);
            velocity = 90;
        } else {
            if (sc.tracks.empty()) return fail("notes before the first track");
            Track& t = sc.tracks.back();
            int times = 1;
            // The repeat word must come off before the tokens are read, or it would be refused as
            // a note.
            if (words.back()[0] == '*') {
                if (!ToInt(words.back().substr(1), &times) || times < 1 || times > 64) return fail("bad repeat");
                words.pop_back();
            }
            // Each pass reads the tokens again, so velocity carries over: in "C4/4 v=60 D4/4 *2"
            // the second C4 plays at 60, the first at the velocity set before.
            for (int rep = 0; rep < times; ++rep)
                for (const std::string& w : words) {
                    if (w == "|") continue;
                    if (w.rfind("v=", 0) == 0) {
                        if (!ToInt(w.substr(2), &velocity) || velocity < 1 || velocity > 127)
                            return fail("velocity must be 1..127");
                        continue;
                    }
                    const auto slash = w.find('/');
                    const int len = slash == std::string::npos ? -1 : ParseLength(w.substr(slash + 1));
                    if (len <= 0) return fail("bad note '" + w + "'");
                    const std::string pitches = w.substr(0, slash);
                    if (pitches != "r") {
                        std::istringstream parts(pitches);
                        for (std::string p; std::getline(parts, p, '+');) {
                            const int key = ParsePitch(p);
                            if (key < 0) return fail("bad pitch '" + p + "'");
                            t.notes.push_back({t.length, len, key, velocity});
                        }
                    }
                    // Advanced once after the whole chord, so its pitches share a start. "C4+E4/4"
                    // at 96 adds two notes at 96 and moves the track to 144; a rest just moves it.
                    t.length += len;
                }
        }
    }
    if (sc.tracks.empty()) return fail("no track");
    sc.length = sc.tracks[0].length;
    for (const Track& t : sc.tracks)
        if (t.length != sc.length)
            return fail("track '" + t.name + "' lasts " + std::to_string(t.length) + " units, '" +
                        sc.tracks[0].name + "' " + std::to_string(sc.length));
    // The lengths are equal by now, so 0 means that no track holds any time.
    if (sc.length == 0) return fail("the score is empty");
    *out = sc;
    return true;
}

}  // namespace music
