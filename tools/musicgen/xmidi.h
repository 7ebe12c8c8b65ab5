// XMIDI files: "FORM XDIR" with the sequence count, then "CAT XMID" holding one "FORM XMID" with
// its TIMB (programs used) and EVNT chunks. Events are MIDI messages in 120 Hz time, each preceded
// by its delay as a run of bytes below 0x80 that add up; a note-on carries its duration as a
// variable-length number and has no note-off.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "score.h"

namespace music {

// The score played with the programs of set (0 g, 1 f, 2 s).
std::vector<uint8_t> WriteXmidi(const Score& score, int set);

// What a parse of an XMIDI file finds in its first sequence.
struct XmidiSummary {
    int sequences = 0;
    int notes = 0;
    int programs = 0;       // program-change events
    int length_ticks = 0;   // time of the end-of-track event
    int last_note_end = 0;  // latest note end in ticks
    int timbres = 0;        // TIMB entries
};
// false with *error set when the file is no XMIDI file or an event runs past its chunk.
bool ParseXmidi(const std::vector<uint8_t>& data, XmidiSummary* out, std::string* error);

}  // namespace music
