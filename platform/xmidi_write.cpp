// The XMIDI writer.
#include "platform/xmidi_write.h"

#include <algorithm>
#include <cstring>

#include "platform/xmidi.h"

namespace plat::audio {
namespace {

// Builds the whole image in one growing byte vector. Each chunk is opened with a zero length,
// filled, and closed by patching in the real length, so a nested chunk must be closed before its
// parent. WriteXmidi emits the directory, then a FORM for each sequence, whose events PutEvents
// sorts and encodes as delays and messages.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void PutId(std::vector<uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }

// Seven bits go in a byte, highest group first, with the top bit set on all but the last. The
// groups are collected lowest first and written backwards: 200 becomes 0x81 0x48.
void PutVlq(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = v & 0x7F;
    while (v >>= 7) bytes[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
    while (n) out.push_back(bytes[--n]);
}

// Opens a chunk; returns where its length goes.
size_t Open(std::vector<uint8_t>& out, const char* id) {
    PutId(out, id);
    Put32(out, 0);
    // An offset stays valid when the vector reallocates, where a pointer would not.
    return out.size() - 4;
}

void Close(std::vector<uint8_t>& out, size_t length_at) {
    const uint32_t length = static_cast<uint32_t>(out.size() - length_at - 4);
    for (int i = 0; i < 4; ++i) out[length_at + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
    // The pad byte is added after the length is taken, so this chunk does not count it but its
    // parent does.
    if (length & 1) out.push_back(0);
}

void PutEvents(std::vector<uint8_t>& out, std::vector<ScoreEvent> events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const ScoreEvent& a, const ScoreEvent& b) { return a.tick < b.tick; });
    uint32_t tick = 0;
    for (const ScoreEvent& e : events) {
        const int n = MidiDataBytes(e.status);
        // Skipping before tick moves on leaves the delay to the next written event.
        if (n == 0) continue;
        // Delay bytes stay below 0x80 and add up: 300 ticks become 127, 127, 46, and a zero gap
        // writes nothing.
        for (uint32_t gap = e.tick - tick; gap; ) {
            const uint32_t part = std::min<uint32_t>(gap, 0x7F);
            out.push_back(static_cast<uint8_t>(part));
            gap -= part;
        }
        tick = e.tick;
        out.push_back(e.status);
        out.push_back(e.data1 & 0x7F);
        if (n == 2) out.push_back(e.data2 & 0x7F);
        if ((e.status & 0xF0) == 0x90) PutVlq(out, e.duration);
    }
    // Let the last notes finish before the end of the track.
    uint32_t last = tick;
    for (const ScoreEvent& e : events)
        if ((e.status & 0xF0) == 0x90) last = std::max(last, e.tick + e.duration);
    for (uint32_t gap = last - tick; gap; ) {
        const uint32_t part = std::min<uint32_t>(gap, 0x7F);
        out.push_back(static_cast<uint8_t>(part));
        gap -= part;
    }
    out.push_back(0xFF);
    out.push_back(0x2F);
    out.push_back(0x00);
}

}  // namespace

std::vector<uint8_t> WriteXmidi(const std::vector<std::vector<ScoreEvent>>& sequences) {
    std::vector<uint8_t> out;
    const size_t dir = Open(out, "FORM");
    PutId(out, "XDIR");
    const size_t info = Open(out, "INFO");
    // The count goes low byte first, unlike the chunk lengths.
    out.push_back(static_cast<uint8_t>(sequences.size()));
    out.push_back(static_cast<uint8_t>(sequences.size() >> 8));
    Close(out, info);
    Close(out, dir);
    const size_t cat = Open(out, "CAT ");
    PutId(out, "XMID");
    for (const auto& seq : sequences) {
        const size_t form = Open(out, "FORM");
        PutId(out, "XMID");
        const size_t evnt = Open(out, "EVNT");
        PutEvents(out, seq);
        Close(out, evnt);
        Close(out, form);
    }
    Close(out, cat);
    return out;
}

}  // namespace plat::audio
