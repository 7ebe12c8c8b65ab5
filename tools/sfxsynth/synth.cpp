/*
 * Turns recipe text into WAV bytes in three separate steps: parsing into a Recipe, rendering that
 * to 16-bit samples, and wrapping the samples in a RIFF header. Rendering works on one buffer of
 * doubles, into which the copies of all voices are added. Echo, loop crossfade or end fade, and
 * normalising then run over the whole mix in that order, so the peak is measured on the final
 * shape. The random numbers come from generators seeded from the recipe, which makes the result
 * repeatable. The renderer relies on the ranges checked by the parser, such as a loop shorter than
 * the sound.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace sfx {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Small seeded generator, the same on every machine.
class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 0x9E3779B9u) {
        // The shifts and xors in Next() turn zero into zero, so a zero state would return 0 for
        // ever.
        if (s_ == 0) s_ = 1;
    }
    uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    // Keeps the top 24 bits and divides by 2^24, so 0 is possible but 1 is not.
    double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }  // 0..1
    double Signed() { return Unit() * 2 - 1; }                     // -1..1

private:
    uint32_t s_;
};

// The whole string must be used up: "12" passes, while "12x", an empty string, "inf" and "nan"
// fail. *v is written even on failure.
bool ToNumber(const std::string& s, double* v) {
    char* end = nullptr;
    *v = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(*v);
}

bool SetVoiceKey(Voice& v, const std::string& key, double x) {
    static const std::map<std::string, double Voice::*> kKeys = {
        {"freq", &Voice::freq},         {"to", &Voice::to},
        {"start", &Voice::start},       {"dur", &Voice::dur},
        {"gain", &Voice::gain},         {"attack", &Voice::attack},
        {"release", &Voice::release},   {"decay", &Voice::decay},
        {"lowpass", &Voice::lowpass},   {"lowpass_to", &Voice::lowpass_to},
        {"highpass", &Voice::highpass}, {"trem", &Voice::trem},
        {"trem_depth", &Voice::trem_depth}, {"vib", &Voice::vib},
        {"vib_depth", &Voice::vib_depth},   {"wobble", &Voice::wobble},
        {"wobble_depth", &Voice::wobble_depth}, {"every", &Voice::every},
        {"jitter", &Voice::jitter},     {"pitch_jitter", &Voice::pitch_jitter}};
    // repeat is an int, so it cannot share the table of double members. A fraction is cut off: 2.9
    // gives 2 copies.
    if (key == "repeat") {
        if (x < 1 || x > 1000) return false;
        v.repeat = int(x);
        return true;
    }
    auto it = kKeys.find(key);
    if (it == kKeys.end()) return false;
    v.*(it->second) = x;
    return true;
}

// One-pole low-pass coefficient for a cutoff.
double LowpassCoef(double cutoff, int rate) { return 1.0 - std::exp(-2.0 * kPi * cutoff / rate); }

// Adds one copy of a voice into mix from sample first on.
void RenderVoice(const Voice& v, double start, double pitch, int rate, uint32_t seed, std::vector<double>& mix) {
    const size_t total = mix.size();
    const size_t first = size_t(std::max(0.0, start) * rate);
    if (first >= total) return;
    // A negative dur runs from the first sample to the end of the mix. Otherwise count is cut at
    // the end of the mix while dur keeps its full value, so a voice running over the end is cut
    // off without reaching its release.
    const double dur = v.dur < 0 ? double(total - first) / rate : v.dur;
    const size_t count = v.dur < 0 ? total - first : std::min(total - first, size_t(std::lround(dur * rate)));
    Rng rng(seed);
    double phase = 0, lp1 = 0, lp2 = 0, hp_prev_in = 0, hp_out = 0;
    // Both draws are made even when wobble is off. Noise uses the same generator, so it starts at
    // the third number, and a wobble that picks new targets also changes the noise that follows.
    double wob_from = rng.Unit(), wob_to = rng.Unit(), wob_t = 0;
    const double hp_a = v.highpass > 0 ? 1.0 / (1.0 + 2.0 * kPi * v.highpass / rate) : 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        // Runs from 0 on the first sample to exactly 1 on the last; a single sample would
        // otherwise divide by zero.
        const double frac = count > 1 ? double(i) / double(count - 1) : 0;
        double f = v.freq * pitch;
        // The sweep is geometric, covering equal musical intervals in equal times: 440 to 110
        // passes 220 halfway.
        if (v.to > 0) f = v.freq * pitch * std::pow(v.to / v.freq, frac);
        if (v.vib > 0) f *= std::pow(2.0, v.vib_depth * std::sin(2 * kPi * v.vib * t) / 12.0);
        // Summing the steps keeps the wave continuous while f changes. Dropping the whole part
        // holds phase in 0..1, which the wave shapes below expect.
        phase += f / rate;
        phase -= std::floor(phase);
        double s = 0;
        switch (v.wave) {
            case Wave::kSine: s = std::sin(2 * kPi * phase); break;
            case Wave::kTriangle: s = 4 * std::fabs(phase - 0.5) - 1; break;
            case Wave::kSaw: s = 2 * phase - 1; break;
            case Wave::kSquare: s = phase < 0.5 ? 0.7 : -0.7; break;
            case Wave::kNoise: s = rng.Signed(); break;
        }
        if (v.lowpass > 0) {
            const double cut = v.lowpass_to > 0 ? v.lowpass * std::pow(v.lowpass_to / v.lowpass, frac) : v.lowpass;
            // The cutoff is capped below half the sample rate, at 9922.5 Hz for rate 22050. Two
            // equal poles in series make the slope steeper than one would.
            const double a = LowpassCoef(std::min(cut, rate * 0.45), rate);
            lp1 += a * (s - lp1);
            lp2 += a * (lp1 - lp2);
            s = lp2;
        }
        if (v.highpass > 0) {
            hp_out = hp_a * (hp_out + s - hp_prev_in);
            hp_prev_in = s;
            s = hp_out;
        }
        double env = 1;
        if (v.attack > 0 && t < v.attack) env = t / v.attack;
        const double left = dur - t;
        if (v.release > 0 && left < v.release) env *= std::max(0.0, left / v.release);
        if (v.decay > 0) env *= std::exp(-t / v.decay);
        // Starts at full level and dips to 1 - trem_depth in mid cycle: depth 0.4 swings between 1
        // and 0.6.
        if (v.trem > 0) env *= 1 - v.trem_depth * 0.5 * (1 - std::cos(2 * kPi * v.trem * t));
        if (v.wobble > 0) {
            wob_t += v.wobble / rate;
            if (wob_t >= 1) {
                wob_t -= 1;
                wob_from = wob_to;
                wob_to = rng.Unit();
            }
            // The cosine eases from one random target to the next, so the level has no corner
            // where a new target is taken.
            const double w = wob_from + (wob_to - wob_from) * (0.5 - 0.5 * std::cos(kPi * wob_t));
            env *= 1 - v.wobble_depth + v.wobble_depth * w;
        }
        mix[first + i] += s * env * v.gain;
    }
}

}  // namespace

// Fills a local recipe and copies it out only at the end, so *out is untouched on failure. A
// whole-sound key given twice keeps its last value, while each voice line adds a layer.
bool ParseRecipe(const std::string& text, Recipe* out, std::string* error) {
    Recipe r;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) {
        if (error) *error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string key;
        if (!(words >> key)) continue;
        if (key == "voice") {
            static const std::map<std::string, Wave> kWaves = {{"sine", Wave::kSine},
                                                               {"triangle", Wave::kTriangle},
                                                               {"saw", Wave::kSaw},
                                                               {"square", Wave::kSquare},
                                                               {"noise", Wave::kNoise}};
            std::string wave, pair;
            words >> wave;
            auto w = kWaves.find(wave);
            if (w == kWaves.end()) return fail("unknown wave '" + wave + "'");
            Voice v;
            v.wave = w->second;
            while (words >> pair) {
                const auto eq = pair.find('=');
                double x = 0;
                if (eq == std::string::npos || !ToNumber(pair.substr(eq + 1), &x))
                    return fail("expected key=number, got '" + pair + "'");
                if (!SetVoiceKey(v, pair.substr(0, eq), x)) return fail("bad voice key or value '" + pair + "'");
            }
            // Noise ignores freq; the other waves need it positive, also because a sweep divides
            // by it.
            if (v.freq <= 0 && v.wave != Wave::kNoise) return fail("freq must be positive");
            r.voices.push_back(v);
            continue;
        }
        std::string value;
        double x = 0;
        if (!(words >> value) || !ToNumber(value, &x)) return fail("expected a number after '" + key + "'");
        // The range is part of each match, so a known key with a bad value falls through to the
        // same error as an unknown key.
        if (key == "rate" && x >= 8000 && x <= 48000) r.rate = int(x);
        else if (key == "length" && x > 0 && x <= 30) r.length = x;
        else if (key == "loop" && x >= 0 && x <= 5) r.loop = x;
        else if (key == "peak" && x > 0 && x <= 1) r.peak = x;
        else if (key == "seed" && x >= 0 && x < 4294967296.0) r.seed = uint32_t(x);
        else if (key == "echo" && x >= 0.005 && x <= 2) r.echo = x;
        else if (key == "echo_gain" && x >= 0 && x < 1) r.echo_gain = x;
        else return fail("unknown key or value out of range '" + key + "'");
    }
    if (r.voices.empty()) return fail("no voice");
    if (r.loop >= r.length) return fail("loop crossfade must be shorter than the sound");
    *out = r;
    return true;
}

std::vector<int16_t> Render(const Recipe& recipe) {
    const size_t length = size_t(recipe.length * recipe.rate);
    const size_t fade = size_t(recipe.loop * recipe.rate);
    std::vector<double> mix(length + fade, 0.0);
    // Each copy takes one timing and one pitch number even when its jitter is 0, so changing a
    // jitter amount does not move the other copies.
    Rng placement(recipe.seed);
    for (size_t k = 0; k < recipe.voices.size(); ++k) {
        const Voice& v = recipe.voices[k];
        for (int rep = 0; rep < v.repeat; ++rep) {
            const double start = v.start + rep * v.every + v.jitter * placement.Unit();
            const double pitch = 1 + v.pitch_jitter * placement.Signed();
            // Adding the copy number to the seed gives the repeats of a voice different seeds,
            // hence different noise.
            RenderVoice(v, start, pitch, recipe.rate, recipe.seed * 7919u + uint32_t(k * 131 + rep), mix);
        }
    }
    if (recipe.echo > 0 && recipe.echo_gain > 0) {
        const size_t delay = size_t(std::lround(recipe.echo * recipe.rate));
        // Going upwards in place lets an echo be echoed again: at gain 0.5 a click of 1 returns as
        // 0.5, then 0.25.
        for (size_t i = delay; i < mix.size(); ++i) mix[i] += recipe.echo_gain * mix[i - delay];
    }
    // A loop: the part past the end is blended into the start, so the last sample leads into the
    // first exactly as it led into the sample after it.
    for (size_t i = 0; i < fade; ++i) {
        // With a fade of 4 samples the weights are 0, 0.25, 0.5 and 0.75, so sample 0 comes wholly
        // from mix[length].
        const double w = double(i) / double(fade);
        mix[i] = mix[i] * w + mix[length + i] * (1 - w);
    }
    mix.resize(length);
    // A one-shot ends with a short fade, so that a layer still sounding at the end does not click.
    if (fade == 0) {
        // A fortieth of a second, 551 samples at rate 22050. The last sample is multiplied by 0.
        const size_t tail = std::min(length, size_t(recipe.rate / 40));
        for (size_t i = 0; i < tail; ++i) mix[length - 1 - i] *= double(i) / double(tail);
    }
    double top = 0;
    for (double s : mix) top = std::max(top, std::fabs(s));
    // A silent mix gets scale 0 instead of a division by zero.
    const double scale = top > 0 ? recipe.peak * 32767.0 / top : 0;
    std::vector<int16_t> out(length);
    for (size_t i = 0; i < length; ++i)
        out[i] = int16_t(std::clamp(std::lround(mix[i] * scale), -32767L, 32767L));
    return out;
}

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int rate) {
    std::vector<uint8_t> w;
    // Bytes are pushed lowest first, as WAV requires, whatever the byte order of the machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        w.push_back(uint8_t(v));
        w.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
    const uint32_t data_bytes = uint32_t(samples.size() * 2);
    tag("RIFF");
    // The size excludes the 8 bytes up to and including this field: 4 for "WAVE", 24 for the
    // format chunk and 8 for the data chunk's header make 36.
    u32(36 + data_bytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(uint32_t(rate));
    // Bytes per second, at two bytes a sample.
    u32(uint32_t(rate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(data_bytes);
    for (int16_t s : samples) u16(uint16_t(s));
    return w;
}

}  // namespace sfx
