// The XMIDI reader.
#include "platform/xmidi.h"

#include <algorithm>
#include <cstring>

namespace plat::audio {
namespace {

// Reads XMIDI images into sequences of time-ordered MIDI events. ParseXmidi checks the outer chunk
// and starts Reader::Chunks, which enters nested groups and hands each EVNT chunk to Events; that
// adds one sequence to the list. The first failure stores its message in Reader and passes false
// up through every level, so the caller's list is replaced only when the whole image was read.
constexpr size_t kMaxEvents = 2000000;

uint32_t Be32(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

struct Reader {
    const uint8_t* data;
    size_t size;
    std::vector<XmidiSequence>* out;
    std::string error;

    bool Fail(const char* text) {
        error = text;
        return false;
    }

    // Reads a variable-length quantity (7 bits a byte, high bit set on all but the last).
    bool Vlq(size_t* pos, size_t end, uint32_t* value) {
        // At most four bytes are taken, giving 28 bits: 0x81 0x00 is 128. On failure the position
        // may have moved, but the value is not set.
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            if (*pos >= end) return false;
            const uint8_t b = data[(*pos)++];
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80)) {
                *value = v;
                return true;
            }
        }
        return false;
    }

    bool Events(size_t pos, size_t end) {
        XmidiSequence seq;
        uint32_t tick = 0;
        bool ended = false;
        while (pos < end && !ended) {
            // A byte below 0x80 in this place is an interval, so there is no running status. 0x7F
            // 0x05 waits 132 ticks.
            uint8_t b = data[pos];
            if (b < 0x80) {  // an interval: consecutive bytes below 0x80 add up
                while (pos < end && data[pos] < 0x80) tick += data[pos++];
                continue;
            }
            ++pos;
            // Checked before a note adds its two events, so the list can pass the limit by one.
            if (seq.events.size() >= kMaxEvents) return Fail("too many events");
            if (b == 0xFF) {
                if (pos >= end) return Fail("meta event cut short");
                const uint8_t type = data[pos++];
                uint32_t length = 0;
                // Comparing with end - pos cannot overflow, because pos never exceeds end.
                if (!Vlq(&pos, end, &length) || length > end - pos) return Fail("meta event cut short");
                pos += length;
                // End of track: the rest of the chunk is ignored. Other meta events are skipped,
                // tempo included, and a chunk may also simply run out.
                if (type == 0x2F) ended = true;
                continue;
            }
            if (b == 0xF0 || b == 0xF7) {
                uint32_t length = 0;
                if (!Vlq(&pos, end, &length) || length > end - pos) return Fail("system exclusive cut short");
                pos += length;
                continue;
            }
            const int n = MidiDataBytes(b);
            // 0xF0, 0xF7 and 0xFF were handled above, so this refuses the remaining system
            // messages.
            if (n == 0) return Fail("unknown status byte");
            if (end - pos < static_cast<size_t>(n)) return Fail("event cut short");
            MidiEvent e{tick, b, data[pos], static_cast<uint8_t>(n == 2 ? data[pos + 1] : 0)};
            pos += n;
            if (e.data1 >= 0x80 || e.data2 >= 0x80) return Fail("bad data byte");
            seq.events.push_back(e);
            // A note-on carries its duration, from which the note-off is made at once: 0x93 at
            // tick 10 lasting 20 adds 0x83 at tick 30. The current tick does not move.
            if ((b & 0xF0) == 0x90) {
                uint32_t duration = 0;
                if (!Vlq(&pos, end, &duration)) return Fail("note duration cut short");
                seq.events.push_back({tick + duration, static_cast<uint8_t>(0x80 | (b & 0x0F)), e.data1, 0});
            }
        }
        // Note-offs were added ahead of their time. A stable sort keeps file order within a tick,
        // so a note ending where the same note restarts is released first.
        std::stable_sort(seq.events.begin(), seq.events.end(),
                         [](const MidiEvent& a, const MidiEvent& c) { return a.tick < c.tick; });
        seq.length = tick;
        // A last note may sound beyond the final interval.
        if (!seq.events.empty()) seq.length = std::max(seq.length, seq.events.back().tick);
        out->push_back(std::move(seq));
        return true;
    }

    // Walks the chunks in [pos, end); nested FORM and CAT chunks are entered.
    bool Chunks(size_t pos, size_t end, int depth) {
        // Limits the recursion, whatever nesting the data claims.
        if (depth > 4) return Fail("chunks nested too deep");
        while (pos + 8 <= end) {
            const uint8_t* id = data + pos;
            const size_t length = Be32(id + 4);
            const size_t body = pos + 8;
            if (length > end - body) return Fail("chunk runs past the end");
            if (std::memcmp(id, "FORM", 4) == 0 || std::memcmp(id, "CAT ", 4) == 0) {
                if (length < 4) return Fail("empty group chunk");
                // Four bytes of group type follow the header; they are skipped unchecked.
                if (!Chunks(body + 4, body + length, depth + 1)) return false;
            } else if (std::memcmp(id, "EVNT", 4) == 0) {
                if (!Events(body, body + length)) return false;
            }
            // Odd bodies are followed by a pad byte. Chunks of other kinds are passed over here
            // too.
            pos = body + length + (length & 1);
        }
        return true;
    }
};

}  // namespace

// Counts by the high half of the status alone. 0 means a data byte or a system message, which
// Events must treat separately.
int MidiDataBytes(uint8_t status) {
    switch (status & 0xF0) {
        case 0x80: case 0x90: case 0xA0: case 0xB0: case 0xE0: return 2;
        case 0xC0: case 0xD0: return 1;
        default: return 0;
    }
}

bool ParseXmidi(const uint8_t* data, size_t size, std::vector<XmidiSequence>* sequences, std::string* error) {
    std::vector<XmidiSequence> found;
    Reader r{data, size, &found, {}};
    const bool iff = data && size >= 12 && (std::memcmp(data, "FORM", 4) == 0 || std::memcmp(data, "CAT ", 4) == 0);
    if (!iff) r.error = "not an XMIDI file";
    // Chunks has already set the message when it returns false, so only an empty result needs one
    // here.
    if (iff && r.Chunks(0, size, 0) && found.empty()) r.error = "no sequence in the file";
    if (!r.error.empty()) {
        if (error) *error = r.error;
        return false;
    }
    *sequences = std::move(found);
    return true;
}

}  // namespace plat::audio
