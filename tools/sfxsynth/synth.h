// Sound effects from recipe files: layers of oscillators and seeded noise, each with its own
// envelope, pitch sweep, filters and modulation, mixed, normalised and written as 16-bit mono WAV.
//
// A recipe is a text file of lines "key value" for the whole sound and "voice WAVE key=value ..."
// for each layer; '#' starts a comment. See data/sound/README.md for every key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

enum class Wave { kSine, kTriangle, kSaw, kSquare, kNoise };

struct Voice {
    Wave wave = Wave::kSine;
    double freq = 440, to = 0;         // start and end frequency (to 0: no sweep)
    double start = 0, dur = -1;        // seconds; dur -1: to the end of the sound
    double gain = 1;
    double attack = 0.005, release = 0.01, decay = 0;  // decay: exponential time constant, 0 none
    double lowpass = 0, lowpass_to = 0, highpass = 0;  // Hz, 0 off
    double trem = 0, trem_depth = 0;   // tremolo rate (Hz) and depth 0..1
    double vib = 0, vib_depth = 0;     // vibrato rate (Hz) and depth in semitones
    double wobble = 0, wobble_depth = 0;  // random amplitude drift: rate (Hz) and depth 0..1
    int repeat = 1;                    // copies of the voice ...
    double every = 0.5;                // ... this many seconds apart ...
    double jitter = 0, pitch_jitter = 0;  // ... shifted by up to jitter seconds and pitch_jitter (fraction)
};

struct Recipe {
    int rate = 22050;
    double length = 1;   // seconds of the finished sound
    double loop = 0;     // crossfade seconds for a looping sound, 0 for a one-shot
    double peak = 0.85;  // peak level after normalising, 0..1
    uint32_t seed = 1;
    double echo = 0, echo_gain = 0;  // a feedback echo: delay in seconds and gain per repeat
    std::vector<Voice> voices;
};

// false with *error set ("line N: ...") on an unknown key, a bad number or a value out of range.
bool ParseRecipe(const std::string& text, Recipe* out, std::string* error);

// The finished samples. A looping sound's end is crossfaded into its start so that it repeats
// without a seam.
std::vector<int16_t> Render(const Recipe& recipe);

// A RIFF WAVE image: PCM, one channel, 16 bits.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int rate);

}  // namespace sfx
