// WAV images and tones made in memory for the sound tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace audio_fixture {

inline void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
inline void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}
inline void PutId(std::vector<uint8_t>& v, const char* id) { v.insert(v.end(), id, id + 4); }

struct WavSpec {
    int channels = 1, rate = 22050, bits = 16;
    int tag = 1;
    int align = -1;  // -1: the right one
};

// A RIFF/WAVE image holding the given PCM bytes.
inline std::vector<uint8_t> MakeWav(const WavSpec& s, const std::vector<uint8_t>& pcm) {
    std::vector<uint8_t> v;
    PutId(v, "RIFF");
    Put32(v, static_cast<uint32_t>(4 + 8 + 16 + 8 + pcm.size() + (pcm.size() & 1)));
    PutId(v, "WAVE");
    PutId(v, "fmt ");
    Put32(v, 16);
    Put16(v, static_cast<uint32_t>(s.tag));
    Put16(v, static_cast<uint32_t>(s.channels));
    Put32(v, static_cast<uint32_t>(s.rate));
    const int align = s.align >= 0 ? s.align : s.channels * s.bits / 8;
    Put32(v, static_cast<uint32_t>(s.rate * align));
    Put16(v, static_cast<uint32_t>(align));
    Put16(v, static_cast<uint32_t>(s.bits));
    PutId(v, "data");
    Put32(v, static_cast<uint32_t>(pcm.size()));
    v.insert(v.end(), pcm.begin(), pcm.end());
    if (pcm.size() & 1) v.push_back(0);
    return v;
}

// A 16-bit mono WAV of a sine tone with a whole number of periods, so that it loops seamlessly.
inline std::vector<uint8_t> ToneWav(int rate, int frames, double hz, double amplitude) {
    std::vector<uint8_t> pcm;
    const double periods = std::round(hz * frames / rate);
    for (int i = 0; i < frames; ++i) {
        const double x = amplitude * std::sin(2 * M_PI * periods * i / frames);
        Put16(pcm, static_cast<uint16_t>(static_cast<int16_t>(std::lround(x))));
    }
    return MakeWav({1, rate, 16}, pcm);
}

inline double Rms(const int16_t* s, size_t count) {
    double sum = 0;
    for (size_t i = 0; i < count; ++i) sum += static_cast<double>(s[i]) * s[i];
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

}  // namespace audio_fixture
