// WAV images: RIFF/WAVE PCM, 8- or 16-bit, mono or stereo, any rate, turned into 16-bit
// interleaved stereo at the mixer's rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat::audio {

struct WavFormat {
    int channels = 0;   // 1 or 2
    int rate = 0;       // frames a second
    int bits = 0;       // 8 (unsigned) or 16 (signed little-endian)
    size_t frames = 0;  // frames in the data chunk
};

// Parses a WAV image held in memory into 16-bit interleaved stereo at the file's own rate.
// Returns false with a message in *error for anything but a well-formed PCM file.
bool ParseWav(const uint8_t* data, size_t size, WavFormat* format, std::vector<int16_t>* stereo,
              std::string* error);

// Linear-interpolation resampling of interleaved stereo; the result holds
// round(frames * to_rate / from_rate) frames, and at least one when the input has any.
std::vector<int16_t> ResampleStereo(const std::vector<int16_t>& stereo, int from_rate, int to_rate);

// ParseWav followed by ResampleStereo to rate.
bool DecodeWav(const uint8_t* data, size_t size, int rate, std::vector<int16_t>* stereo, std::string* error);

}  // namespace plat::audio
