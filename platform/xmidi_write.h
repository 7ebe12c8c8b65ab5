// Writes XMIDI images for the media tools: "FORM XDIR" with the sequence count, then one
// "FORM XMID" with an "EVNT" chunk per sequence inside "CAT XMID".
#pragma once

#include <cstdint>
#include <vector>

namespace plat::audio {

// One event of a score: a channel message at a tick (120 a second). A note-on (0x9n with a
// velocity above 0) sounds for duration ticks; other messages ignore duration.
struct ScoreEvent {
    uint32_t tick = 0;
    uint8_t status = 0, data1 = 0, data2 = 0;
    uint32_t duration = 0;
};

// The events of each sequence are sorted by tick (stably) before writing.
std::vector<uint8_t> WriteXmidi(const std::vector<std::vector<ScoreEvent>>& sequences);

}  // namespace plat::audio
