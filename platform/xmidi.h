// XMIDI music images: IFF "FORM XDIR" / "CAT XMID" / "FORM XMID" / "EVNT" (a single "FORM XMID"
// alone is also accepted). Timing is a fixed 120 ticks a second; a note-on carries its duration,
// which the reader turns into a separate note-off. Loop controllers 116/117 stay in the event list
// for the player (see MusicPlayer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat::audio {

constexpr int kXmidiTicksPerSecond = 120;

// A channel message at a tick (status 0x80..0xEF with its one or two data bytes).
struct MidiEvent {
    uint32_t tick = 0;
    uint8_t status = 0, data1 = 0, data2 = 0;
    bool operator==(const MidiEvent&) const = default;
};

struct XmidiSequence {
    std::vector<MidiEvent> events;  // in tick order, note-offs included
    uint32_t length = 0;            // ticks up to the end of the last event or note
};

// Reads every sequence of the image. Returns false with *error on a damaged or foreign image.
bool ParseXmidi(const uint8_t* data, size_t size, std::vector<XmidiSequence>* sequences, std::string* error);

// Data bytes a channel message of this status carries (1 or 2; 0 for non-channel statuses).
int MidiDataBytes(uint8_t status);

}  // namespace plat::audio
