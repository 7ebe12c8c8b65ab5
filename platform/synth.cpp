// FluidSynth behind the synthesiser interface.
#include "platform/synth.h"

#include <fluidsynth.h>
#include <unistd.h>

#include <cstdlib>

namespace plat::audio {

struct Synth::Impl {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    std::vector<float> left, right;
    ~Impl() {
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

Synth::Synth(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Synth::~Synth() = default;

std::unique_ptr<Synth> Synth::Create(const std::string& soundfont, int rate, std::string* error) {
    // Only failures are worth a line on the console.
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
    auto impl = std::make_unique<Impl>();
    impl->settings = new_fluid_settings();
    if (!impl->settings) {
        *error = "cannot create the synthesiser settings";
        return nullptr;
    }
    fluid_settings_setnum(impl->settings, "synth.sample-rate", rate);
    fluid_settings_setnum(impl->settings, "synth.gain", 0.5);
    fluid_settings_setint(impl->settings, "synth.threadsafe-api", 0);
    fluid_settings_setint(impl->settings, "synth.cpu-cores", 1);
    impl->synth = new_fluid_synth(impl->settings);
    if (!impl->synth) {
        *error = "cannot create the synthesiser";
        return nullptr;
    }
    if (fluid_synth_sfload(impl->synth, soundfont.c_str(), 1) == FLUID_FAILED) {
        *error = "cannot load the soundfont " + soundfont;
        return nullptr;
    }
    return std::unique_ptr<Synth>(new Synth(std::move(impl)));
}

void Synth::Send(const MidiEvent& e) {
    fluid_synth_t* s = impl_->synth;
    const int ch = e.status & 0x0F;
    switch (e.status & 0xF0) {
        case 0x80: fluid_synth_noteoff(s, ch, e.data1); break;
        case 0x90:
            if (e.data2 == 0)
                fluid_synth_noteoff(s, ch, e.data1);
            else
                fluid_synth_noteon(s, ch, e.data1, e.data2);
            break;
        case 0xA0: fluid_synth_key_pressure(s, ch, e.data1, e.data2); break;
        case 0xB0: fluid_synth_cc(s, ch, e.data1, e.data2); break;
        case 0xC0: fluid_synth_program_change(s, ch, e.data1); break;
        case 0xD0: fluid_synth_channel_pressure(s, ch, e.data1); break;
        case 0xE0: fluid_synth_pitch_bend(s, ch, e.data1 | e.data2 << 7); break;
        default: break;
    }
}

void Synth::NotesOff() { fluid_synth_all_notes_off(impl_->synth, -1); }

void Synth::Reset() { fluid_synth_system_reset(impl_->synth); }

void Synth::RenderAdd(int* acc, size_t frames, float gain) {
    Impl& m = *impl_;
    if (m.left.size() < frames) {
        m.left.resize(frames);
        m.right.resize(frames);
    }
    fluid_synth_write_float(m.synth, static_cast<int>(frames), m.left.data(), 0, 1, m.right.data(), 0, 1);
    const float scale = gain * 32767.0f;
    for (size_t i = 0; i < frames; ++i) {
        acc[i * 2] += static_cast<int>(m.left[i] * scale);
        acc[i * 2 + 1] += static_cast<int>(m.right[i] * scale);
    }
}

std::string FindSoundfont(const std::string& extra, std::string* tried) {
    const char* env = std::getenv("QUORVANE_SOUNDFONT");
    std::vector<std::string> list;
    if (env && *env) {
        list.push_back(env);  // a setting names one file; no search behind it
    } else {
        if (!extra.empty()) list.push_back(extra);
        for (const char* p : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                              "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2",
                              "/usr/share/soundfonts/FluidR3_GM.sf2"})
            list.push_back(p);
    }
    std::string names;
    for (const std::string& p : list) {
        if (access(p.c_str(), R_OK) == 0) return p;
        names += (names.empty() ? "" : ", ") + p;
    }
    if (tried) *tried = names;
    return "";
}

}  // namespace plat::audio
