// The generated media, file by file as the manifest lists them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "media.h"
#include "media_util.h"
#include "platform/catalog_write.h"
#include "platform/flc.h"
#include "platform/gif.h"
#include "platform/wav.h"
#include "synth.h"

namespace {

// The fields stand in the order they are read from a line. Catalogue 0 marks a loose file that is
// packed into no catalogue.
struct ManifestLine {
    int catalogue;
    std::string name;
    int type;
    std::string path;
};

// Splits each line at whitespace, so a path cannot contain a space. A bad line is reported but
// does not stop the reading, so the remaining lines are still checked. An unreadable manifest
// gives an empty list, which would leave the loops over it with nothing to check; the counts per
// catalogue in the first test catch that.
std::vector<ManifestLine> Manifest() {
    std::vector<ManifestLine> out;
    std::istringstream in(ReadText(SourceFile("media_manifest.txt")));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream w(line);
        ManifestLine m;
        if (w >> m.catalogue >> m.name >> m.type >> m.path) out.push_back(m);
        else ADD_FAILURE() << "bad manifest line: " << line;
    }
    return out;
}

// For a path without a slash find_last_of gives npos, and npos + 1 wraps to 0, so a loose file
// such as P2 comes back whole.
std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The cast matters because toupper is undefined for negative values, which a plain char can hold.
std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Decides which of two opposite rules a sound is held to: a loop must keep its loudness at both
// ends, a one-shot must fade out. A new looping sound has to be added here or it fails as a
// one-shot.
bool IsLoop(const std::string& path) { return BaseName(path) == "marketpl.wav" || BaseName(path) == "brpc.wav"; }

TEST(MediaManifest, ListsEveryMediaFileOnceUnderItsEntryName) {
    std::map<int, int> per_catalogue;
    std::set<std::string> names;
    for (const auto& m : Manifest()) {
        // The set spans the whole manifest, so a name may not be repeated even in a different
        // catalogue.
        EXPECT_TRUE(names.insert(m.name).second) << m.name;
        EXPECT_EQ(m.name, Upper(BaseName(m.path)));
        // EARTHQUK.WAV, eight characters, a dot and three more, just fits. The next test likewise
        // takes at most 12 characters from a catalogue entry's name.
        EXPECT_LE(m.name.size(), 12u) << m.name;
        ++per_catalogue[m.catalogue];
        // The build packs a catalogue from its folder of the data directory.
        const std::string folder = m.path.find('/') == std::string::npos ? "" : m.path.substr(0, m.path.find('/'));
        // Sounds and music share catalogue 5, so there the extension decides the folder.
        const char* expected = m.catalogue == 4 ? "anims" : m.catalogue == 0 ? "" : m.path.find(".wav") != std::string::npos ? "sounds" : "music";
        EXPECT_EQ(folder, expected) << m.path;
        // The length test comes first because size() - 4 would wrap for a short name such as P2
        // and make substr throw.
        const bool flc = m.path.size() > 4 && m.path.substr(m.path.size() - 4) == ".flc";
        // The type follows from the kind of file: 6 for an animation wherever it is kept, 2 for
        // the other loose files and 0 for sounds and music.
        EXPECT_EQ(m.type, flc ? 6 : m.catalogue == 0 ? 2 : 0) << m.name;
    }
    // These totals must be changed together with the manifest. The 12 pieces of music agree with
    // the four pieces in three sets that the music tests read.
    EXPECT_EQ(per_catalogue[5], 17 + 12);  // sounds and music
    EXPECT_EQ(per_catalogue[4], 14);       // event animations
    EXPECT_EQ(per_catalogue[0], 5);        // the loose title files
}

TEST(MediaManifest, TheCataloguesHoldTheirEntries) {
    std::map<int, std::map<std::string, int>> held;  // catalogue -> name -> type
    for (int n : {4, 5}) {
        std::vector<plat::CatalogEntry> entries;
        ASSERT_EQ(plat::ListCatalog("qvrn.ct" + std::to_string(n), entries), plat::kCatOk) << n;
        // The name is cut at 12 characters or at the first zero byte, so a name that fills the
        // field needs no terminator.
        for (const auto& e : entries) held[n][std::string(e.name, strnlen(e.name, 12))] = e.type;
    }
    for (const auto& m : Manifest()) {
        if (m.catalogue == 0) {
            EXPECT_FALSE(held[4].count(m.name) || held[5].count(m.name)) << m.name << " should stay a loose file";
            continue;
        }
        // Presence is asserted before the type is read, because operator[] would insert a missing
        // name with type 0, which is the very type expected of sounds and music.
        ASSERT_TRUE(held[m.catalogue].count(m.name)) << m.name << " is not in qvrn.ct" << m.catalogue;
        EXPECT_EQ(held[m.catalogue][m.name], m.type) << m.name;
    }
}

TEST(MediaFiles, SoundsAreValidShortAndClickFree) {
    for (const auto& m : Manifest()) {
        if (m.path.find(".wav") == std::string::npos) continue;
        int rate = 0;
        const auto bytes = ReadBytes(DataFile(m.path));
        // WavSamples returns nothing unless the header is exactly the expected one, so the
        // assertion below covers both a missing file and a wrong format.
        const auto s = WavSamples(bytes, &rate);
        ASSERT_FALSE(s.empty()) << m.path << " is missing or no 16-bit mono WAV";
        // The game's own reader takes it as it is.
        plat::audio::WavFormat format;
        std::vector<int16_t> stereo;
        std::string error;
        ASSERT_TRUE(plat::audio::ParseWav(bytes.data(), bytes.size(), &format, &stereo, &error)) << m.path << ": " << error;
        EXPECT_EQ(format.channels, 1);
        // With one channel a frame is a single sample, so the game's reader and the test's own
        // must agree on the count.
        EXPECT_EQ(format.frames, s.size());
        EXPECT_EQ(rate, 22050) << m.path;
        // Between one and eight seconds, which at 22050 Hz means 22050 to 176400 samples.
        EXPECT_GE(s.size(), size_t(rate)) << m.path;
        EXPECT_LE(s.size(), size_t(rate) * 8) << m.path;
        int top = 0;
        for (int16_t v : s) top = std::max(top, std::abs(int(v)));
        // About 61 percent of the 16-bit maximum of 32767.
        EXPECT_GT(top, 20000) << m.path << " is too quiet";
        if (IsLoop(m.path)) {
            // The last sample leads into the first as smoothly as any two neighbours do.
            int step = 0;
            // The largest jump inside the sound is the yardstick for the seam: if the jump from
            // last sample to first is no larger, it stands out no more than the sound itself.
            for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
            EXPECT_LE(std::abs(s.back() - s.front()), step) << m.path;
            // So it stays once the mixer has resampled it to the device rate.
            const auto fast = plat::audio::ResampleStereo(stereo, rate, 44100);
            int fast_step = 0;
            // The resampled data interleaves left and right, so steps of two follow the left
            // channel, and size() - 2 is its last sample.
            for (size_t i = 2; i < fast.size(); i += 2) fast_step = std::max(fast_step, std::abs(fast[i] - fast[i - 2]));
            EXPECT_LE(std::abs(fast[fast.size() - 2] - fast[0]), fast_step) << m.path << " at 44100 Hz";
            // ... and at full loudness, not faded out at both ends.
            auto rms = [&](size_t from, size_t to) {
                double sum = 0;
                for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
                return std::sqrt(sum / double(to - from));
            };
            // A twentieth of a second, 1102 samples at 22050 Hz.
            const size_t edge = size_t(rate) / 20;
            // A crossfaded loop stays loud at its edges, while one merely faded to silence would
            // pass the seam check above and fail here.
            EXPECT_GT(rms(0, edge), 0.3 * rms(0, s.size())) << m.path;
            EXPECT_GT(rms(s.size() - edge, s.size()), 0.3 * rms(0, s.size())) << m.path;
        } else {
            // A one-shot fades out: its last few samples are near silence.
            for (size_t i = s.size() - 16; i < s.size(); ++i) EXPECT_LE(std::abs(int(s[i])), 600) << m.path << " ends with a click";
        }
    }
}

// Renders one one-shot and one loop again and compares whole files, so a change to the synthesiser
// or to these recipes fails until the data is generated anew.
TEST(MediaFiles, SoundsAreMadeFromTheirRecipes) {
    for (const char* stem : {"earthquk", "marketpl"}) {
        sfx::Recipe r;
        std::string error;
        ASSERT_TRUE(sfx::ParseRecipe(ReadText(SourceFile(std::string("sound/") + stem + ".sfx")), &r, &error)) << error;
        EXPECT_EQ(sfx::EncodeWav(sfx::Render(r), r.rate), ReadBytes(DataFile(std::string("sounds/") + stem + ".wav"))) << stem;
    }
}

// Every animation decodes to its last frame, fits where it is shown, and carries exactly the game
// palette in every frame (nothing restores the palette after an event animation).
TEST(MediaFiles, AnimationsFitAndUseTheGamePalette) {
    const anim::Palette game = anim::GamePaletteBytes();
    for (const auto& m : Manifest()) {
        if (m.type != 6) continue;
        const auto data = ReadBytes(DataFile(m.path));
        plat::FlcDecoder dec;
        ASSERT_EQ(dec.Open(data.data(), data.size()), plat::FlcResult::kOk) << m.path;
        // Event animations have to fit inside an area smaller than the screen, while the loose
        // title animation must fill all of it.
        if (m.catalogue == 4) {
            EXPECT_LE(dec.Width(), 624) << m.path;
            EXPECT_LE(dec.Height(), 319) << m.path;
            // Shown with the sound, which lasts about three seconds.
            EXPECT_GE(dec.FrameCount() * int(dec.Header().speed_ms), 2500) << m.path;
        } else {
            EXPECT_EQ(dec.Width(), 640) << m.path;
            EXPECT_EQ(dec.Height(), 480) << m.path;
        }
        EXPECT_GE(dec.FrameCount(), 20) << m.path;
        // Next is called once for each frame, so damage late in a file is found and the palette is
        // compared after every frame.
        for (int f = 0; f < dec.FrameCount(); ++f) {
            ASSERT_EQ(dec.Next(), plat::FlcResult::kOk) << m.path << " frame " << f;
            // The decoder's palette has 6 bits per channel and the game's bytes have 8, so the
            // latter are shifted: 252 becomes 63. Three values make a colour, hence k / 3 in the
            // message.
            for (int k = 0; k < 768; ++k)
                ASSERT_EQ(dec.Palette()[k], game[size_t(k)] >> 2) << m.path << " frame " << f << " colour " << k / 3;
        }
    }
}

TEST(MediaFiles, TitlePicturesAreFullScreenGifsInTheGamePalette) {
    const anim::Palette game = anim::GamePaletteBytes();
    for (const char* name : {"P2", "P3", "P4"}) {
        const auto data = ReadBytes(DataFile(name));
        plat::GifInfo info;
        ASSERT_TRUE(plat::ReadGifInfo(data.data(), data.size(), &info)) << name;
        EXPECT_TRUE(info.image_found);
        EXPECT_EQ(info.image_width, 640) << name;
        EXPECT_EQ(info.image_height, 480) << name;
        uint8_t pal[768];
        ASSERT_EQ(plat::ReadGifPaletteMemory(data.data(), data.size(), pal), 0) << name;
        // The palette read from a GIF is on the same 6-bit scale as that of the animations.
        for (int k = 0; k < 768; ++k) ASSERT_EQ(pal[k], game[size_t(k)] >> 2) << name << " colour " << k / 3;
    }
}

TEST(MediaFiles, AnimationsAreMadeFromTheirList) {
    std::vector<anim::MediaEntry> list;
    std::string error;
    ASSERT_TRUE(anim::ParseMediaList(ReadText(SourceFile("anims/scenes.txt")), &list, &error)) << error;
    const anim::Palette pal = anim::GamePaletteBytes();
    const anim::Quantizer quant(pal);
    for (const auto& e : list) {
        // Renders only one animation and one still picture again, which covers both output formats
        // without repeating the whole list.
        if (e.file != "anims/famine.flc" && e.file != "P3") continue;
        EXPECT_EQ(anim::RenderMedia(e, pal, quant), ReadBytes(DataFile(e.file))) << e.file;
    }
}

}  // namespace
