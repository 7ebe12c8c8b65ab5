/*
 * Follows the music from text score to shipped file. Small scores with known values check the
 * parser and the writer, including what they must refuse. The real pieces are then parsed, written
 * again for each instrument set and compared with the generated files, which the game's own XMIDI
 * reader must understand in the same way.
 */
#include <gtest/gtest.h>

#include "media_util.h"
#include "platform/xmidi.h"
#include "score.h"
#include "xmidi.h"

namespace {

TEST(MusicScore, ReadsPitchesLengthsChordsAndRepeats) {
    music::Score s;
    std::string error;
    ASSERT_TRUE(music::ParseScore("tempo 60\ntrack a channel=0 g=1 f=2 s=3\nv=70 C4/4 F#3+Bb2/8. r/16 | 36/2 *2\n", &s, &error))
        << error;
    ASSERT_EQ(s.tracks.size(), 1u);
    const auto& n = s.tracks[0].notes;
    // The bar holds four notes, C4, the two of the chord and key 36, and *2 plays it twice; the
    // rest adds none.
    ASSERT_EQ(n.size(), 8u);
    EXPECT_EQ(n[0].key, 60);
    // A quarter is 48 units, so a whole note is 192.
    EXPECT_EQ(n[0].length, 48);
    EXPECT_EQ(n[0].velocity, 70);
    EXPECT_EQ(n[1].key, 54);
    EXPECT_EQ(n[2].key, 46);
    // Both notes of a chord start together, here right after the first quarter.
    EXPECT_EQ(n[2].start, 48);
    // A dotted eighth is 24 + 12.
    EXPECT_EQ(n[2].length, 36);
    // A pitch may be given as a bare key number instead of a name.
    EXPECT_EQ(n[3].key, 36);
    // The first quarter, the chord and the sixteenth rest of 12 come before it; its own 96 then
    // completes the bar of 192.
    EXPECT_EQ(n[3].start, 48 + 36 + 12);
    EXPECT_EQ(n[4].start, 192);  // the repeat starts a whole note later
    EXPECT_EQ(s.length, 384);
    EXPECT_EQ(s.Ticks(48), 120);  // a quarter at 60 a minute is one second
}

TEST(MusicScore, RejectsBadScores) {
    // The last three go past a limit: channels end at 15, programs at 127, and a tempo of 5 is too
    // slow.
    const char* cases[] = {
        "track a channel=0\nC4/4\ntrack b channel=1\nC4/2\n",  // tracks of different lengths
        "track a channel=0\nH4/4\n",                           // no such pitch
        "track a channel=0\nC4/5\n",                           // no such length
        "track a channel=0\nC4/4\ntrack b channel=0\nC4/4\n",  // one channel twice
        "C4/4\n",                                              // notes before a track
        "track a channel=16\nC4/4\n",
        "track a channel=0 g=128\nC4/4\n",
        "tempo 5\ntrack a channel=0\nC4/4\n",
    };
    for (const char* text : cases) {
        music::Score s;
        std::string error;
        EXPECT_FALSE(music::ParseScore(text, &s, &error)) << text;
        // Searching backwards from position 0 can only match at the very start, so this tests the
        // prefix.
        EXPECT_EQ(error.rfind("line ", 0), 0u) << text;
    }
}

TEST(Xmidi, LongDelaysAreRunsOfBytesAndNotesCarryDurations) {
    music::Score s;
    ASSERT_TRUE(music::ParseScore("tempo 60\ntrack a channel=0 g=5 f=6 s=7\nr/1 C4/4\n", &s, nullptr));
    // Set 1 takes the second program of the track, f=6, which the program change below confirms.
    const auto x = music::WriteXmidi(s, 1);
    // The note waits 480 ticks: 127 + 127 + 127 + 99, then note-on, key, velocity, duration 119.
    const std::vector<uint8_t> note = {127, 127, 127, 99, 0x90, 60, 90, 119};
    EXPECT_NE(std::search(x.begin(), x.end(), note.begin(), note.end()), x.end());
    const std::vector<uint8_t> program = {0xC0, 6};
    EXPECT_NE(std::search(x.begin(), x.end(), program.begin(), program.end()), x.end());
    music::XmidiSummary sum;
    std::string error;
    ASSERT_TRUE(music::ParseXmidi(x, &sum, &error)) << error;
    EXPECT_EQ(sum.sequences, 1);
    EXPECT_EQ(sum.notes, 1);
    EXPECT_EQ(sum.timbres, 1);
    // The note starts at 480 and sounds for 119 ticks, while the piece runs on to the full 600.
    EXPECT_EQ(sum.last_note_end, 599);
    EXPECT_EQ(sum.length_ticks, 600);
}

TEST(Xmidi, ParseRejectsCutFiles) {
    music::Score s;
    ASSERT_TRUE(music::ParseScore("track a channel=0\nC4/4 D4/4\n", &s, nullptr));
    const auto x = music::WriteXmidi(s, 0);
    music::XmidiSummary sum;
    // Two cuts fall near the start and two at the very end, so even a single missing byte must be
    // noticed.
    for (size_t cut : {size_t(10), size_t(30), x.size() - 3, x.size() - 1}) {
        std::vector<uint8_t> part(x.begin(), x.begin() + long(cut));
        EXPECT_FALSE(music::ParseXmidi(part, &sum, nullptr)) << cut;
    }
}

// Every piece in every set reads back with the notes of its score, lasts 30 to 90 seconds, ends
// after its last note and plays the programs of its set.
TEST(MusicFiles, EveryPieceInEverySetMatchesItsScore) {
    for (const char* piece : {"velta2", "map__1c", "trade2c", "calam5j"}) {
        music::Score score;
        std::string error;
        ASSERT_TRUE(music::ParseScore(ReadText(SourceFile(std::string("music/") + piece + ".txt")), &score, &error))
            << piece << ": " << error;
        int notes = 0, programs = 0;
        // Channel 9, counted from 0, is the MIDI percussion channel and is expected to have no
        // program change of its own.
        for (const auto& t : score.tracks) notes += int(t.notes.size()), programs += t.channel != 9;
        std::vector<std::vector<uint8_t>> sets;
        for (char set : {'g', 'f', 's'}) {
            // The brackets make the letter join the string first; "music/" + set would move a
            // pointer instead of adding text. Set g of velta2 gives music/gvelta2.xmi.
            const std::string name = "music/" + (set + std::string(piece)) + ".xmi";
            const auto data = ReadBytes(DataFile(name));
            music::XmidiSummary sum;
            ASSERT_TRUE(music::ParseXmidi(data, &sum, &error)) << name << ": " << error;
            EXPECT_EQ(sum.notes, notes) << name;
            EXPECT_EQ(sum.programs, programs) << name;
            EXPECT_GE(sum.length_ticks, 30 * music::kTicksPerSecond) << name;
            EXPECT_LE(sum.length_ticks, 90 * music::kTicksPerSecond) << name;
            EXPECT_LE(sum.last_note_end, sum.length_ticks) << name;
            // Byte equality ties the generated file to both the current score and the current
            // writer.
            EXPECT_EQ(data, music::WriteXmidi(score, music::SetIndex(set))) << name << " is not made from its score";
            // The game's own reader sees the same notes (each with its note-off) and the same length.
            std::vector<plat::audio::XmidiSequence> seqs;
            ASSERT_TRUE(plat::audio::ParseXmidi(data.data(), data.size(), &seqs, &error)) << name << ": " << error;
            ASSERT_EQ(seqs.size(), 1u) << name;
            int ons = 0, offs = 0;
            // The upper half of a status byte is the kind of event and the lower half the channel,
            // so the mask counts notes on every channel.
            for (const auto& e : seqs[0].events) ons += (e.status & 0xF0) == 0x90, offs += (e.status & 0xF0) == 0x80;
            EXPECT_EQ(ons, notes) << name;
            EXPECT_EQ(offs, notes) << name;
            EXPECT_EQ(int(seqs[0].length), sum.length_ticks) << name;
            sets.push_back(data);
        }
        // The sets were stored in the order g, f, s, so this compares g with f.
        EXPECT_NE(sets[0], sets[1]) << piece << ": the sets should differ in their instruments";
    }
}

}  // namespace
