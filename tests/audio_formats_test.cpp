// The WAV reader, the resampler and the XMIDI reader and writer.
#include <gtest/gtest.h>

#include "platform/wav.h"
#include "platform/xmidi.h"
#include "platform/xmidi_write.h"
#include "tests/audio_fixture.h"

using namespace plat::audio;
using audio_fixture::MakeWav;
using audio_fixture::WavSpec;

// Each case wraps its bytes with MakeWav and parses them back. The reader's output is interleaved
// left and right whatever the input, so a mono sample appears twice in the expected list.
TEST(WavReader, ConvertsEveryPcmLayoutToStereo16) {
    struct Case {
        WavSpec spec;
        std::vector<uint8_t> pcm;
        std::vector<int16_t> stereo;
    };
    // The 8-bit cases show the scaling: (0xFF - 128) * 256 = 32512, and 0x00 gives -128 * 256 =
    // -32768. The 16-bit samples are little-endian and pass through unchanged.
    const Case cases[] = {
        // 8-bit is unsigned around 128.
        {{1, 11025, 8}, {0x80, 0xFF, 0x00}, {0, 0, 32512, 32512, -32768, -32768}},
        {{2, 8000, 8}, {0x80, 0x00, 0xC0, 0x40}, {0, -32768, 16384, -16384}},
        {{1, 22050, 16}, {0x34, 0x12, 0x00, 0x80}, {0x1234, 0x1234, -32768, -32768}},
        {{2, 44100, 16}, {0x01, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x80}, {1, -1, 32767, -32768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spec.channels << " channels, " << c.spec.bits << " bits");
        const auto image = MakeWav(c.spec, c.pcm);
        WavFormat f;
        std::vector<int16_t> out;
        std::string error;
        ASSERT_TRUE(ParseWav(image.data(), image.size(), &f, &out, &error)) << error;
        EXPECT_EQ(f.rate, c.spec.rate);
        // The first case has three data bytes, so MakeWav adds a pad byte; the count must stay at
        // three frames and not take the pad for a fourth.
        EXPECT_EQ(f.frames, c.stereo.size() / 2);
        EXPECT_EQ(out, c.stereo);
    }
}

TEST(WavReader, SkipsOtherChunksAndKeepsATruncatedDataChunk) {
    auto image = MakeWav({1, 8000, 16}, {1, 0, 2, 0, 3, 0});
    // A LIST chunk of odd length (padded) between "WAVE" and "fmt ".
    const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 12 is just past "RIFF", the size and "WAVE". The RIFF size is not raised to match, so
    // this passes only if the reader goes by the real length of the image.
    image.insert(image.begin() + 12, list.begin(), list.end());
    std::vector<int16_t> out;
    std::string error;
    ASSERT_TRUE(ParseWav(image.data(), image.size(), nullptr, &out, &error)) << error;
    EXPECT_EQ(out, (std::vector<int16_t>{1, 1, 2, 2, 3, 3}));
    // The data header still promises 6 bytes but 5 are left. Two whole mono frames are kept and
    // the odd byte is dropped.
    image.resize(image.size() - 1);  // half of the last frame gone
    ASSERT_TRUE(ParseWav(image.data(), image.size(), nullptr, &out, &error)) << error;
    EXPECT_EQ(out, (std::vector<int16_t>{1, 1, 2, 2}));
}

TEST(WavReader, RefusesBadHeaders) {
    const std::vector<uint8_t> pcm(8, 0);
    const auto good = MakeWav({1, 8000, 16}, pcm);
    // Overwrites bytes in a copy of the good image without changing its length, so the offset plus
    // the patch must fit in its 52 bytes: 12 header, 24 format chunk, 8 data header and 8 of
    // samples.
    auto patched = [&](size_t at, const std::vector<uint8_t>& bytes) {
        auto v = good;
        std::copy(bytes.begin(), bytes.end(), v.begin() + static_cast<long>(at));
        return v;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
    };
    // Most cases break one field of a header that is otherwise good. Block alignment 2 is wrong
    // for two 16-bit channels, which need 4. Renaming the chunk at 12 puts a data chunk ahead of
    // any format. Cutting at 36 ends the image right before the data chunk, and cutting at 30 ends
    // it inside the format fields.
    const Case cases[] = {
        {"empty", {}},
        {"not RIFF", patched(0, {'R', 'I', 'F', 'X'})},
        {"not WAVE", patched(8, {'A', 'V', 'I', ' '})},
        {"float samples", MakeWav({1, 8000, 32, 3}, pcm)},
        {"24-bit", MakeWav({1, 8000, 24}, pcm)},
        {"three channels", MakeWav({3, 8000, 16}, pcm)},
        {"zero rate", MakeWav({1, 0, 16}, pcm)},
        {"bad block alignment", MakeWav({2, 8000, 16, 1, 2}, pcm)},
        {"format chunk past the end", patched(16, {0xFF, 0xFF, 0, 0})},
        {"no data chunk", std::vector<uint8_t>(good.begin(), good.begin() + 36)},
        {"data before format", patched(12, {'d', 'a', 't', 'a'})},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so that a message left by an earlier refusal can't satisfy the
        // check below.
        std::vector<int16_t> out;
        std::string error;
        EXPECT_FALSE(ParseWav(c.image.data(), c.image.size(), nullptr, &out, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(Resampler, LengthFollowsTheRateRatioAndShapesSurvive) {
    struct Case {
        int from, to;
        size_t in, out;
    };
    // The output length is frames * to / from, made whole: 4800 * 44100 / 48000 = 4410, while 3 *
    // 44100 / 8000 = 16.5 becomes 17.
    for (const Case c : {Case{11025, 44100, 1000, 4000}, Case{48000, 44100, 4800, 4410}, Case{22050, 22050, 77, 77},
                         Case{8000, 44100, 3, 17}}) {
        std::vector<int16_t> in(c.in * 2, 1000);
        const auto out = ResampleStereo(in, c.from, c.to);
        EXPECT_EQ(out.size(), c.out * 2) << c.from << " -> " << c.to;
        for (int16_t v : out) ASSERT_EQ(v, 1000) << "a constant stays constant";
    }
    // A ramp doubled in rate gains the midpoints; the channels stay apart.
    const std::vector<int16_t> ramp = {0, 0, 100, -100, 200, -200};
    // Output frame i is read at input position i * 100 / 200, so frame 1 lies halfway between 0
    // and 100 and gives 50. Frame 5 falls at 2.5, past the last input frame, and repeats that
    // frame instead of fading towards zero.
    EXPECT_EQ(ResampleStereo(ramp, 100, 200),
              (std::vector<int16_t>{0, 0, 50, -50, 100, -100, 150, -150, 200, -200, 200, -200}));
}

TEST(Resampler, AOneFrameSoundAtAHighRateKeepsItsFrame) {
    // Mono 16-bit at 96 kHz; the data chunk promises two frames and the file ends after one.
    const std::vector<uint8_t> image = {
        'R', 'I', 'F', 'F', 38, 0, 0, 0, 'W', 'A', 'V', 'E',                        //
        'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0, 0x00, 0x77, 0x01, 0x00,        //
        0x00, 0xEE, 0x02, 0x00, 2, 0, 16, 0, 'd', 'a', 't', 'a', 4, 0, 0, 0,        //
        0x34, 0x12};
    std::vector<int16_t> out;
    std::string error;
    // DecodeWav both parses and resamples. One frame at 96000 becomes 44100 / 96000 = 0.46 of a
    // frame, which rounding to nearest would turn into an empty sound.
    ASSERT_TRUE(DecodeWav(image.data(), image.size(), 44100, &out, &error)) << error;
    EXPECT_EQ(out, (std::vector<int16_t>{0x1234, 0x1234}));
}

TEST(Xmidi, WrittenScoresReadBackWithNoteOffsFromDurations) {
    // The fields are tick, status, two data bytes and a duration in ticks. The duration matters
    // for the note-on events (0x9n) and is 0 for the rest.
    const std::vector<ScoreEvent> first = {
        {0, 0xC0, 19, 0, 0},          // organ
        {0, 0xB0, 7, 100, 0},         // channel volume
        {0, 0x90, 60, 90, 300},       // a long note: a two-byte duration
        {130, 0x91, 64, 80, 20},      // after a gap longer than one interval byte
        {130, 0xE1, 0x00, 0x48, 0},   // pitch bend
        {400, 0xD1, 50, 0, 0},        // channel pressure
    };
    const std::vector<ScoreEvent> second = {{5, 0x99, 36, 127, 10}};
    const auto image = WriteXmidi({first, second});
    std::vector<XmidiSequence> seqs;
    std::string error;
    ASSERT_TRUE(ParseXmidi(image.data(), image.size(), &seqs, &error)) << error;
    ASSERT_EQ(seqs.size(), 2u);
    // Each duration has become a note-off on the same channel, merged in by time: the note at 130
    // lasting 20 ends at 150, ahead of the one that began at 0 and ends at 300. The long note's
    // end must therefore be held back while later events are read.
    const std::vector<MidiEvent> expect = {
        {0, 0xC0, 19, 0}, {0, 0xB0, 7, 100}, {0, 0x90, 60, 90}, {130, 0x91, 64, 80},
        {130, 0xE1, 0x00, 0x48}, {150, 0x81, 64, 0}, {300, 0x80, 60, 0}, {400, 0xD1, 50, 0},
    };
    EXPECT_EQ(seqs[0].events, expect);
    // Here the last event, at tick 400, comes after the last note-off, so it sets the length.
    EXPECT_EQ(seqs[0].length, 400u);
    EXPECT_EQ(seqs[1].events, (std::vector<MidiEvent>{{5, 0x99, 36, 127}, {15, 0x89, 36, 0}}));
    EXPECT_EQ(seqs[1].length, 15u) << "the track lasts until its last note ends";

    // A lone "FORM XMID" (no directory) holds one sequence.
    const auto one = WriteXmidi({second});
    // The search starts at 12, past the header of the opening form, so it finds the form of the
    // sequence itself and not the one at offset 0.
    const size_t form = static_cast<size_t>(std::search(one.begin() + 12, one.end(), "FORM", "FORM" + 4) - one.begin());
    const std::vector<uint8_t> lone(one.begin() + static_cast<long>(form), one.end());
    ASSERT_TRUE(ParseXmidi(lone.data(), lone.size(), &seqs, &error)) << error;
    // The vector still held two sequences from the first parse, so a count of one also shows that
    // parsing replaces its contents and does not append.
    ASSERT_EQ(seqs.size(), 1u);
    EXPECT_EQ(seqs[0].events.size(), 2u);
}

TEST(Xmidi, RefusesDamagedImages) {
    const auto good = WriteXmidi({{{0, 0x90, 60, 90, 30}, {10, 0xC0, 5, 0, 0}}});
    std::vector<XmidiSequence> seqs;
    std::string error;
    ASSERT_TRUE(ParseXmidi(good.data(), good.size(), &seqs, &error));
    // Changes one byte in a copy; at() throws if an offset lies outside the image.
    auto with = [&](size_t at, uint8_t b) {
        auto v = good;
        v.at(at) = b;
        return v;
    };
    // The chunk's id and length take 8 bytes, so the first event's status is at evnt + 8 and its
    // note number at evnt + 9.
    const size_t evnt = static_cast<size_t>(std::search(good.begin(), good.end(), "EVNT", "EVNT" + 4) - good.begin());
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
    };
    // Byte 4 is the top of a big-endian length, so 0x7F makes it about two billion. 0xBC is the
    // note 60 (0x3C) with its high bit set, which no MIDI data byte may have. The cut at evnt + 10
    // leaves two bytes of the first event.
    const Case cases[] = {
        {"not IFF", with(0, 'X')},
        {"chunk length past the end", with(4, 0x7F)},
        {"cut inside the events", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(evnt) + 10)},
        {"system common status", with(evnt + 8, 0xF2)},
        {"data byte with the high bit", with(evnt + 9, 0xBC)},
        {"no sequence", std::vector<uint8_t>(good.begin(), good.begin() + 22)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ParseXmidi(c.image.data(), c.image.size(), &seqs, &error)) << c.what;
    }
}
