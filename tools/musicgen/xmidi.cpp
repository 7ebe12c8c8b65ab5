/*
 * Writes a score as an XMIDI file for one set and reads such a file back into a summary.
 * WriteXmidi collects timed messages, sorts them, turns the times into delays and then wraps the
 * result from the innermost chunk outwards, since a chunk's length must be known before its header
 * is written. ParseXmidi goes the other way, from the outer form down to the event bytes, and
 * succeeds only at an end-of-track event.
 */
#include "xmidi.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

namespace music {
namespace {

// Splits off seven bits at a time, lowest first, then writes them in reverse; each byte but the
// last has its high bit set. 200 becomes 0x81 0x48.
void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = uint8_t(v & 0x7F);
    while (v >>= 7) bytes[n++] = uint8_t(0x80 | (v & 0x7F));
    while (n) out.push_back(bytes[--n]);
}

// 300 ticks become 127, 127, 46. Zero writes nothing, so messages of the same tick follow each
// other directly.
void PutDelay(std::vector<uint8_t>& out, int ticks) {
    for (; ticks > 0; ticks -= 127) out.push_back(uint8_t(std::min(ticks, 127)));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

// An IFF chunk: tag, big-endian length, body, a pad byte to even length.
void PutChunk(std::vector<uint8_t>& out, const char* tag, const std::vector<uint8_t>& body) {
    PutTag(out, tag);
    PutBe32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2) out.push_back(0);
}

// One MIDI message with its absolute time; for a note, bytes also holds the duration.
struct Event {
    int tick;
    int order;  // set-up messages first, then notes in score order
    std::vector<uint8_t> bytes;
};

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

}  // namespace

// set indexes program directly, so it must be 0, 1 or 2; the -1 of SetIndex must not get here.
std::vector<uint8_t> WriteXmidi(const Score& score, int set) {
    std::vector<Event> events;
    std::set<std::pair<int, int>> timbres;
    int order = 0;
    for (const Track& t : score.tracks) {
        const uint8_t ch = uint8_t(t.channel);
        // Channel 9, counted from 0, is the General MIDI percussion channel; it gets no program
        // change and no TIMB entry.
        if (t.channel != 9) {
            events.push_back({0, order++, {uint8_t(0xC0 | ch), uint8_t(t.program[set])}});
            timbres.insert({t.program[set], 0});
        }
        events.push_back({0, order++, {uint8_t(0xB0 | ch), 7, uint8_t(t.volume)}});
        events.push_back({0, order++, {uint8_t(0xB0 | ch), 10, uint8_t(t.pan)}});
    }
    for (const Track& t : score.tracks)
        for (const Note& n : t.notes) {
            const int on = score.Ticks(n.start);
            // Converts the end position, not the length, so a note's end and the next one's start
            // round alike.
            const int off = score.Ticks(n.start + n.length);
            Event e{on, order++, {uint8_t(0x90 | t.channel), uint8_t(n.key), uint8_t(n.velocity)}};
            // A quarter from tick 0 to 72 lasts 71; the minimum of 1 keeps very short notes from
            // reaching zero.
            PutVarLen(e.bytes, uint32_t(std::max(1, off - on - 1)));  // a breath before the next note
            events.push_back(std::move(e));
        }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> evnt;
    int now = 0;
    for (const Event& e : events) {
        // Relies on the sort: a negative difference would write no delay and shift the later
        // events.
        PutDelay(evnt, e.tick - now);
        now = e.tick;
        evnt.insert(evnt.end(), e.bytes.begin(), e.bytes.end());
    }
    // Carries the time on to the end of the score, so a closing rest still counts.
    PutDelay(evnt, score.Ticks(score.length) - now);
    evnt.insert(evnt.end(), {0xFF, 0x2F, 0x00});

    std::vector<uint8_t> timb;
    // The count is stored low byte first, unlike the chunk lengths. The set has merged tracks that
    // share a program.
    timb.push_back(uint8_t(timbres.size()));
    timb.push_back(uint8_t(timbres.size() >> 8));
    for (auto [patch, bank] : timbres) {
        timb.push_back(uint8_t(patch));
        timb.push_back(uint8_t(bank));
    }
    std::vector<uint8_t> xmid;
    PutTag(xmid, "XMID");
    PutChunk(xmid, "TIMB", timb);
    PutChunk(xmid, "EVNT", evnt);
    std::vector<uint8_t> cat;
    // The type tag is part of the body, so the length of the enclosing chunk covers it.
    PutTag(cat, "XMID");
    PutChunk(cat, "FORM", xmid);
    std::vector<uint8_t> xdir;
    PutTag(xdir, "XDIR");
    PutChunk(xdir, "INFO", {1, 0});
    std::vector<uint8_t> file;
    PutChunk(file, "FORM", xdir);
    PutChunk(file, "CAT ", cat);
    return file;
}

bool ParseXmidi(const std::vector<uint8_t>& d, XmidiSummary* out, std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = what;
        return false;
    };
    XmidiSummary s;
    // 22 bytes reach to the end of the sequence count, so the fixed offsets up to d[21] can be
    // read.
    if (d.size() < 22 || std::memcmp(&d[0], "FORM", 4) || std::memcmp(&d[8], "XDIR", 4)) return fail("no XDIR form");
    const size_t xdir_end = 8 + size_t(Be32(&d[4]));
    if (xdir_end > d.size() || std::memcmp(&d[12], "INFO", 4) || Be32(&d[16]) < 2) return fail("no INFO chunk");
    s.sequences = d[20] | d[21] << 8;
    size_t pos = xdir_end + (xdir_end % 2);
    // From pos: CAT header at 0, its type at 8, FORM header at 12, its type at 20, first inner
    // chunk at 24.
    if (pos + 16 > d.size() || std::memcmp(&d[pos], "CAT ", 4) || std::memcmp(&d[pos + 8], "XMID", 4) ||
        std::memcmp(&d[pos + 12], "FORM", 4) || pos + 24 > d.size() || std::memcmp(&d[pos + 20], "XMID", 4))
        return fail("no XMID form");
    if (pos + 8 + size_t(Be32(&d[pos + 4])) > d.size()) return fail("the XMID catalogue runs past the file");
    const size_t form_end = pos + 20 + size_t(Be32(&d[pos + 16]));
    if (form_end > d.size()) return fail("the XMID form runs past the file");
    pos += 24;
    const uint8_t* ev = nullptr;
    size_t ev_size = 0;
    // Chunks with other tags are skipped, and a later EVNT replaces an earlier one.
    while (pos + 8 <= form_end) {
        const size_t size = Be32(&d[pos + 4]);
        if (pos + 8 + size > form_end) return fail("chunk runs past its form");
        if (!std::memcmp(&d[pos], "TIMB", 4) && size >= 2) s.timbres = d[pos + 8] | d[pos + 9] << 8;
        if (!std::memcmp(&d[pos], "EVNT", 4)) {
            ev = &d[pos + 8];
            ev_size = size;
        }
        pos += 8 + size + (size % 2);
    }
    if (!ev) return fail("no EVNT chunk");
    size_t i = 0;
    int now = 0;
    auto varlen = [&](uint32_t* v) {
        *v = 0;
        // Four bytes of seven bits stay below 2^28, so the cast of a duration to int keeps its
        // value.
        for (int n = 0; n < 4; ++n) {
            if (i >= ev_size) return false;
            const uint8_t b = ev[i++];
            *v = (*v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    };
    while (i < ev_size) {
        if (ev[i] < 0x80) {
            now += ev[i++];
            continue;
        }
        const uint8_t status = ev[i++];
        const int kind = status & 0xF0;
        uint32_t len = 0;
        if (status == 0xFF) {
            if (i >= ev_size) return fail("meta event cut short");
            const uint8_t type = ev[i++];
            if (!varlen(&len) || i + len > ev_size) return fail("meta event cut short");
            i += len;
            // The single way to succeed; bytes after this event are not read, and out is written
            // nowhere else.
            if (type == 0x2F) {
                s.length_ticks = now;
                *out = s;
                return true;
            }
        } else if (status == 0xF0 || status == 0xF7) {
            if (!varlen(&len) || i + len > ev_size) return fail("system event cut short");
            i += len;
        } else if (kind == 0x90) {
            if (i + 2 > ev_size) return fail("note cut short");
            i += 2;
            if (!varlen(&len)) return fail("note duration cut short");
            ++s.notes;
            // A note that began earlier may end later than the newest one, hence the maximum.
            s.last_note_end = std::max(s.last_note_end, now + int(len));
        } else {
            // Program change and channel pressure carry one data byte, the other channel messages
            // two.
            const size_t n = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (i + n > ev_size) return fail("event cut short");
            if (kind == 0xC0) ++s.programs;
            i += n;
        }
    }
    return fail("no end-of-track event");
}

}  // namespace music
