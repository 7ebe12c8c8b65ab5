/*
 * Checks the FLC/FLI encoder, decoder and player against pictures whose content is known in
 * advance. Synthetic frames go through Encode and come back through the decoder or player, where
 * pixels must match exactly and palettes after reduction to six bits. Builder assembles files byte
 * by byte for cases where the exact chunk bytes matter, and Walk maps encoder output so that chunk
 * choice can be checked. Damaged and shortened copies then test that decoding stops with the right
 * result. The playback tests also change platform state (target, clip, cursor, DAC), so the order
 * of those calls matters.
 */
#include <gtest/gtest.h>

#include "tests/headless_child.h"
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "platform/clock.h"
#include "platform/flc.h"
#include "platform/flc_write.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/video.h"

namespace {

using plat::FlcResult;

// One source picture with its palette. Components are eight bits wide here while the decoder and
// the DAC report six, so comparisons shift these values right by two.
struct Frame {
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> palette;  // 768 components 0..255
};

// Neighbouring components differ by 7 modulo 256, so a shifted or swapped component shows up:
// component 40 with shift 0 is 280 & 0xFF = 24. The shift gives a test its own palette.
std::vector<uint8_t> BasePalette(int shift) {
    std::vector<uint8_t> pal(768);
    for (int i = 0; i < 768; ++i) pal[i] = static_cast<uint8_t>((i * 7 + shift) & 0xFF);
    return pal;
}

// Moving shapes over a striped background; the palette changes in part half-way, one frame
// repeats its predecessor exactly.
std::vector<Frame> Synthetic(int w, int h, int count) {
    std::vector<Frame> frames;
    for (int f = 0; f < count; ++f) {
        Frame fr;
        fr.pixels.assign(static_cast<size_t>(w) * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) fr.pixels[y * w + x] = static_cast<uint8_t>(((x / 4) & 1) + 1);
        // Everything that moves depends on g, not f, so frame 3 comes out identical to frame 2 and
        // gives the encoder a frame without changes.
        const int g = f == 3 ? 2 : f;  // frame 3 repeats frame 2
        // The box is cut at the right and bottom edges, not wrapped. For w = 37, h = 23 and g = 9
        // it covers columns 27..32 and rows 9..13; on a 1x1 picture it shrinks to one pixel.
        for (int y = g % h; y < std::min(h, g % h + 5); ++y)
            for (int x = (g * 3) % w; x < std::min(w, (g * 3) % w + 6); ++x) fr.pixels[y * w + x] = 200;
        // A diagonal that moves one column per frame and wraps at the right edge. It changes few
        // pixels in many rows, so a delta needs short packets with long skips.
        for (int i = 0; i < std::min(w, h); ++i) fr.pixels[i * w + (i + g) % w] = static_cast<uint8_t>(30 + g);
        // With an odd width this pixel has no partner in a word-based delta and needs separate
        // treatment. It is written last so that the box and diagonal cannot cover it.
        fr.pixels[static_cast<size_t>(h - 1) * w + w - 1] = static_cast<uint8_t>(g * 11);  // last pixel
        fr.palette = BasePalette(0);
        // With count = 10 the change starts at frame 5 and stays. It covers components 120..179,
        // colours 40..59. Each of them really changes, since 7c and 255 - c could be equal modulo
        // 256 only if 8c were odd; the packet check in ChunksFollowTheFormat depends on that.
        if (f >= count / 2)
            for (int c = 40 * 3; c < 60 * 3; ++c) fr.palette[c] = static_cast<uint8_t>(255 - c);
        frames.push_back(fr);
    }
    return frames;
}

std::vector<uint8_t> Encode(const std::vector<Frame>& frames, int w, int h, uint32_t speed = 50) {
    plat::FlcWriter writer(w, h, speed);
    // EXPECT is used because ASSERT needs a void function. A refused frame is reported as a
    // failure, but encoding goes on.
    for (const Frame& f : frames) EXPECT_TRUE(writer.AddFrame(f.pixels.data(), f.palette.data()));
    return writer.Finish();
}

// An ASSERT here leaves just this helper, so the calling test carries on with its next step. The
// shift turns an eight-bit source component into the decoder's range: 255 becomes 63.
void ExpectFrame(const plat::FlcDecoder& d, const Frame& f, int index) {
    ASSERT_EQ(0, std::memcmp(d.Pixels(), f.pixels.data(), f.pixels.size())) << "pixels of frame " << index;
    for (int c = 0; c < 768; ++c) ASSERT_EQ(d.Palette()[c], f.palette[c] >> 2) << "palette of frame " << index;
}

// Multi-byte fields are little-endian: bytes 12 AF read as 0xAF12. There is no bounds check, so
// the caller must know that at + 1 lies inside the data.
uint16_t Get16(const std::vector<uint8_t>& d, size_t at) { return static_cast<uint16_t>(d[at] | (d[at + 1] << 8)); }
uint32_t Get32(const std::vector<uint8_t>& d, size_t at) {
    return Get16(d, at) | (static_cast<uint32_t>(Get16(d, at + 2)) << 16);
}
// Overwrites four existing bytes, low byte first, so 300 is stored as 2C 01 00 00. The vector is
// not grown.
void Set32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Offsets of the frame chunks and, per frame, the sub-chunk types and offsets.
struct Layout {
    std::vector<size_t> frames;
    std::vector<std::vector<uint16_t>> types;
    std::vector<std::vector<size_t>> subs;
};
// Meant for well-formed files: both loops advance by the size fields alone, and a zero size would
// not advance at all. The sizes include the chunk headers, so adding one to a chunk's start gives
// the start of the next.
Layout Walk(const std::vector<uint8_t>& d) {
    Layout l;
    for (size_t pos = 128; pos + 16 <= d.size(); pos += Get32(d, pos)) {
        l.frames.push_back(pos);
        // The empty lists are added before any sub-chunk is read, so a frame without sub-chunks
        // still keeps its index and types[f] belongs to frames[f].
        l.types.emplace_back();
        l.subs.emplace_back();
        // The frame header takes 16 bytes with the sub-chunk count at offset 6. A sub-chunk begins
        // with a 32-bit size followed by its 16-bit type, hence the reads at off and off + 4.
        size_t off = pos + 16;
        for (int i = 0; i < Get16(d, pos + 6); ++i) {
            l.types.back().push_back(Get16(d, off + 4));
            l.subs.back().push_back(off);
            off += Get32(d, off);
        }
    }
    return l;
}

// Hand-built files: a header followed by frame chunks made of sub-chunks.
struct Builder {
    // The 128-byte file header starts zeroed, and finished frames are appended behind it. The
    // frame offsets at 80 and 84 stay zero, so these files also test decoding when the header does
    // not say where the first frame is.
    std::vector<uint8_t> d = std::vector<uint8_t>(128, 0);
    // Sub-chunks of the frame in progress collect here, because their total size must be known
    // before the frame header can be written.
    std::vector<uint8_t> frame;
    int chunks = 0;
    Builder(uint16_t magic, int frames, int w, int h, int speed) {
        d[4] = magic & 0xFF;
        d[5] = magic >> 8;
        // The frame count and the height are stored as one byte, so both must stay below 256 in
        // hand-built files. Width uses both of its bytes.
        d[6] = static_cast<uint8_t>(frames);
        d[8] = static_cast<uint8_t>(w);
        d[9] = static_cast<uint8_t>(w >> 8);
        d[10] = static_cast<uint8_t>(h);
        d[12] = 8;
        // The unit depends on the magic: an FLC file counts milliseconds, an FLI file 1/70 s.
        Set32(d, 16, static_cast<uint32_t>(speed));
    }
    Builder& Sub(uint16_t type, std::vector<uint8_t> body) {
        // The stored size includes the 6-byte sub-chunk header, so an empty body gives 6. No
        // padding is added: a body of one byte gives the odd size 7.
        const uint32_t n = static_cast<uint32_t>(body.size() + 6);
        for (int i = 0; i < 4; ++i) frame.push_back(static_cast<uint8_t>(n >> (8 * i)));
        frame.push_back(type & 0xFF);
        frame.push_back(type >> 8);
        frame.insert(frame.end(), body.begin(), body.end());
        ++chunks;
        return *this;
    }
    // Puts the frame header in front of the collected sub-chunks and appends both to the file. The
    // count in the file header is not touched, so the constructor's frames argument must match the
    // number of EndFrame calls when a test wants a consistent file.
    Builder& EndFrame() {
        std::vector<uint8_t> head(16, 0);
        Set32(head, 0, static_cast<uint32_t>(16 + frame.size()));
        head[4] = 0xFA;
        head[5] = 0xF1;
        head[6] = static_cast<uint8_t>(chunks);
        d.insert(d.end(), head.begin(), head.end());
        d.insert(d.end(), frame.begin(), frame.end());
        // Body and count must be reset together, or the next frame would repeat these sub-chunks
        // or announce the wrong number.
        frame.clear();
        chunks = 0;
        // The file size is refreshed after each frame, so d can be used as a finished file at any
        // EndFrame.
        Set32(d, 0, static_cast<uint32_t>(d.size()));
        return *this;
    }
};

// Decodes every frame; returns the first result that is not kOk and counts the frames.
FlcResult DecodeAll(const std::vector<uint8_t>& data, int* frames) {
    plat::FlcDecoder dec;
    *frames = 0;
    // When Open fails, the count stays 0 and its result is returned. A file that plays through
    // gives kEnd, so that is the value for success here, not kOk.
    FlcResult r = dec.Open(data.data(), data.size());
    if (r != FlcResult::kOk) return r;
    while ((r = dec.Next()) == FlcResult::kOk) ++*frames;
    return r;
}

struct Size {
    int w, h;
};

class FlcRoundTrip : public ::testing::TestWithParam<Size> {};

// Plays the animation three times. The first pass begins with Next; later ones begin with Loop,
// which has to restore both the first picture and the first palette after the last frame. The
// second and third passes thus show that deltas still apply correctly after a loop.
TEST_P(FlcRoundTrip, EveryFrameAndTheLoopMatchTheSource) {
    const auto [w, h] = GetParam();
    const std::vector<Frame> src = Synthetic(w, h, 10);
    const std::vector<uint8_t> flc = Encode(src, w, h, 40);
    // The size field at the start of the file must count everything, the ring frame included.
    ASSERT_EQ(Get32(flc, 0), flc.size());

    plat::FlcDecoder dec;
    ASSERT_EQ(dec.Open(flc.data(), flc.size()), FlcResult::kOk);
    EXPECT_EQ(dec.FrameCount(), 10);
    EXPECT_EQ(dec.Header().speed_ms, 40u);
    EXPECT_FALSE(dec.Header().fli);
    for (int pass = 0; pass < 3; ++pass) {
        for (int f = 0; f < 10; ++f) {
            ASSERT_EQ(pass > 0 && f == 0 ? dec.Loop() : dec.Next(), FlcResult::kOk) << f;
            EXPECT_EQ(dec.Frame(), f);
            ExpectFrame(dec, src[f], f);
        }
        // Reaching the end must leave the decoder usable, since the next pass calls Loop right
        // after this kEnd.
        EXPECT_EQ(dec.Next(), FlcResult::kEnd);
    }
    // Rewind is followed by Next, not Loop: it goes back to the state before frame 0 instead of
    // decoding a frame itself.
    dec.Rewind();
    ASSERT_EQ(dec.Next(), FlcResult::kOk);
    ExpectFrame(dec, src[0], 0);
}

// The sizes aim at the limits of the packets: 1x1 is the smallest picture, 37 and 1 are odd
// widths, and rows of 600 or 1000 pixels are too long for a single packet, whose counts are one
// byte.
INSTANTIATE_TEST_SUITE_P(Sizes, FlcRoundTrip,
                         ::testing::Values(Size{37, 23}, Size{1, 1}, Size{2, 3}, Size{600, 6}, Size{1000, 2}),
                         [](const ::testing::TestParamInfo<Size>& p) {
                             // Test names may hold only letters, digits and underscores, so the
                             // size is written as 37x23.
                             return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
                         });

// Looks at the encoder's bytes directly, because a round trip alone would not notice a wasteful or
// unusual choice of chunks that the decoder happens to accept.
TEST(FlcEncoder, ChunksFollowTheFormat) {
    const int w = 37, h = 23;
    const std::vector<Frame> src = Synthetic(w, h, 10);
    const std::vector<uint8_t> flc = Encode(src, w, h);
    const Layout l = Walk(flc);
    ASSERT_EQ(l.frames.size(), 11u);  // ten frames and the ring frame
    EXPECT_EQ(Get16(flc, 4), 0xAF12);
    EXPECT_EQ(Get32(flc, 80), 128u);
    // The second offset points at frame 1, where playback goes on after the ring frame has
    // restored frame 0.
    EXPECT_EQ(Get32(flc, 84), l.frames[1]);
    // The first frame has no predecessor, so it needs a full palette and a picture that stands on
    // its own.
    EXPECT_EQ(l.types[0], (std::vector<uint16_t>{plat::kFlcColor256, plat::kFlcByteRun}));
    for (size_t f = 1; f < 10; ++f) {
        const bool pal = std::count(l.types[f].begin(), l.types[f].end(), plat::kFlcColor256) > 0;
        EXPECT_EQ(pal, f == 5) << "palette chunk only where the palette changes, frame " << f;
    }
    EXPECT_TRUE(l.types[3].empty()) << "a repeated frame has no chunks";
    EXPECT_EQ(l.types[4], (std::vector<uint16_t>{plat::kFlcDeltaFlc}));
    // The change at frame 5 covers colours 40..59 alone: one packet.
    const size_t pal5 = l.subs[5][0];
    // Behind the 6-byte sub-chunk header come a 16-bit packet count, then a byte of colours to
    // skip and a byte of colours to set. Skipping 40 and setting 20 reaches colour 59.
    EXPECT_EQ(Get16(flc, pal5 + 6), 1);
    EXPECT_EQ(flc[pal5 + 8], 40);
    EXPECT_EQ(flc[pal5 + 9], 20);
    // The ring frame restores the first palette and picture.
    EXPECT_EQ(l.types[10].front(), plat::kFlcColor256);
    // Sub-chunk sizes must be even, so a body of odd length needs a padding byte that its size
    // includes.
    for (size_t f = 0; f < l.frames.size(); ++f)
        for (size_t s = 0; s < l.subs[f].size(); ++s) EXPECT_EQ(Get32(flc, l.subs[f][s]) % 2, 0u);
}

// Makes each picture encoding the smallest in turn. A row of 64 equal pixels takes 3 bytes as a
// run (packet count, length, value) but 6 as a word delta (packet count, skip, repeat, pixel
// pair). Noise has hardly any runs, so packet bytes would only add to its 1024 pixels.
TEST(FlcEncoder, FallsBackToRunLengthOrCopyWhenSmaller) {
    const int w = 64, h = 16;
    std::vector<Frame> src(3);
    std::mt19937 rng(7);
    src[0].pixels.resize(w * h);
    for (uint8_t& p : src[0].pixels) p = static_cast<uint8_t>(rng());
    src[1].pixels.assign(w * h, 9);  // flat after noise: a run-length frame is smaller than a delta
    src[2].pixels.resize(w * h);
    for (uint8_t& p : src[2].pixels) p = static_cast<uint8_t>(rng());  // noise: stored uncompressed
    for (Frame& f : src) f.palette = BasePalette(3);
    const std::vector<uint8_t> flc = Encode(src, w, h);
    const Layout l = Walk(flc);
    // The picture chunk is looked up with back() because a palette chunk, where there is one,
    // comes before it.
    EXPECT_EQ(l.types[0].back(), plat::kFlcCopy);
    EXPECT_EQ(l.types[1].back(), plat::kFlcByteRun);
    EXPECT_EQ(l.types[2].back(), plat::kFlcCopy);
    int n = 0;
    EXPECT_EQ(DecodeAll(flc, &n), FlcResult::kEnd);
    EXPECT_EQ(n, 3);
}

TEST(FlcEncoder, RandomEditsRoundTrip) {
    // The seed is fixed, so a failing trial fails again in the same way on the next run.
    std::mt19937 rng(12345);
    for (int trial = 0; trial < 20; ++trial) {
        const int w = 1 + static_cast<int>(rng() % 70), h = 1 + static_cast<int>(rng() % 20);
        std::vector<Frame> src(1 + rng() % 8);
        src[0].pixels.resize(static_cast<size_t>(w) * h);
        // Four colours give many short runs and chance repeats, which mixes literal and repeat
        // packets within a row.
        for (uint8_t& p : src[0].pixels) p = static_cast<uint8_t>(rng() % 4);
        src[0].palette = BasePalette(trial);
        for (size_t f = 1; f < src.size(); ++f) {
            src[f] = src[f - 1];
            // Between 0 and 39 pixels are overwritten, perhaps with the value they had, so
            // unchanged frames occur as well. Starting from a copy of the previous frame keeps the
            // deltas small.
            for (int k = static_cast<int>(rng() % 40); k > 0; --k) src[f].pixels[rng() % src[f].pixels.size()] = rng();
            if (rng() % 3 == 0) src[f].palette[rng() % 768] = static_cast<uint8_t>(rng());
        }
        const std::vector<uint8_t> flc = Encode(src, w, h);
        plat::FlcDecoder dec;
        ASSERT_EQ(dec.Open(flc.data(), flc.size()), FlcResult::kOk);
        for (size_t f = 0; f < src.size(); ++f) {
            ASSERT_EQ(dec.Next(), FlcResult::kOk);
            ExpectFrame(dec, src[f], static_cast<int>(f));
        }
        // Loop is called straight after the last frame, without first letting Next report kEnd.
        // With one source frame this also covers a loop from frame 0 back to itself.
        ASSERT_EQ(dec.Loop(), FlcResult::kOk);
        ExpectFrame(dec, src[0], 0);
    }
}

TEST(FlcDecoder, FliColour64ByteRunAndLineDelta) {
    const int w = 10, h = 4;
    // FLI speed is in 1/70 s, so 7 must be reported as 7 * 1000 / 70 = 100 ms. The palette chunk
    // below holds two packets: skip 0, set 2 colours; then skip 3, set 1. The skip counts from the
    // colour after the last one set, so 2 + 3 makes the second packet write colour 5.
    Builder b(plat::kFliMagic, 4, w, h, 7);  // 7 jiffies of 1/70 s
    // Frame 0: two palette packets (colours 0..1 and 5), a postage stamp and an unknown chunk to
    // pass over, then a run-length picture mixing runs and literals.
    b.Sub(plat::kFlcColor64, {2, 0, 0, 2, 10, 20, 30, 63, 62, 61, 3, 1, 1, 2, 3})
        .Sub(plat::kFlcStamp, {1, 2, 3, 4})
        .Sub(99, {0xFF})
        .Sub(plat::kFlcByteRun, {2, 4, 7, 0xFA, 1, 2, 3, 4, 5, 6,   // 7777 123456
                                 1, 10, 9,                          // 9999999999
                                 3, 0xFE, 8, 8, 4, 5, 4, 6,          // 88 5555 6666
                                 1, 0xF6, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9})
        .EndFrame();
    // Frame 1: the line delta from row 1, two rows: skip 2 copy 3; skip 0 repeat 2 then skip 5 copy 1.
    b.Sub(plat::kFlcDeltaFli, {1, 0, 2, 0, 1, 2, 3, 1, 2, 3, 2, 0, 0xFE, 0x33, 5, 1, 0x44}).EndFrame();
    b.Sub(plat::kFlcBlack, {}).EndFrame();
    std::vector<uint8_t> raw(w * h);
    for (int i = 0; i < w * h; ++i) raw[i] = static_cast<uint8_t>(i);
    b.Sub(plat::kFlcCopy, raw).EndFrame();

    plat::FlcDecoder dec;
    ASSERT_EQ(dec.Open(b.d.data(), b.d.size()), FlcResult::kOk);
    EXPECT_TRUE(dec.Header().fli);
    EXPECT_EQ(dec.Header().speed_ms, 100u);
    ASSERT_EQ(dec.Next(), FlcResult::kOk);
    const uint8_t pal[] = {10, 20, 30, 63, 62, 61};
    EXPECT_EQ(0, std::memcmp(dec.Palette(), pal, 6));
    EXPECT_EQ(dec.Palette()[15], 1);
    EXPECT_EQ(dec.Palette()[17], 3);
    // The changed range is a single span from the lowest to the highest colour set. Colours 0, 1
    // and 5 therefore give first 0 and count 6, although 2..4 were not written.
    int first = 0, count = 0;
    ASSERT_TRUE(dec.PaletteChanged(&first, &count));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(count, 6);
    // In a byte run a positive count repeats a value and a negative one copies literals: 4, 7
    // gives four sevens, and 0xFA is -6, so six bytes follow. Row 3 uses 0xF6, ten literals.
    const std::vector<uint8_t> f0 = {7, 7, 7, 7, 1, 2, 3, 4, 5, 6, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9,
                                     8, 8, 5, 5, 5, 5, 6, 6, 6, 6, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(std::vector<uint8_t>(dec.Pixels(), dec.Pixels() + w * h), f0);

    ASSERT_EQ(dec.Next(), FlcResult::kOk);
    // The line delta uses the opposite signs: positive copies, negative repeats. Row 1 skips 2 and
    // copies 3, giving indices 12..14. Row 2 repeats 0x33 twice at 20 and 21, then skips 5 columns
    // from column 2 and writes 0x44 at index 27. Other pixels keep their value from frame 0.
    std::vector<uint8_t> f1 = f0;
    f1[12] = 1, f1[13] = 2, f1[14] = 3;
    f1[20] = f1[21] = 0x33, f1[27] = 0x44;
    EXPECT_EQ(std::vector<uint8_t>(dec.Pixels(), dec.Pixels() + w * h), f1);
    EXPECT_FALSE(dec.PaletteChanged(&first, &count));
    int y1 = 0, y2 = 0;
    // Both row numbers are inclusive, so the delta over rows 1 and 2 reports 1 and 2, not a start
    // and a length.
    ASSERT_TRUE(dec.RowsChanged(&y1, &y2));
    EXPECT_EQ(y1, 1);
    EXPECT_EQ(y2, 2);

    ASSERT_EQ(dec.Next(), FlcResult::kOk);
    EXPECT_EQ(std::count(dec.Pixels(), dec.Pixels() + w * h, 0), w * h);
    ASSERT_EQ(dec.Next(), FlcResult::kOk);
    EXPECT_EQ(std::vector<uint8_t>(dec.Pixels(), dec.Pixels() + w * h), raw);
    EXPECT_EQ(dec.Next(), FlcResult::kEnd);
    // Without a ring frame a loop decodes from the start.
    ASSERT_EQ(dec.Loop(), FlcResult::kOk);
    EXPECT_EQ(std::vector<uint8_t>(dec.Pixels(), dec.Pixels() + w * h), f0);
}

TEST(FlcDecoder, HeaderChecks) {
    // A minimal valid file: one 8x8 frame with one empty chunk. The cases below change a single
    // field of it, so the expected error can come from nowhere else.
    const std::vector<uint8_t> good = Builder(plat::kFlcMagic, 1, 8, 8, 33).Sub(plat::kFlcBlack, {}).EndFrame().d;
    plat::FlcHeader h;
    ASSERT_EQ(plat::ParseFlcHeader(good.data(), good.size(), &h), FlcResult::kOk);
    EXPECT_EQ(h.speed_ms, 33u);
    EXPECT_EQ(h.width, 8);
    EXPECT_EQ(h.frames, 1);
    // The header alone is enough for the size.
    EXPECT_EQ(plat::ParseFlcHeader(good.data(), 128, &h), FlcResult::kOk);

    // The bytes replace those at offset at and are in file order, low byte first: {0x01, 0x10} is
    // 0x1001 = 4097.
    struct Case {
        size_t at;
        std::vector<uint8_t> bytes;
        FlcResult want;
    } cases[] = {
        {4, {0x12, 0xAE}, FlcResult::kBadHeader},  // magic
        {6, {0, 0}, FlcResult::kBadHeader},        // no frames
        {8, {0, 0}, FlcResult::kBadHeader},        // width 0
        {10, {0x01, 0x10}, FlcResult::kBadHeader}, // height 4097
        {12, {16, 0}, FlcResult::kBadHeader},      // depth 16
        {0, {100, 0, 0, 0}, FlcResult::kBadHeader}, // file size below the header's
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> d = good;
        std::copy(c.bytes.begin(), c.bytes.end(), d.begin() + static_cast<long>(c.at));
        EXPECT_EQ(plat::ParseFlcHeader(d.data(), d.size(), &h), c.want) << "byte " << c.at;
        plat::FlcDecoder dec;
        EXPECT_EQ(dec.Open(d.data(), d.size()), c.want);
        // After a failed Open the decoder keeps the error and returns it from Next instead of
        // decoding.
        EXPECT_EQ(dec.Next(), c.want);
    }
    EXPECT_EQ(plat::ParseFlcHeader(good.data(), 127, &h), FlcResult::kTruncated);
    EXPECT_EQ(plat::ParseFlcHeader(nullptr, 0, &h), FlcResult::kTruncated);
}

// Cuts the file at each byte from the end of the header up to the start of the ring frame. Open
// must accept all of these, although the size field promises more data, so that the intact frames
// can still be shown.
TEST(FlcDecoder, TruncatedFilesStopWithAnErrorAfterTheIntactFrames) {
    const int w = 37, h = 23;
    const std::vector<Frame> src = Synthetic(w, h, 6);
    const std::vector<uint8_t> flc = Encode(src, w, h);
    const Layout l = Walk(flc);
    for (size_t cut = 128; cut < l.frames.back(); ++cut) {
        const std::vector<uint8_t> part(flc.begin(), flc.begin() + static_cast<long>(cut));
        plat::FlcDecoder dec;
        ASSERT_EQ(dec.Open(part.data(), part.size()), FlcResult::kOk);
        // Frame n is whole once frame n + 1 starts at or before the cut. A cut at 128 leaves none,
        // and a cut exactly at the start of frame 1 leaves one.
        int whole = 0;  // frames whose chunk lies wholly before the cut
        while (whole + 1 < static_cast<int>(l.frames.size()) && l.frames[whole + 1] <= cut) ++whole;
        for (int f = 0; f < whole; ++f) {
            ASSERT_EQ(dec.Next(), FlcResult::kOk) << "cut " << cut;
            ExpectFrame(dec, src[f], f);
        }
        // The error is permanent: asking again, or trying to loop, gives kTruncated as well, not a
        // frame built on half-applied data.
        ASSERT_EQ(dec.Next(), FlcResult::kTruncated) << "cut " << cut;
        EXPECT_EQ(dec.Next(), FlcResult::kTruncated);
        EXPECT_EQ(dec.Loop(), FlcResult::kTruncated);
    }
    // Cut inside the ring frame: every frame plays, the loop fails.
    const std::vector<uint8_t> part(flc.begin(), flc.end() - 3);
    plat::FlcDecoder dec;
    ASSERT_EQ(dec.Open(part.data(), part.size()), FlcResult::kOk);
    while (dec.Next() == FlcResult::kOk) {
    }
    // Frame still names the last picture shown, index 5 of six, after Next has reported kEnd.
    EXPECT_EQ(dec.Frame(), 5);
    EXPECT_EQ(dec.Loop(), FlcResult::kTruncated);
}

TEST(FlcDecoder, CorruptChunksAreRejected) {
    const int w = 6, h = 3;
    // Wraps one sub-chunk in an otherwise valid 6x3 file with one frame, so a rejection is due to
    // the body alone.
    auto one = [&](uint16_t type, std::vector<uint8_t> body) {
        return Builder(plat::kFlcMagic, 1, w, h, 10).Sub(type, std::move(body)).EndFrame().d;
    };
    // One packet that skips 250 colours and sets 7. Its 21 component bytes are all present (4 + 7
    // * 3 = 25), so it can fail only because colour 256 does not exist, not for lack of data.
    std::vector<uint8_t> past_255 = {1, 0, 250, 7};  // colours 250..256, with all their bytes
    past_255.resize(4 + 7 * 3, 0);
    // Bodies that overstep a 6x3 picture by a little. 0xF9 is seven literals in a row of six. The
    // word delta 0xFFFD is -3, a skip over all three rows with a line still to come. Word packets
    // count pixel pairs: a skip of 4 plus 2 literal words ends at pixel 8, and 0xFC repeats a pair
    // four times, also 8 pixels.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"run past the row", one(plat::kFlcByteRun, {1, 7, 1})},
        {"literal past the row", one(plat::kFlcByteRun, {1, 0xF9, 1, 2, 3, 4, 5, 6, 7})},
        {"run-length data ends", one(plat::kFlcByteRun, {1, 6, 1, 1, 6})},
        {"copy too short", one(plat::kFlcCopy, {1, 2, 3})},
        {"palette past colour 255", one(plat::kFlcColor256, past_255)},
        {"palette data ends", one(plat::kFlcColor64, {1, 0, 0, 2, 3, 4})},
        {"line delta past the bottom", one(plat::kFlcDeltaFli, {2, 0, 2, 0, 0, 0})},
        {"line delta skip past the row", one(plat::kFlcDeltaFli, {0, 0, 1, 0, 1, 7, 1, 9})},
        {"word delta skips past the bottom", one(plat::kFlcDeltaFlc, {1, 0, 0xFD, 0xFF, 0, 0})},
        {"word delta undefined word", one(plat::kFlcDeltaFlc, {1, 0, 0, 0x40})},
        {"word delta literal past the row", one(plat::kFlcDeltaFlc, {1, 0, 1, 0, 4, 2, 1, 1, 1, 1})},
        {"word delta repeat past the row", one(plat::kFlcDeltaFlc, {1, 0, 1, 0, 0, 0xFC, 1, 1})},
        {"word delta more lines than rows", one(plat::kFlcDeltaFlc, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"word delta data ends", one(plat::kFlcDeltaFlc, {2, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        // Starting at -1 makes the 0 below meaningful: DecodeAll has set the count, and the
        // damaged frame was not counted as shown.
        int n = -1;
        EXPECT_EQ(DecodeAll(c.file, &n), FlcResult::kCorrupt) << c.what;
        EXPECT_EQ(n, 0) << c.what;
    }

    // Chunk sizes that do not fit.
    const std::vector<uint8_t> good = one(plat::kFlcBlack, {});
    // The good file is 150 bytes: the header, a frame chunk of 22 at offset 128 and, inside it, a
    // sub-chunk of 6 at 144. Size 7 there would end at 151, one byte past the frame. A frame size
    // that cannot hold its own 16-byte header is corrupt, while one beyond the file counts as
    // truncated.
    struct SizeCase {
        size_t at;
        uint32_t value;
        FlcResult want;
    } sizes[] = {
        {128, 3, FlcResult::kCorrupt},             // frame chunk below its own header
        {128, 12, FlcResult::kCorrupt},            // frame chunk shorter than a frame header
        {128, 0xFFFFFFFF, FlcResult::kTruncated},  // frame chunk past the end
        {128 + 16, 2, FlcResult::kCorrupt},        // sub-chunk below its own header
        {128 + 16, 7, FlcResult::kCorrupt},        // sub-chunk past its frame
    };
    for (const SizeCase& c : sizes) {
        std::vector<uint8_t> d = good;
        Set32(d, c.at, c.value);
        int n = -1;
        EXPECT_EQ(DecodeAll(d, &n), c.want) << "size at " << c.at;
    }
    std::vector<uint8_t> d = good;
    // The second sub-chunk would have to start at byte 150, exactly where the frame ends.
    d[128 + 6] = 2;  // more sub-chunks than the frame holds
    int n = -1;
    EXPECT_EQ(DecodeAll(d, &n), FlcResult::kCorrupt);
    d = good;
    d[128 + 5] = 0x00;  // not a frame chunk
    EXPECT_EQ(DecodeAll(d, &n), FlcResult::kCorrupt);
}

TEST(FlcDecoder, RandomDamageNeverEscapesTheBuffers) {
    const int w = 21, h = 9;
    const std::vector<uint8_t> flc = Encode(Synthetic(w, h, 8), w, h);
    std::mt19937 rng(99);
    for (int trial = 0; trial < 3000; ++trial) {
        std::vector<uint8_t> d = flc;
        // Changes one to four bytes behind the header, so most trials get past Open and exercise
        // the chunk decoding.
        for (int k = 1 + static_cast<int>(rng() % 4); k > 0; --k) d[128 + rng() % (d.size() - 128)] = rng();
        // The shortened file keeps at least the 128 header bytes, so it fails while decoding
        // frames rather than for a missing header.
        if (trial % 3 == 0) d.resize(128 + rng() % (d.size() - 128));
        if (trial % 5 == 0) d[6 + rng() % 6] = rng();  // frame count, width or height no longer fit the data
        if (trial % 7 == 0) Set32(d, 80, rng() % d.size());  // first frame somewhere else
        plat::FlcDecoder dec;
        if (dec.Open(d.data(), d.size()) != FlcResult::kOk) continue;
        FlcResult r = FlcResult::kOk;
        // Looping can go on forever when the damage does no harm, so the steps are capped. For
        // eight frames, 40 steps are five passes.
        for (int steps = 0; r == FlcResult::kOk && steps < 40; ++steps) {
            // Frame is -1 before the first Next, so before + 1 is right for the first step too.
            const int before = dec.Frame();
            const bool last = before == dec.FrameCount() - 1;
            r = last ? dec.Loop() : dec.Next();
            if (r == FlcResult::kOk) {
                ASSERT_EQ(dec.Frame(), last ? 0 : before + 1);
            }
        }
        // kEnd would be wrong here, because the loop calls Loop instead of Next once the last
        // frame is showing.
        EXPECT_TRUE(r == FlcResult::kOk || r == FlcResult::kTruncated || r == FlcResult::kCorrupt);
    }
}

// --- playback through the platform ------------------------------------------------------------

TEST(FlcPlayer, DrawsAtTheCursorWithinTheClipAndSetsTheDac) {
    const int w = 12, h = 8, tw = 40, th = 30;
    const std::vector<Frame> src = Synthetic(w, h, 4);
    const std::vector<uint8_t> flc = Encode(src, w, h);
    // The filler 0xEE (238) occurs in none of the source frames, whose pixels are 0..2, 11, 22,
    // 30..32 or 200. Any write outside the expected area is therefore visible.
    std::vector<uint8_t> page(tw * th, 0xEE);
    const int handle = plat::DefineBuffer(page.data(), tw, th);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(plat::SetTarget(handle));

    struct Case {
        int x, y;                      // cursor
        int cx1, cx2, cy1, cy2;        // clip
    } cases[] = {
        {5, 3, 0, 1000, 0, 1000},      // whole animation inside
        {5, 3, 8, 12, 6, 9},           // clipped on every side
        {-4, -2, 0, 1000, 0, 1000},    // partly above and left of the page
        {34, 25, 0, 1000, 0, 1000},    // partly beyond the right and bottom
    };
    for (const Case& c : cases) {
        // The page still holds the previous case's picture at another position, so it must be
        // refilled before pixels outside the animation can be compared.
        std::fill(page.begin(), page.end(), 0xEE);
        plat::SetClip(c.cx1, c.cx2, c.cy1, c.cy2);
        plat::MoveTo(c.x, c.y);
        plat::FlcPlayer player;
        ASSERT_EQ(player.Open(flc.data(), flc.size()), FlcResult::kOk);
        plat::MoveTo(0, 0);  // the corner is taken at open
        for (int f = 0; f < 4; ++f) {
            ASSERT_EQ(player.ShowNext(), FlcResult::kOk);
            for (int y = 0; y < th; ++y)
                for (int x = 0; x < tw; ++x) {
                    // The animation's right and bottom limits are exclusive, while the clip limits
                    // are inclusive. Clip columns 8..12 thus show five columns, source columns
                    // 3..7 when the corner is at x = 5.
                    const bool in_anim = x >= c.x && x < c.x + w && y >= c.y && y < c.y + h;
                    const bool in_clip = x >= c.cx1 && x <= c.cx2 && y >= c.cy1 && y <= c.cy2;
                    const int want = in_anim && in_clip ? src[f].pixels[(y - c.y) * w + (x - c.x)] : 0xEE;
                    ASSERT_EQ(page[y * tw + x], want) << "frame " << f << " at " << x << "," << y;
                }
            uint8_t dac[768];
            plat::GetDac(dac);
            for (int i = 0; i < 768; ++i) ASSERT_EQ(dac[i], src[f].palette[i] >> 2);
        }
        // The end of the animation must not block ShowLoop, as with the decoder itself.
        EXPECT_EQ(player.ShowNext(), FlcResult::kEnd);
        ASSERT_EQ(player.ShowLoop(), FlcResult::kOk);
    }
    // Target and clip belong to the platform, not to this test, and page is about to go out of
    // scope, so its buffer is released and the screen made the target again.
    plat::ResetClip();
    plat::ReleaseBuffer(handle);
    plat::SetTarget(plat::kScreen);
}

using headless::InChild;
using headless::WriteScript;

TEST(FlcPlay, StopKeyEndsPlaybackAfterTheFrameItFollows) {
    const int w = 16, h = 10;
    const std::vector<Frame> src = Synthetic(w, h, 6);
    const std::vector<uint8_t> flc = Encode(src, w, h, 100);
    // frames counts pictures over all passes: two full passes of six give 12, and 9 means the
    // third picture of the second pass. In the first case 'a' is not a stop key, so it is used up
    // on the first frame and key 27 ends playback on the second.
    struct Case {
        const char* script;
        plat::FlcStopKey stop;
        int times;
        FlcResult want;
        int frames;
    } cases[] = {
        {"key 'a'\nkey 27\n", plat::FlcStopKey::kEsc, 1, FlcResult::kStopped, 2},
        {"key 'a'\n", plat::FlcStopKey::kAnyKey, 1, FlcResult::kStopped, 1},
        {"key 27\n", plat::FlcStopKey::kNone, 1, FlcResult::kEnd, 6},
        {"", plat::FlcStopKey::kEsc, 2, FlcResult::kEnd, 12},
        {"wait 750\nkey 27\n", plat::FlcStopKey::kEsc, 3, FlcResult::kStopped, 9},  // in the second pass
    };
    for (const Case& c : cases) {
        // The return value tells which check failed: 1 the result, 2 the number of frames, 3 the
        // timing, 4 the picture on screen. Zero means success.
        InChild(c.script, [&] {
            plat::SetVideoMode();
            plat::MoveTo(100, 50);
            const uint32_t t0 = plat::Millis();
            int shown = -1;
            if (plat::PlayFlc(flc.data(), flc.size(), c.times, c.stop, &shown) != c.want) return 1;
            if (shown != c.frames) return 2;
            // Paced by the header's speed (key reads cost the headless clock a little).
            const uint32_t spent = plat::Millis() - t0;
            // Allows 10 ms either way, so nine frames may take 890 to 910 ms. The margin is added
            // to spent rather than subtracted from the target, keeping the unsigned arithmetic
            // from wrapping.
            if (spent + 10 < static_cast<uint32_t>(100 * c.frames) || spent > static_cast<uint32_t>(100 * c.frames) + 10)
                return 3;
            const uint8_t* screen = plat::BufferPixels(plat::kScreen);
            // The screen must hold the last frame shown: 12 frames end on index 11 % 6 = 5, and 9
            // frames on index 2.
            const Frame& last = src[(c.frames - 1) % 6];
            for (int y = 0; y < h; ++y)
                if (std::memcmp(screen + (50 + y) * plat::kScreenWidth + 100, last.pixels.data() + y * w, w) != 0)
                    return 4;
            return 0;
        });
    }
    // An error stops playback with its result.
    InChild("", [&] {
        // The first frame's palette alone takes 768 bytes, so 300 bytes end inside that frame and
        // nothing can be shown.
        const std::vector<uint8_t> part(flc.begin(), flc.begin() + 300);
        int shown = -1;
        return plat::PlayFlc(part.data(), part.size(), 1, plat::FlcStopKey::kNone, &shown) == FlcResult::kTruncated &&
                       shown == 0
                   ? 0
                   : 1;
    });
}

}  // namespace
