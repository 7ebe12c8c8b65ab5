// The WAV reader and the resampler.
#include "platform/wav.h"

#include <algorithm>
#include <cstring>

namespace plat::audio {
namespace {

// Turns a WAV image into 16-bit stereo frames and brings them to a wanted rate. ParseWav walks the
// chunks to the first data chunk, checks the format on the way and widens the samples;
// ResampleStereo then interpolates between neighbouring frames, and DecodeWav runs the two in
// turn. Nothing is kept between calls.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool Fail(std::string* error, const char* text) {
    if (error) *error = text;
    return false;
}

}  // namespace

// format, stereo and error may each be null. The first two are written only after every check has
// passed, so a failure leaves them as they were.
bool ParseWav(const uint8_t* data, size_t size, WavFormat* format, std::vector<int16_t>* stereo,
              std::string* error) {
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF/WAVE file");
    // The RIFF size is often wrong; the chunks are read within the image itself.
    const size_t end = size;
    WavFormat f;
    bool have_format = false;
    const uint8_t* pcm = nullptr;
    size_t pcm_bytes = 0;
    size_t pos = 12;
    while (pos + 8 <= end) {
        const uint8_t* chunk = data + pos;
        // Kept in 64 bits so that body + length cannot wrap, even for a length near 4 GB.
        const uint64_t length = Le32(chunk + 4);
        const uint64_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16 || body + length > end) return Fail(error, "bad format chunk");
            const uint8_t* p = data + body;
            const int tag = Le16(p);
            f.channels = Le16(p + 2);
            f.rate = static_cast<int>(Le32(p + 4));
            const int align = Le16(p + 12);
            f.bits = Le16(p + 14);
            if (tag != 1) return Fail(error, "not PCM");
            if (f.channels != 1 && f.channels != 2) return Fail(error, "unsupported channel count");
            if (f.bits != 8 && f.bits != 16) return Fail(error, "unsupported sample size");
            if (f.rate < 1000 || f.rate > 192000) return Fail(error, "unsupported sample rate");
            // The conversion below steps by channels times sample bytes, so the header must agree:
            // 16-bit stereo needs 4.
            if (align != f.channels * f.bits / 8) return Fail(error, "bad block alignment");
            have_format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The walk stops at the data chunk, so a later format chunk would not be seen.
            if (!have_format) return Fail(error, "data before format");
            // A data chunk cut short by the end of the image keeps what is there.
            pcm = data + body;
            pcm_bytes = static_cast<size_t>(body + length > size ? size - body : length);
            break;
        }
        // Chunks are padded to an even length: a body of 5 bytes moves on by 6.
        pos = static_cast<size_t>(body + length + (length & 1));
    }
    if (!have_format) return Fail(error, "no format chunk");
    if (!pcm) return Fail(error, "no data chunk");
    const size_t frame_bytes = static_cast<size_t>(f.channels * f.bits / 8);
    // The division drops a partial last frame: 10 bytes of 16-bit stereo hold 2 frames.
    f.frames = pcm_bytes / frame_bytes;
    if (stereo) {
        stereo->resize(f.frames * 2);
        for (size_t i = 0; i < f.frames; ++i) {
            const uint8_t* p = pcm + i * frame_bytes;
            int16_t v[2] = {0, 0};
            // 8-bit samples are centred on 128, so 0, 128 and 255 become -32768, 0 and 32512. Mono
            // fills v[0] only, which is then written to both sides.
            for (int c = 0; c < f.channels; ++c)
                v[c] = f.bits == 8 ? static_cast<int16_t>((p[c] - 128) * 256)
                                   : static_cast<int16_t>(Le16(p + c * 2));
            (*stereo)[i * 2] = v[0];
            (*stereo)[i * 2 + 1] = f.channels == 2 ? v[1] : v[0];
        }
    }
    if (format) *format = f;
    return true;
}

std::vector<int16_t> ResampleStereo(const std::vector<int16_t>& stereo, int from_rate, int to_rate) {
    const size_t in_frames = stereo.size() / 2;
    // Equal rates, no frames or a rate that is not positive give back an unchanged copy.
    if (from_rate == to_rate || in_frames == 0 || from_rate <= 0 || to_rate <= 0) return stereo;
    // A sound keeps at least one frame, however far the rate comes down.
    const size_t out_frames = std::max<size_t>(
        1, static_cast<size_t>((static_cast<uint64_t>(in_frames) * to_rate + from_rate / 2) / from_rate));
    std::vector<int16_t> out(out_frames * 2);
    // Position in the source in 32.32 fixed point.
    const uint64_t step = (static_cast<uint64_t>(from_rate) << 32) / static_cast<uint64_t>(to_rate);
    // From 22050 to 44100 the step is half a frame, so output frame 1 lies midway between source
    // frames 0 and 1.
    uint64_t at = 0;
    for (size_t i = 0; i < out_frames; ++i, at += step) {
        size_t j = static_cast<size_t>(at >> 32);
        // Positions at or past the last frame hold its value, because k then equals j and the
        // difference is 0.
        if (j >= in_frames) j = in_frames - 1;
        const size_t k = j + 1 < in_frames ? j + 1 : j;
        const int64_t frac = static_cast<int64_t>(at & 0xFFFFFFFFu);
        for (int c = 0; c < 2; ++c) {
            // 64 bits are needed, as the difference is multiplied by a 32-bit fraction. The result
            // lies between a and b, so it fits 16 bits again.
            const int64_t a = stereo[j * 2 + c], b = stereo[k * 2 + c];
            out[i * 2 + c] = static_cast<int16_t>(a + (((b - a) * frac) >> 32));
        }
    }
    return out;
}

// stereo must not be null here, and it is left alone when parsing fails.
bool DecodeWav(const uint8_t* data, size_t size, int rate, std::vector<int16_t>* stereo, std::string* error) {
    WavFormat f;
    std::vector<int16_t> raw;
    if (!ParseWav(data, size, &f, &raw, error)) return false;
    *stereo = ResampleStereo(raw, f.rate, rate);
    return true;
}

}  // namespace plat::audio
