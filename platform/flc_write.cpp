// FLC encoding: frame chunks built from whole frames, then the header and the ring frame.
#include "platform/flc_write.h"

#include <algorithm>
#include <cstring>

#include "platform/flc.h"

namespace plat {
namespace {

// Builds an FLC file in memory from whole frames. AddFrame has EncodeFrame compare the new picture
// and palette with the copies of the last ones, appends the resulting chunk to body_ and then
// replaces those copies. Finish encodes one more frame, from the last picture back to the first,
// and puts the header in front. Counts and lengths that are known only afterwards are written as
// zeros and patched through Set16 and Set32.
void Put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void Set16(std::vector<uint8_t>& out, size_t at, unsigned v) {
    out[at] = static_cast<uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    Set16(out, at, v & 0xFFFF);
    Set16(out, at + 2, v >> 16);
}

// Appends a sub-chunk, padded to an even length.
void PutChunk(std::vector<uint8_t>& out, uint16_t type, const std::vector<uint8_t>& body) {
    // The stated length includes the six header bytes and the padding: a body of 7 bytes gives 14.
    // A reader that steps by this length lands on the next chunk.
    const size_t len = 6 + body.size() + (body.size() & 1);
    Put32(out, static_cast<uint32_t>(len));
    Put16(out, type);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
}

// Palette packets for the colours of palette that differ from prev (every colour when prev is
// null); empty when nothing changed.
std::vector<uint8_t> PaletteBody(const uint8_t* prev, const uint8_t* palette) {
    auto differs = [&](int i) { return !prev || std::memcmp(prev + i * 3, palette + i * 3, 3) != 0; };
    std::vector<uint8_t> body;
    Put16(body, 0);
    int packets = 0, index = 0;
    for (int i = 0; i < 256;) {
        if (!differs(i)) {
            ++i;
            continue;
        }
        int j = i;
        while (j < 256 && differs(j)) ++j;
        // The skip is counted from the end of the previous packet, not from colour 0. If colours 3
        // to 5 and 10 changed, the packets are skip 3, count 3 and then skip 4, count 1.
        body.push_back(static_cast<uint8_t>(i - index));
        body.push_back(static_cast<uint8_t>((j - i) & 0xFF));  // 0 stands for 256
        body.insert(body.end(), palette + i * 3, palette + j * 3);
        ++packets;
        index = i = j;
    }
    // An empty body tells EncodeFrame to leave the palette chunk out altogether.
    if (packets == 0) return {};
    Set16(body, 0, packets);
    return body;
}

// Length of the run of equal bytes at p, at most limit. n has to be at least 1, as the first byte
// is counted untested.
int RunLength(const uint8_t* p, int n, int limit) {
    int r = 1;
    while (r < n && r < limit && p[r] == p[0]) ++r;
    return r;
}

}  // namespace

// Codes each row by itself, so no packet crosses a row end. The row 7 7 7 1 2 2 3 becomes packet
// count 2, then 3 and 7 for the run, then -4 and the literals 1 2 2 3: the pair of 2s stays among
// the literals because splitting them would cost more.
std::vector<uint8_t> FlcEncodeByteRun(const uint8_t* pixels, int width, int height) {
    std::vector<uint8_t> out;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * width;
        const size_t count_at = out.size();
        out.push_back(0);
        int packets = 0;
        for (int x = 0; x < width; ++packets) {
            // Counts are signed bytes, so a run stops at 127 while a literal packet, stored as a
            // negative count, may reach 128.
            const int run = RunLength(row + x, width - x, 127);
            if (run >= 2) {
                out.push_back(static_cast<uint8_t>(run));
                out.push_back(row[x]);
                x += run;
                continue;
            }
            int len = 1;  // literal bytes until a run of three starts
            while (x + len < width && len < 128 && RunLength(row + x + len, width - x - len, 3) < 3) ++len;
            out.push_back(static_cast<uint8_t>(-len & 0xFF));
            out.insert(out.end(), row + x, row + x + len);
            x += len;
        }
        // The count is one byte and a wide row can need more packets, so it is capped at 255.
        // DecodeChunk goes by the width and ignores it.
        out[count_at] = static_cast<uint8_t>(std::min(packets, 255));
    }
    return out;
}

// Writes only the lines that differ, as pairs of pixels. Both pictures need width x height bytes.
// Lines left unchanged at the bottom produce no output, since pending_skip is written only when
// another changed line follows.
std::vector<uint8_t> FlcEncodeDelta(const uint8_t* prev, const uint8_t* pixels, int width, int height) {
    std::vector<uint8_t> out;
    Put16(out, 0);
    const int words = width / 2;
    int entries = 0, pending_skip = 0;
    for (int y = 0; y < height; ++y) {
        const size_t base = static_cast<size_t>(y) * width;
        const uint8_t* a = prev + base;
        const uint8_t* b = pixels + base;
        if (std::memcmp(a, b, width) == 0) {
            ++pending_skip;
            continue;
        }
        // A skip word has its two top bits set, which limits it to 16384 lines (0xC000). Three
        // unchanged lines give 0xFFFD.
        for (; pending_skip > 0; pending_skip -= std::min(pending_skip, 16384))
            Put16(out, (0x10000 - std::min(pending_skip, 16384)) & 0xFFFF);
        // With width 5, two words cover pixels 0 to 3, and pixel 4 travels in this word. It has to
        // come before the packet count, because the count ends the words in front of a line.
        if ((width & 1) && a[width - 1] != b[width - 1]) Put16(out, 0x8000 | b[width - 1]);

        auto differs = [&](int i) { return a[2 * i] != b[2 * i] || a[2 * i + 1] != b[2 * i + 1]; };
        auto word_run = [&](int i, int end) {
            int r = 1;
            while (i + r < end && r < 127 && b[2 * (i + r)] == b[2 * i] && b[2 * (i + r) + 1] == b[2 * i + 1]) ++r;
            return r;
        };
        const size_t count_at = out.size();
        Put16(out, 0);
        int packets = 0, done = 0;  // done: words passed by earlier packets
        for (int i = 0; i < words;) {
            if (!differs(i)) {
                ++i;
                continue;
            }
            // Recoding one unchanged word costs two bytes, as much as the skip and count of a new
            // packet, so the span runs on across it.
            int end = i;  // a changed span, bridging single unchanged words
            while (end < words && (differs(end) || (end + 1 < words && differs(end + 1)))) ++end;
            int skip = 2 * (i - done);
            // A skip byte holds at most 255, and 254 is the largest even value. A gap of 200
            // words, 400 bytes, becomes a packet with skip 254 and count 0, then a skip of 146 on
            // the next packet.
            for (; skip > 254; skip -= 254, ++packets) {
                out.push_back(254);
                out.push_back(0);
            }
            for (int k = i; k < end; ++packets) {
                out.push_back(static_cast<uint8_t>(skip));
                // Only the first packet of a span carries the skip; the others start where the one
                // before ended.
                skip = 0;
                const int run = word_run(k, end);
                if (run >= 3) {
                    // The sign is the reverse of the byte-run coding: negative repeats a word,
                    // positive is followed by literal words.
                    out.push_back(static_cast<uint8_t>(-run & 0xFF));
                    out.push_back(b[2 * k]);
                    out.push_back(b[2 * k + 1]);
                    k += run;
                    continue;
                }
                int len = 1;
                while (k + len < end && len < 127 && word_run(k + len, end) < 3) ++len;
                out.push_back(static_cast<uint8_t>(len));
                out.insert(out.end(), b + 2 * k, b + 2 * (k + len));
                k += len;
            }
            done = i = end;
        }
        Set16(out, count_at, packets);
        ++entries;
    }
    Set16(out, 0, entries);
    return out;
}

// Bad sizes are only recorded here; AddFrame then returns false and Finish returns an empty file.
// The limit is the one ParseFlcHeader applies.
FlcWriter::FlcWriter(int width, int height, uint32_t speed_ms)
    : width_(width), height_(height), speed_ms_(speed_ms),
      valid_(width >= 1 && height >= 1 && width <= kFlcMaxSide && height <= kFlcMaxSide) {}

// Null prev pointers mean there is no earlier frame: the whole palette is written and a delta is
// not tried. When neither picture nor palette changed, the result is a bare 16-byte frame header
// with no sub-chunks, which still takes up its display time.
std::vector<uint8_t> FlcWriter::EncodeFrame(const uint8_t* prev_pixels, const uint8_t* prev_palette,
                                            const uint8_t* pixels, const uint8_t* palette) const {
    std::vector<uint8_t> frame;
    Put32(frame, 0);
    Put16(frame, kFlcFrameType);
    Put16(frame, 0);  // sub-chunks
    for (int i = 0; i < 4; ++i) Put16(frame, 0);  // delay, reserved, width and height overrides
    int chunks = 0;

    const std::vector<uint8_t> pal = PaletteBody(prev_palette, palette);
    if (!pal.empty()) {
        PutChunk(frame, kFlcColor256, pal);
        ++chunks;
    }
    const size_t area = static_cast<size_t>(width_) * height_;
    if (!prev_pixels || std::memcmp(prev_pixels, pixels, area) != 0) {
        std::vector<uint8_t> best = FlcEncodeByteRun(pixels, width_, height_);
        uint16_t type = kFlcByteRun;
        if (prev_pixels) {
            std::vector<uint8_t> delta = FlcEncodeDelta(prev_pixels, pixels, width_, height_);
            // Only a strictly smaller coding replaces the current choice, so a tie keeps the byte
            // run over the delta, and either of them over the plain copy.
            if (delta.size() < best.size()) {
                best.swap(delta);
                type = kFlcDeltaFlc;
            }
        }
        if (area < best.size()) {
            best.assign(pixels, pixels + area);
            type = kFlcCopy;
        }
        PutChunk(frame, type, best);
        ++chunks;
    }
    Set32(frame, 0, static_cast<uint32_t>(frame.size()));
    Set16(frame, 6, chunks);
    return frame;
}

bool FlcWriter::AddFrame(const uint8_t* pixels, const uint8_t* palette) {
    // The header stores the number of frames in 16 bits, hence the limit of 65535.
    if (!valid_ || !pixels || !palette || frames_ >= 0xFFFF) return false;
    const size_t area = static_cast<size_t>(width_) * height_;
    const bool first = frames_ == 0;
    const std::vector<uint8_t> frame = EncodeFrame(first ? nullptr : last_pixels_.data(),
                                                   first ? nullptr : last_palette_.data(), pixels, palette);
    // Has to run before the insert, while the size of body_ is still the place where frame 1 will
    // begin.
    if (frames_ == 1) second_offset_ = static_cast<uint32_t>(body_.size());
    body_.insert(body_.end(), frame.begin(), frame.end());
    // Copies are kept, so the caller may reuse its buffers for the next frame. They are replaced
    // only after EncodeFrame has compared against the old ones.
    last_pixels_.assign(pixels, pixels + area);
    last_palette_.assign(palette, palette + 768);
    if (first) {
        first_pixels_ = last_pixels_;
        first_palette_ = last_palette_;
    }
    ++frames_;
    return true;
}

// Changes nothing in the writer, so frames can still be added afterwards and Finish called again.
std::vector<uint8_t> FlcWriter::Finish() const {
    if (!valid_ || frames_ == 0) return {};
    const std::vector<uint8_t> ring =
        EncodeFrame(last_pixels_.data(), last_palette_.data(), first_pixels_.data(), first_palette_.data());
    std::vector<uint8_t> out(kFlcHeaderSize, 0);
    const uint32_t size = static_cast<uint32_t>(kFlcHeaderSize + body_.size() + ring.size());
    Set32(out, 0, size);
    Set16(out, 4, kFlcMagic);
    // The ring frame is left out of this count but included in the file size.
    Set16(out, 6, frames_);
    Set16(out, 8, width_);
    Set16(out, 10, height_);
    Set16(out, 12, 8);
    Set16(out, 14, 3);  // finished and looped
    Set32(out, 16, speed_ms_);
    Set16(out, 38, 1);  // square pixels
    Set16(out, 40, 1);
    Set32(out, 80, kFlcHeaderSize);
    // With a single frame there is no frame 1, and the offset points at the ring frame, which
    // follows directly behind body_.
    Set32(out, 84, kFlcHeaderSize + (frames_ > 1 ? second_offset_ : static_cast<uint32_t>(body_.size())));
    out.insert(out.end(), body_.begin(), body_.end());
    out.insert(out.end(), ring.begin(), ring.end());
    return out;
}

}  // namespace plat
