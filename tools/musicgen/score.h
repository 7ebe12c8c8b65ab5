// Scores in a small text notation, turned into timed note events for one of the music sets.
//
// A score holds "title", "tempo" (quarter notes a minute) and "track" lines; every other line
// adds notes to the track above it. A track line names the MIDI channel and the General MIDI
// program of each set: "track NAME channel=C g=P f=P s=P volume=V pan=P". Note tokens are
// PITCH/LEN: pitches C4 (middle C), F#3, Bb2, a number for a drum key, "r" for a rest, several
// pitches joined by '+' for a chord; LEN is 1, 2, 4, 8, 16 or 32 (6 and 12 for triplets) with an
// optional '.' for dotted. "v=N" sets the velocity of the notes after it, '|' marks a bar and is
// only read by the eye, and a line ending in "*N" is played N times. '#' at the start of a
// word begins a comment. Every track must come out the same length, so that the piece loops.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace music {

constexpr int kUnitsPerWhole = 192;  // score time is counted in 1/192 of a whole note
constexpr int kTicksPerSecond = 120;

struct Note {
    int start = 0;   // score units
    int length = 0;  // score units
    int key = 60;
    int velocity = 90;
};

struct Track {
    std::string name;
    int channel = 0;
    int program[3] = {0, 0, 0};  // sets g, f, s
    int volume = 100, pan = 64;
    std::vector<Note> notes;
    int length = 0;  // score units
};

struct Score {
    std::string title;
    int tempo = 100;
    std::vector<Track> tracks;
    int length = 0;  // score units, the same for every track

    // Score units to 120 Hz ticks.
    int Ticks(int units) const;
};

// false with *error set ("line N: ...") on a bad token, channel or program, or tracks of
// different lengths.
bool ParseScore(const std::string& text, Score* out, std::string* error);

// Index of a set letter: 'g' 0, 'f' 1, 's' 2, -1 otherwise.
int SetIndex(char set);

}  // namespace music
