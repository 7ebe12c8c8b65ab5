// FLI/FLC header and frame decoding into a memory frame. Nothing here touches the screen.
#include <algorithm>
#include <cstring>

#include "platform/flc.h"

namespace plat {
namespace {

// Turns an FLI or FLC animation held in memory into an 8-bit frame and a six-bit palette, one
// frame chunk at a time. Open checks the header and calls Rewind; Next and Loop both go through
// DecodeFrameAt, which walks the sub-chunks and passes each body to DecodeChunk. Delta chunks
// write over the pixels the previous frame left, so frames have to be decoded in file order.
// Change ranges for rows and palette are gathered along the way. A decoding error is kept in
// error_ and blocks Next and Loop until Rewind or Open resets it.
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Bounded reads over one chunk's data: a read past the end sets bad and yields zeros.
struct Reader {
    const uint8_t* p;
    size_t left;
    bool bad = false;

    // Once bad is set every later read fails too, even one that would fit, so callers can make
    // several reads and test bad once. The test comes before left is reduced, so left cannot wrap.
    bool Has(size_t n) {
        if (n > left) bad = true;
        return !bad;
    }
    uint8_t U8() {
        if (!Has(1)) return 0;
        --left;
        return *p++;
    }
    // Packet counts carry their kind in the sign: byte 0x05 gives 5, byte 0xFD gives -3.
    int S8() { return static_cast<int8_t>(U8()); }
    uint16_t U16() {
        if (!Has(2)) return 0;
        const uint16_t v = Get16(p);
        p += 2;
        left -= 2;
        return v;
    }
    // Returns a pointer into the chunk itself, not a copy, and null when fewer than n bytes are
    // left. Callers have to test for null before copying from it.
    const uint8_t* Take(size_t n) {
        if (!Has(n)) return nullptr;
        const uint8_t* q = p;
        p += n;
        left -= n;
        return q;
    }
};

}  // namespace

const char* FlcResultText(FlcResult r) {
    switch (r) {
        case FlcResult::kOk: return "ok";
        case FlcResult::kEnd: return "end of animation";
        case FlcResult::kStopped: return "stopped";
        case FlcResult::kBadHeader: return "not an FLI/FLC animation";
        case FlcResult::kTruncated: return "animation data ends early";
        case FlcResult::kCorrupt: return "animation data is corrupt";
    }
    return "?";
}

// Works on a local header and writes *out only when every check has passed, so a refused file
// leaves the caller's struct as it was. A null out just tests the data.
FlcResult ParseFlcHeader(const uint8_t* data, size_t size, FlcHeader* out) {
    if (!data || size < static_cast<size_t>(kFlcHeaderSize)) return FlcResult::kTruncated;
    FlcHeader h;
    h.size = Get32(data);
    const uint16_t magic = Get16(data + 4);
    if (magic != kFliMagic && magic != kFlcMagic) return FlcResult::kBadHeader;
    h.fli = magic == kFliMagic;
    h.frames = Get16(data + 6);
    h.width = Get16(data + 8);
    h.height = Get16(data + 10);
    h.depth = Get16(data + 12);
    h.flags = Get16(data + 14);
    if (h.fli) {
        // Integer division rounds down: a stated speed of 5 becomes 5 * 1000 / 70 = 71 ms.
        h.speed_ms = Get16(data + 16) * 1000u / 70u;  // jiffies of 1/70 s
        h.first_frame = kFlcHeaderSize;
    } else {
        h.speed_ms = Get32(data + 16);
        const uint32_t oframe1 = Get32(data + 80);
        // An offset that would point inside the header is replaced by the first byte after it. An
        // offset beyond the data is not refused here; DecodeFrameAt reports it as kTruncated.
        h.first_frame = oframe1 >= static_cast<uint32_t>(kFlcHeaderSize) ? oframe1 : kFlcHeaderSize;
    }
    if (h.size < static_cast<uint32_t>(kFlcHeaderSize) || h.frames < 1) return FlcResult::kBadHeader;
    if (h.width < 1 || h.height < 1 || h.width > kFlcMaxSide || h.height > kFlcMaxSide) return FlcResult::kBadHeader;
    // An FLI may leave the depth at 0 and is still decoded as 8-bit; an FLC has to state 8.
    if (h.depth != 8 && !(h.fli && h.depth == 0)) return FlcResult::kBadHeader;
    if (out) *out = h;
    return FlcResult::kOk;
}

// Lets go of the former animation before parsing, so after a failed Open there is no data and Next
// repeats the header error. Only the pointer is kept, so data has to outlive the decoder's use of
// it.
FlcResult FlcDecoder::Open(const uint8_t* data, size_t size) {
    data_ = nullptr;
    size_ = 0;
    header_ = FlcHeader{};
    pixels_.clear();
    const FlcResult r = ParseFlcHeader(data, size, &header_);
    if (r != FlcResult::kOk) {
        header_ = FlcHeader{};
        error_ = r;
        frame_ = -1;
        return r;
    }
    data_ = data;
    size_ = size;
    pixels_.assign(static_cast<size_t>(header_.width) * header_.height, 0);
    // Has to come after data_ and header_ are set: Rewind takes the start position from the header
    // and chooses error_ by whether data_ is null.
    Rewind();
    return FlcResult::kOk;
}

void FlcDecoder::Rewind() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    std::memset(palette_, 0, sizeof palette_);
    pos_ = header_.first_frame;
    second_pos_ = 0;
    frame_ = -1;
    // Clears an earlier decoding error, which makes a retry from the start possible. With nothing
    // open it leaves an error instead, so Next returns before DecodeFrameAt can use the null
    // data_.
    error_ = data_ ? FlcResult::kOk : FlcResult::kBadHeader;
    pal_lo_ = 256;
    pal_hi_ = -1;
    row_lo_ = 1 << 30;
    row_hi_ = -1;
}

bool FlcDecoder::PaletteChanged(int* first, int* count) const {
    // The range starts as 256 and -1, so low above high means that no colour was written. Both
    // ends are inclusive: 10 and 12 give a count of 3.
    if (pal_hi_ < pal_lo_) return false;
    *first = pal_lo_;
    *count = pal_hi_ - pal_lo_ + 1;
    return true;
}

bool FlcDecoder::RowsChanged(int* y1, int* y2) const {
    if (row_hi_ < row_lo_) return false;
    *y1 = row_lo_;
    *y2 = row_hi_;
    return true;
}

FlcResult FlcDecoder::Next() {
    if (error_ != FlcResult::kOk) return error_;
    // kEnd is returned without being stored in error_, so Loop still works after the last frame.
    if (frame_ + 1 >= header_.frames) return FlcResult::kEnd;
    const FlcResult r = DecodeFrameAt(&pos_);
    if (r != FlcResult::kOk) return r;
    // After frame 0, pos_ stands at frame 1, or behind the only frame of a one-frame file. Loop
    // needs this place, because the ring frame already yields frame 0 and playback must go on
    // behind it.
    if (++frame_ == 0) second_pos_ = pos_;
    return FlcResult::kOk;
}

FlcResult FlcDecoder::Loop() {
    if (error_ != FlcResult::kOk) return error_;
    // The bounds are tested before the type is read, as pos_ may stand at the very end of the
    // data. 16 is the size of a frame chunk's header.
    const bool ring_follows = pos_ <= size_ && size_ - pos_ >= 16 && Get16(data_ + pos_ + 4) == kFlcFrameType;
    if (frame_ == header_.frames - 1 && second_pos_ != 0 && ring_follows) {
        // Decodes through a copy, so pos_ does not move past the ring frame. It is then set to the
        // chunk after frame 0, and the following Next gives frame 1.
        size_t pos = pos_;
        const FlcResult r = DecodeFrameAt(&pos);  // the ring frame turns the last frame into the first
        if (r != FlcResult::kOk) return r;
        pos_ = second_pos_;
        frame_ = 0;
        return FlcResult::kOk;
    }
    Rewind();
    return Next();
}

// Decodes the frame chunk at *pos (after any prefix chunks) and moves *pos past it.
FlcResult FlcDecoder::DecodeFrameAt(size_t* pos) {
    // The ranges describe one frame only, so they are emptied before any chunk can widen them.
    pal_lo_ = 256;
    pal_hi_ = -1;
    row_lo_ = 1 << 30;
    row_hi_ = -1;
    for (;;) {
        // Comparing against size_ - *pos, once *pos is known to be within the data, avoids an
        // addition that could overflow.
        if (*pos > size_ || size_ - *pos < 6) return Fail(FlcResult::kTruncated);
        const uint8_t* chunk = data_ + *pos;
        const uint32_t len = Get32(chunk);
        const uint16_t type = Get16(chunk + 4);
        // A length counts its own six-byte chunk header. Without this test a prefix chunk of
        // length 0 would leave *pos in place and the loop would never end.
        if (len < 6) return Fail(FlcResult::kCorrupt);
        if (len > size_ - *pos) return Fail(FlcResult::kTruncated);
        if (type == kFlcPrefixType) {
            *pos += len;
            continue;
        }
        if (type != kFlcFrameType || len < 16) return Fail(FlcResult::kCorrupt);
        const int count = Get16(chunk + 6);
        size_t off = 16;
        for (int i = 0; i < count; ++i) {
            // off never exceeds len, since each sub_len is checked against the rest before it is
            // added, so this unsigned subtraction cannot wrap. A failure here leaves the earlier
            // sub-chunks applied to the frame and palette.
            if (len - off < 6) return Fail(FlcResult::kCorrupt);
            const uint32_t sub_len = Get32(chunk + off);
            const uint16_t sub_type = Get16(chunk + off + 4);
            if (sub_len < 6 || sub_len > len - off) return Fail(FlcResult::kCorrupt);
            const FlcResult r = DecodeChunk(sub_type, chunk + off + 6, sub_len - 6);
            if (r != FlcResult::kOk) return Fail(r);
            off += sub_len;
        }
        *pos += len;
        return FlcResult::kOk;
    }
}

FlcResult FlcDecoder::DecodeChunk(uint16_t type, const uint8_t* p, size_t n) {
    const int w = header_.width, h = header_.height;
    Reader in{p, n};
    auto rows = [&](int y1, int y2) {
        row_lo_ = std::min(row_lo_, y1);
        row_hi_ = std::max(row_hi_, y2);
    };
    switch (type) {
        case kFlcColor256:
        case kFlcColor64: {
            // The palette holds six-bit values, so 0..255 components lose their two low bits: 255
            // becomes 63.
            const int shift = type == kFlcColor256 ? 2 : 0;
            const int packets = in.U16();
            int index = 0;
            for (int i = 0; i < packets && !in.bad; ++i) {
                index += in.U8();
                int count = in.U8();
                // A byte cannot hold 256, so 0 stands for the whole palette; that fits only while
                // index is 0.
                if (count == 0) count = 256;
                const uint8_t* rgb = in.Take(static_cast<size_t>(count) * 3);
                // Has to precede the copy loop: index adds up over the packets, and a skip can
                // carry it past the last colour.
                if (!rgb || index + count > 256) return FlcResult::kCorrupt;
                for (int c = 0; c < count * 3; ++c) palette_[index * 3 + c] = static_cast<uint8_t>((rgb[c] >> shift) & 63);
                pal_lo_ = std::min(pal_lo_, index);
                pal_hi_ = std::max(pal_hi_, index + count - 1);
                index += count;
            }
            return in.bad ? FlcResult::kCorrupt : FlcResult::kOk;
        }
        case kFlcBlack:
            std::fill(pixels_.begin(), pixels_.end(), 0);
            rows(0, h - 1);
            return FlcResult::kOk;
        case kFlcCopy: {
            const uint8_t* src = in.Take(pixels_.size());
            if (!src) return FlcResult::kCorrupt;
            std::memcpy(pixels_.data(), src, pixels_.size());
            rows(0, h - 1);
            return FlcResult::kOk;
        }
        case kFlcByteRun: {
            for (int y = 0; y < h; ++y) {
                uint8_t* row = pixels_.data() + static_cast<size_t>(y) * w;
                in.U8();  // packet count: unreliable for wide frames, the width decides
                // Packets are taken until the row is full, and none may run into the next row. A
                // count of 0 uses up its byte without moving x; the loop still ends, because
                // running out of data sets bad.
                for (int x = 0; x < w;) {
                    const int c = in.S8();
                    if (in.bad) return FlcResult::kCorrupt;
                    if (c > 0) {  // one byte repeated
                        const uint8_t v = in.U8();
                        if (in.bad || c > w - x) return FlcResult::kCorrupt;
                        std::memset(row + x, v, c);
                        x += c;
                    } else if (c < 0) {  // literal bytes
                        const uint8_t* src = in.Take(-c);
                        if (!src || -c > w - x) return FlcResult::kCorrupt;
                        std::memcpy(row + x, src, -c);
                        x += -c;
                    }
                }
            }
            rows(0, h - 1);
            return FlcResult::kOk;
        }
        case kFlcDeltaFli: {
            int y = in.U16();
            const int lines = in.U16();
            if (in.bad || y + lines > h) return FlcResult::kCorrupt;
            // Marks the whole block at once, including lines that turn out to have no packets.
            if (lines > 0) rows(y, y + lines - 1);
            for (int l = 0; l < lines; ++l, ++y) {
                uint8_t* row = pixels_.data() + static_cast<size_t>(y) * w;
                const int packets = in.U8();
                int x = 0;
                for (int k = 0; k < packets; ++k) {
                    x += in.U8();
                    const int c = in.S8();
                    // Keeps w - x from going negative, which the run checks below rely on.
                    if (in.bad || x > w) return FlcResult::kCorrupt;
                    if (c > 0) {  // literal bytes
                        const uint8_t* src = in.Take(c);
                        if (!src || c > w - x) return FlcResult::kCorrupt;
                        std::memcpy(row + x, src, c);
                        x += c;
                    } else if (c < 0) {  // one byte repeated
                        const uint8_t v = in.U8();
                        if (in.bad || -c > w - x) return FlcResult::kCorrupt;
                        std::memset(row + x, v, -c);
                        x += -c;
                    }
                }
            }
            return in.bad ? FlcResult::kCorrupt : FlcResult::kOk;
        }
        case kFlcDeltaFlc: {
            const int lines = in.U16();
            int y = 0;
            for (int l = 0; l < lines; ++l, ++y) {
                int packets = -1;
                while (packets < 0) {  // skip and last-pixel words come before the packet count
                    const uint16_t word = in.U16();
                    if (in.bad) return FlcResult::kCorrupt;
                    switch (word & 0xC000) {
                        case 0xC000:
                            y += 0x10000 - word;
                            if (y >= h) return FlcResult::kCorrupt;
                            break;
                        case 0x8000:
                            if (y >= h) return FlcResult::kCorrupt;
                            // Packets write pixels in pairs, so in a frame of odd width this word
                            // is what reaches the last column.
                            pixels_[static_cast<size_t>(y) * w + w - 1] = static_cast<uint8_t>(word & 0xFF);
                            rows(y, y);
                            break;
                        case 0x0000:
                            // Any count ends the word loop, even 0, which is how a line with only
                            // a last-pixel change is closed.
                            packets = word;
                            break;
                        default:
                            return FlcResult::kCorrupt;
                    }
                }
                // Without a skip word, the step after the previous line may already have left the
                // frame, so y is tested again before a row is addressed.
                if (y >= h) return FlcResult::kCorrupt;
                uint8_t* row = pixels_.data() + static_cast<size_t>(y) * w;
                if (packets > 0) rows(y, y);
                int x = 0;
                for (int k = 0; k < packets; ++k) {
                    x += in.U8();
                    const int c = in.S8();
                    if (in.bad || x > w) return FlcResult::kCorrupt;
                    if (c > 0) {  // literal words
                        const uint8_t* src = in.Take(static_cast<size_t>(c) * 2);
                        // Counts are in words: 5 needs ten source bytes and ten free pixels.
                        if (!src || 2 * c > w - x) return FlcResult::kCorrupt;
                        std::memcpy(row + x, src, 2 * c);
                        x += 2 * c;
                    } else if (c < 0) {  // one word repeated
                        const uint8_t* pair = in.Take(2);
                        if (!pair || -2 * c > w - x) return FlcResult::kCorrupt;
                        for (int i = 0; i < -c; ++i, x += 2) {
                            row[x] = pair[0];
                            row[x + 1] = pair[1];
                        }
                    }
                }
            }
            return FlcResult::kOk;
        }
        default:  // postage stamps and chunk types we do not draw
            // Ignoring a body is harmless to the walk, since DecodeFrameAt moves on by the
            // sub-chunk's length whatever was read from it.
            return FlcResult::kOk;
    }
}

}  // namespace plat
