// The General MIDI synthesiser behind the music sequence: a soundfont rendered by FluidSynth.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/xmidi.h"

namespace plat::audio {

class Synth {
public:
    // Loads the soundfont at path for output at rate; nullptr with *error when that fails.
    static std::unique_ptr<Synth> Create(const std::string& soundfont, int rate, std::string* error);
    ~Synth();
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    void Send(const MidiEvent& e);
    void NotesOff();  // releases every sounding note
    void Reset();     // back to the power-on state: programs, controllers, no sound
    // Adds frames of stereo output, scaled by gain (1.0 = full scale), into acc (interleaved).
    void RenderAdd(int* acc, size_t frames, float gain);

private:
    struct Impl;
    explicit Synth(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The soundfont to use: QUORVANE_SOUNDFONT when set, else the first file of the search list that
// exists ("extra" first when given). "" when there is none; *tried lists what was looked for.
std::string FindSoundfont(const std::string& extra, std::string* tried);

}  // namespace plat::audio
