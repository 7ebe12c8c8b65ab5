// FluidSynth behind the synthesiser interface. The library is opened with the first synthesiser,
// so a run that plays no music never maps it nor the many libraries it brings along.
#include "platform/synth.h"

#include <dlfcn.h>
#include <fluidsynth.h>
#include <unistd.h>

#include <cstdlib>

#ifndef QUORVANE_FLUIDSYNTH_LIBRARY
// Plays MIDI events through FluidSynth, opened at run time, and mixes the sound into the caller's
// integer buffer. FindSoundfont picks a file, Create builds a synthesiser around it, Send changes
// what is sounding, and RenderAdd moves the synthesiser's time forward by the frames it renders.
// The table of library functions is shared by all Synth objects, while settings, synthesiser and
// scratch buffers belong to one. FluidSynth's own locking is switched off, so calls on one Synth
// must not overlap between threads.
#define QUORVANE_FLUIDSYNTH_LIBRARY "libfluidsynth.so.3"
#endif

namespace plat::audio {
namespace {

// The library's functions this file calls.
struct Fluid {
    decltype(&fluid_set_log_function) set_log_function;
    decltype(&new_fluid_settings) new_settings;
    decltype(&delete_fluid_settings) delete_settings;
    decltype(&fluid_settings_setnum) settings_setnum;
    decltype(&fluid_settings_setint) settings_setint;
    decltype(&new_fluid_synth) new_synth;
    decltype(&delete_fluid_synth) delete_synth;
    decltype(&fluid_synth_sfload) sfload;
    decltype(&fluid_synth_noteon) noteon;
    decltype(&fluid_synth_noteoff) noteoff;
    decltype(&fluid_synth_key_pressure) key_pressure;
    decltype(&fluid_synth_cc) cc;
    decltype(&fluid_synth_program_change) program_change;
    decltype(&fluid_synth_channel_pressure) channel_pressure;
    decltype(&fluid_synth_pitch_bend) pitch_bend;
    decltype(&fluid_synth_all_notes_off) all_notes_off;
    decltype(&fluid_synth_system_reset) system_reset;
    decltype(&fluid_synth_write_float) write_float;
};

// F is deduced from the table member, so the untyped address from dlsym gets the signature
// declared in fluidsynth.h.
template <typename F>
bool Bind(void* library, const char* name, F* out) {
    *out = reinterpret_cast<F>(dlsym(library, name));
    return *out != nullptr;
}

// The functions, the library opened on the first call (and kept open); nullptr when it cannot be
// opened or lacks one of them, with the reason in *error.
const Fluid* OpenFluid(std::string* error) {
    static Fluid fluid;
    // The first outcome is kept: after a failure, later calls return the stored reason without
    // trying the library again.
    static int state = 0;  // 0 not tried, 1 ready, -1 failed
    static std::string failure;
    if (state == 0) {
        void* lib = dlopen(QUORVANE_FLUIDSYNTH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        const auto bind = [lib](const char* name, auto* out) { return Bind(lib, name, out); };
        // The && chain stops at the first name that is missing, so dlerror below describes that
        // lookup.
        const bool ok = lib != nullptr && bind("fluid_set_log_function", &fluid.set_log_function) &&
                        bind("new_fluid_settings", &fluid.new_settings) &&
                        bind("delete_fluid_settings", &fluid.delete_settings) &&
                        bind("fluid_settings_setnum", &fluid.settings_setnum) &&
                        bind("fluid_settings_setint", &fluid.settings_setint) &&
                        bind("new_fluid_synth", &fluid.new_synth) &&
                        bind("delete_fluid_synth", &fluid.delete_synth) &&
                        bind("fluid_synth_sfload", &fluid.sfload) &&
                        bind("fluid_synth_noteon", &fluid.noteon) &&
                        bind("fluid_synth_noteoff", &fluid.noteoff) &&
                        bind("fluid_synth_key_pressure", &fluid.key_pressure) &&
                        bind("fluid_synth_cc", &fluid.cc) &&
                        bind("fluid_synth_program_change", &fluid.program_change) &&
                        bind("fluid_synth_channel_pressure", &fluid.channel_pressure) &&
                        bind("fluid_synth_pitch_bend", &fluid.pitch_bend) &&
                        bind("fluid_synth_all_notes_off", &fluid.all_notes_off) &&
                        bind("fluid_synth_system_reset", &fluid.system_reset) &&
                        bind("fluid_synth_write_float", &fluid.write_float);
        if (!ok) {
            const char* why = dlerror();
            failure = std::string("cannot load the synthesiser library ") + QUORVANE_FLUIDSYNTH_LIBRARY +
                      (why != nullptr ? std::string(" (") + why + ")" : std::string());
        }
        state = ok ? 1 : -1;
    }
    if (state < 0) *error = failure;
    return state > 0 ? &fluid : nullptr;
}

}  // namespace

// Create fills this step by step, so the destructor tests each pointer and an early return frees
// just what exists. The synthesiser goes before the settings it was built from, as FluidSynth
// requires.
struct Synth::Impl {
    const Fluid* fluid = nullptr;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    // Scratch for one render, one buffer per channel; they grow to the largest request and are
    // kept, so a steady block size allocates once.
    std::vector<float> left, right;
    ~Impl() {
        if (synth) fluid->delete_synth(synth);
        if (settings) fluid->delete_settings(settings);
    }
};

Synth::Synth(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here rather than in the header because unique_ptr needs the complete Impl to delete it.
Synth::~Synth() = default;

// error must not be null, since the failure paths write through it unchecked.
std::unique_ptr<Synth> Synth::Create(const std::string& soundfont, int rate, std::string* error) {
    const Fluid* fluid = OpenFluid(error);
    if (fluid == nullptr) return nullptr;
    // Only failures are worth a line on the console.
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid->set_log_function(level, nullptr, nullptr);
    auto impl = std::make_unique<Impl>();
    impl->fluid = fluid;
    impl->settings = fluid->new_settings();
    if (!impl->settings) {
        *error = "cannot create the synthesiser settings";
        return nullptr;
    }
    // The settings have to be in place before new_synth, which reads them when it builds the
    // synthesiser.
    fluid->settings_setnum(impl->settings, "synth.sample-rate", rate);
    fluid->settings_setnum(impl->settings, "synth.gain", 0.5);
    fluid->settings_setint(impl->settings, "synth.threadsafe-api", 0);
    fluid->settings_setint(impl->settings, "synth.cpu-cores", 1);
    impl->synth = fluid->new_synth(impl->settings);
    if (!impl->synth) {
        *error = "cannot create the synthesiser";
        return nullptr;
    }
    // The last argument makes FluidSynth reassign the channels' presets, so they pick up
    // instruments from this font.
    if (fluid->sfload(impl->synth, soundfont.c_str(), 1) == FLUID_FAILED) {
        *error = "cannot load the soundfont " + soundfont;
        return nullptr;
    }
    // The constructor is private, which rules out make_unique here.
    return std::unique_ptr<Synth>(new Synth(std::move(impl)));
}

// The high half of the status byte selects the message and the low half the channel: 0x93 is a
// note-on for channel 3, counted from 0.
void Synth::Send(const MidiEvent& e) {
    const Fluid& f = *impl_->fluid;
    fluid_synth_t* s = impl_->synth;
    const int ch = e.status & 0x0F;
    switch (e.status & 0xF0) {
        case 0x80: f.noteoff(s, ch, e.data1); break;
        case 0x90:
            // In MIDI a note-on with velocity 0 means note-off, and many sequences end their notes
            // this way.
            if (e.data2 == 0)
                f.noteoff(s, ch, e.data1);
            else
                f.noteon(s, ch, e.data1, e.data2);
            break;
        case 0xA0: f.key_pressure(s, ch, e.data1, e.data2); break;
        case 0xB0: f.cc(s, ch, e.data1, e.data2); break;
        case 0xC0: f.program_change(s, ch, e.data1); break;
        case 0xD0: f.channel_pressure(s, ch, e.data1); break;
        // The bend is 14 bits, low seven first. Data bytes 0 and 64 give 0 | 64 << 7 = 8192, the
        // centre position with no bend.
        case 0xE0: f.pitch_bend(s, ch, e.data1 | e.data2 << 7); break;
        // System messages (0xF0 and up) carry no channel in their low half and are ignored.
        default: break;
    }
}

// Channel -1 stands for all channels. The notes enter their release phase, so a tail can still be
// heard in later renders.
void Synth::NotesOff() { impl_->fluid->all_notes_off(impl_->synth, -1); }

void Synth::Reset() { impl_->fluid->system_reset(impl_->synth); }

void Synth::RenderAdd(int* acc, size_t frames, float gain) {
    Impl& m = *impl_;
    if (m.left.size() < frames) {
        m.left.resize(frames);
        m.right.resize(frames);
    }
    // The pairs 0, 1 are start offset and step: each channel fills its own buffer without gaps,
    // and the loop below interleaves them.
    m.fluid->write_float(m.synth, static_cast<int>(frames), m.left.data(), 0, 1, m.right.data(), 0, 1);
    const float scale = gain * 32767.0f;
    for (size_t i = 0; i < frames; ++i) {
        acc[i * 2] += static_cast<int>(m.left[i] * scale);
        acc[i * 2 + 1] += static_cast<int>(m.right[i] * scale);
    }
}

// The environment setting replaces the whole list, so an unreadable file named there yields ""
// instead of a fallback. *tried is written on failure alone and may be null.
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
        // This checks that the file can be read, not that it is a soundfont; a bad file shows up
        // later as a failure in Synth::Create.
        if (access(p.c_str(), R_OK) == 0) return p;
        names += (names.empty() ? "" : ", ") + p;
    }
    if (tried) *tried = names;
    return "";
}

}  // namespace plat::audio
