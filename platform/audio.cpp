// The sound layer: start-up, the backend, sample and sequence handles.
#include "platform/audio.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/audio_backend.h"
#include "platform/audio_record.h"
#include "platform/clock.h"
#include "platform/mixer.h"
#include "platform/synth.h"
#include "platform/system.h"
#include "platform/wav.h"

namespace plat {
namespace {

using audio::Mixer;
using audio::PlayState;

// Device mixes when the sound device's thread calls Pull, Record mixes when Pump sees the clock
// advance, and None has no mixer at all.
enum class Mode { None, Record, Device };

constexpr int kDefaultRate = 44100;

// Shared between the callers and the device's thread, so the mixer, its voices and the music are
// touched under the lock. The drivers field tells which halves, digital and midi, accept calls.
struct State {
    std::mutex lock;
    bool started = false;
    Mode mode = Mode::None;
    AudioDrivers drivers;
    int rate = 0;
    std::unique_ptr<Mixer> mixer;
    std::unique_ptr<audio::Synth> synth;
    audio::Recorder recorder;
    uint32_t base_ms = 0;
    uint32_t last_ms = 0;     // the platform clock at the last pump
    uint64_t elapsed_ms = 0;  // clock time the virtual device has run
    std::string names[Mixer::kVoices];
    // There is a single music sequence, with handle 0; this tells whether it has been handed out.
    bool sequence_taken = false;
    std::string sequence_name;
    // The message of the last failed load. A later success does not clear it.
    std::string error;
};

State g;
// Null when the program has no sound device. It lives outside State, so a shutdown leaves it in
// place for the next start.
const detail::AudioDeviceOps* g_device_ops = nullptr;

// The device's thread asks for output here.
void Pull(int16_t* out, size_t frames) {
    // Waits while a caller changes the mixer or a voice, so a block is never mixed from a
    // half-changed state.
    std::lock_guard<std::mutex> hold(g.lock);
    if (g.mixer) g.mixer->Mix(out, frames);
}

// The recording backend's virtual device keeps pace with the platform clock.
// A clock that starts again (the platform started after the sound) just adds nothing.
void Pump() {
    // The caller must already hold the lock, as this does not take it.
    if (g.mode != Mode::Record || !g.mixer) return;
    const uint32_t now = Millis();
    if (now > g.last_ms) g.elapsed_ms += now - g.last_ms;
    g.last_ms = now;
    // Derived from the total time, so rounding does not build up: at 44100, ten steps of 1 ms
    // reach 441 frames, where adding 44 each time would reach 440.
    const uint64_t target = g.elapsed_ms * g.rate / 1000;
    // The null output advances voices and music without keeping the samples.
    if (target > g.mixer->frames_mixed()) g.mixer->Mix(nullptr, target - g.mixer->frames_mixed());
}

// Locks the state and brings the virtual device up to date.
struct Access {
    // A member is constructed before the constructor body runs, so Pump works under the lock. The
    // mutex is not recursive: code holding an Access must not call another function here that
    // locks.
    std::lock_guard<std::mutex> hold{g.lock};
    Access() { Pump(); }
};

// Null when there is no mixer or digital sound is off, so callers test the result before use.
// Needs the lock held.
audio::Voice* VoiceOf(int sample) { return g.mixer && g.drivers.digital ? g.mixer->voice(sample) : nullptr; }

bool Recording() { return g.mode == Mode::Record; }

bool SequenceOk(int sequence) { return g.mixer && g.drivers.midi && g.sequence_taken && sequence == 0; }

// An explicit "none" or "record" wins over everything else. Headless video silences the program
// only if no audio choice was given; any other nonempty value still asks for the device.
Mode ChooseMode() {
    const std::string choice = Env("QUORVANE_AUDIO");
    if (choice == "none") return Mode::None;
    if (choice == "record") return Mode::Record;
    if (!g_device_ops) {
        if (!choice.empty()) std::fprintf(stderr, "audio: no sound device in this program; playing without sound\n");
        return Mode::None;
    }
    if (choice.empty() && Env("QUORVANE_VIDEO") == "headless") return Mode::None;
    return Mode::Device;
}

}  // namespace

namespace detail {
// Has to be called before AudioStartup, which reads the pointer when it chooses the mode.
void SetAudioDeviceOps(const AudioDeviceOps* ops) { g_device_ops = ops; }
}  // namespace detail

AudioDrivers AudioStartup() {
    std::lock_guard<std::mutex> hold(g.lock);
    if (g.started) return g.drivers;
    // Set before anything can fail, so a failed start is not tried again until AudioShutdown;
    // later calls just return the same drivers.
    g.started = true;
    g.mode = ChooseMode();
    g.drivers = {};
    if (g.mode == Mode::None) return g.drivers;

    AudioIni dig, mdi;
    ReadAudioIni("DIG.INI", &dig);
    ReadAudioIni("MDI.INI", &mdi);
    const bool want_digital = dig.driver != "none";
    bool want_midi = mdi.driver != "none";
    if (!want_digital && !want_midi) {
        g.mode = Mode::None;
        return g.drivers;
    }
    g.rate = kDefaultRate;
    if (dig.values.count("rate")) {
        // Text that is not a number reads as 0 and falls outside the range, so the default stays.
        // 22050 is accepted, 4000 is not.
        const int r = std::atoi(dig.values["rate"].c_str());
        if (r >= 8000 && r <= 96000) g.rate = r;
    }
    if (g.mode == Mode::Device) {
        std::string error;
        // The callback may run as soon as the device opens; it waits on the lock for the mixer.
        g.mixer = std::make_unique<Mixer>(g.rate);
        int rate = g.rate;
        // The device may change the rate through the pointer. On failure mode and rate are reset,
        // and the empty drivers make the sample and sequence calls do nothing.
        if (!g_device_ops->open(&rate, dig.values["device"], Pull, &error)) {
            std::fprintf(stderr, "audio: cannot open the sound device (%s); playing without sound\n", error.c_str());
            g.mixer.reset();
            g.mode = Mode::None;
            g.rate = 0;
            return g.drivers;
        }
        // The first mixer was built for the requested rate. Since the lock is still held, Pull has
        // not been able to use it before it is replaced.
        if (rate != g.rate) {
            g.rate = rate;
            g.mixer = std::make_unique<Mixer>(rate);
        }
        // Only the device needs a soundfont; recording keeps its midi driver without a synth. A
        // missing or unusable font turns off music but leaves digital sound on.
        if (want_midi) {
            std::string tried;
            const std::string font = audio::FindSoundfont(mdi.values["soundfont"], &tried);
            if (font.empty()) {
                std::fprintf(stderr,
                             "audio: no General MIDI soundfont (looked for %s; set QUORVANE_SOUNDFONT); music is off\n",
                             tried.c_str());
                want_midi = false;
            } else {
                g.synth = audio::Synth::Create(font, g.rate, &error);
                if (!g.synth) {
                    std::fprintf(stderr, "audio: %s; music is off\n", error.c_str());
                    want_midi = false;
                }
            }
        }
        // Done after the possible rebuild, so that the final mixer gets the synth, which is null
        // when music is off.
        g.mixer->SetSynth(g.synth.get());
        // The device's thread must stop before the program's statics go away.
        static bool exit_hook = false;
        // The static flag keeps repeated starts from registering the handler again; a failed
        // registration is retried at the next start.
        if (!exit_hook) exit_hook = std::atexit([] { AudioShutdown(); }) == 0;
    } else {
        g.mixer = std::make_unique<Mixer>(g.rate);
        // Both clocks start at the same moment with no time elapsed, so the virtual device begins
        // at frame 0.
        g.base_ms = g.last_ms = Millis();
        g.elapsed_ms = 0;
        g.recorder.Begin(g.rate, g.base_ms, Env("QUORVANE_AUDIO_LOG"));
        g.mixer->SetListener(&g.recorder);
    }
    g.drivers = {want_digital, want_midi};
    return g.drivers;
}

// Takes the lock twice, first to decide whether a device must be closed and then to clear the
// state. Calling it when nothing is started does nothing.
void AudioShutdown() {
    const detail::AudioDeviceOps* close = nullptr;
    {
        std::lock_guard<std::mutex> hold(g.lock);
        if (!g.started) return;
        if (g.mode == Mode::Device) close = g_device_ops;
    }
    if (close) close->close();  // outside the lock: closing waits for the device's thread
    std::lock_guard<std::mutex> hold(g.lock);
    if (g.mode == Mode::Record) {
        // Mixes up to the present before the recorder ends. Pump is called directly because the
        // lock is already held here.
        Pump();
        g.recorder.End();
    }
    // The mixer goes before the synth because it was given a plain pointer to it.
    g.mixer.reset();
    g.synth.reset();
    for (std::string& n : g.names) n.clear();
    g.sequence_taken = false;
    g.sequence_name.clear();
    g.drivers = {};
    g.mode = Mode::None;
    g.rate = 0;
    g.started = false;
}

AudioDrivers AudioInstalled() {
    std::lock_guard<std::mutex> hold(g.lock);
    return g.drivers;
}

const char* AudioBackendName() {
    switch (g.mode) {
        case Mode::Record: return "record";
        case Mode::Device: return g_device_ops->name;
        default: return "none";
    }
}

int AudioRate() { return g.rate; }
const std::string& AudioLastError() { return g.error; }

// --- samples ----------------------------------------------------------------------------------

int AllocateSample() {
    // Returns -1 when digital sound is off. A reused voice loses the name of its former sample.
    Access a;
    if (!g.mixer || !g.drivers.digital) return -1;
    const int v = g.mixer->AllocateVoice();
    if (v >= 0) g.names[v].clear();
    return v;
}

void InitSample(int sample) {
    Access a;
    audio::Voice* s = VoiceOf(sample);
    if (!s) return;
    // The voice is stopped before its fields are overwritten. The fresh Voice also drops the
    // allocated mark, which is therefore set again.
    g.mixer->StopVoice(sample);
    *s = audio::Voice{};
    s->allocated = true;
    g.names[sample].clear();
}

void ReleaseSample(int sample) {
    Access a;
    if (!VoiceOf(sample)) return;
    g.mixer->ReleaseVoice(sample);
    g.names[sample].clear();
}

bool SetSampleWav(int sample, const uint8_t* data, size_t size, const std::string& name) {
    // Decoding happens outside the lock so the device never waits for it.
    std::vector<int16_t> pcm;
    std::string error;
    const int rate = g.rate;
    // A rate of 0 means no sound is running, so there is nothing to decode for.
    if (rate == 0) return false;
    const bool ok = audio::DecodeWav(data, size, rate, &pcm, &error);
    Access a;
    // Looked up only after decoding, when the lock is held and the pointer can be used.
    audio::Voice* s = VoiceOf(sample);
    if (!s) return false;
    // A file that fails to decode leaves the voice's former sound in place and stores the reason,
    // prefixed with the name.
    if (!ok) {
        g.error = name + ": " + error;
        return false;
    }
    // Stopped first, so that the voice is not playing while its samples are replaced and its
    // position returns to 0.
    g.mixer->StopVoice(sample);
    s->pcm = std::move(pcm);
    s->pos = 0;
    g.names[sample] = name;
    return true;
}

void SetSampleVolume(int sample, int volume) {
    Access a;
    audio::Voice* s = VoiceOf(sample);
    if (!s) return;
    s->volume = std::clamp(volume, 0, audio::kMaxVolume);
    // Records the clamped volume, the one the voice really has, at the current frame.
    if (Recording()) g.recorder.VolumeSet(false, sample, s->volume, g.mixer->frames_mixed());
}

int SampleVolume(int sample) {
    Access a;
    const audio::Voice* s = VoiceOf(sample);
    return s ? s->volume : 0;
}

void SetSampleLoopCount(int sample, int loops) {
    Access a;
    audio::Voice* s = VoiceOf(sample);
    if (!s) return;
    // Negative counts are stored as 0.
    s->loops = loops < 0 ? 0 : loops;
    if (Recording()) g.recorder.LoopsSet(false, sample, s->loops, g.mixer->frames_mixed());
}

void StartSample(int sample) {
    Access a;
    audio::Voice* s = VoiceOf(sample);
    if (!s) return;
    // Stopping first makes a start on a playing voice a restart. The record is written only if the
    // voice really is playing afterwards.
    g.mixer->StopVoice(sample);
    g.mixer->StartVoice(sample);
    if (Recording() && s->state == PlayState::Playing)
        g.recorder.Started(false, sample, g.names[sample], s->volume, s->loops, g.mixer->frames_mixed());
}

void EndSample(int sample) {
    Access a;
    if (VoiceOf(sample)) g.mixer->StopVoice(sample);
}

SoundStatus SampleStatus(int sample) {
    Access a;
    const audio::Voice* s = VoiceOf(sample);
    // A handle without a voice reads as Done, so WaitForSample does not wait for it.
    return s && s->state == PlayState::Playing ? SoundStatus::Playing : SoundStatus::Done;
}

int SamplesPlaying() {
    Access a;
    return g.mixer && g.drivers.digital ? g.mixer->VoicesPlaying() : 0;
}

// True when the sample has ended, false when the limit passed first. Each status call takes and
// frees the lock, so the device can mix between polls; when recording, those calls are also what
// moves the virtual device on. A limit of 0 checks just once.
bool WaitForSample(int sample, uint32_t limit_ms) {
    const uint32_t start = Millis();
    for (;;) {
        if (SampleStatus(sample) != SoundStatus::Playing) return true;
        if (Millis() - start >= limit_ms) return false;
        Delay(10);
    }
}

// --- the music sequence -----------------------------------------------------------------------

int AllocateSequence() {
    Access a;
    // A second request gets -1 until ReleaseSequence gives the handle back.
    if (!g.mixer || !g.drivers.midi || g.sequence_taken) return -1;
    g.sequence_taken = true;
    return 0;
}

void ReleaseSequence(int sequence) {
    Access a;
    if (!SequenceOk(sequence)) return;
    // The music stops before its data is unloaded.
    g.mixer->StopMusic();
    g.mixer->music().Unload();
    g.sequence_taken = false;
    g.sequence_name.clear();
}

bool InitSequence(int sequence, const uint8_t* data, size_t size, int number, const std::string& name) {
    std::vector<audio::XmidiSequence> all;
    std::string error;
    // Parsed before the lock is taken, so the device does not wait for it.
    const bool ok = audio::ParseXmidi(data, size, &all, &error);
    Access a;
    if (!SequenceOk(sequence)) return false;
    // The number counts from 0: a file with two sequences accepts 0 and 1. A failure leaves the
    // loaded music as it was.
    if (!ok || number < 0 || static_cast<size_t>(number) >= all.size()) {
        g.error = name + ": " + (ok ? "no sequence " + std::to_string(number) : error);
        return false;
    }
    g.mixer->StopMusic();
    g.mixer->music().Load(std::move(all[number]));
    g.sequence_name = name;
    return true;
}

void StartSequence(int sequence) {
    Access a;
    if (!SequenceOk(sequence)) return;
    audio::MusicPlayer& m = g.mixer->music();
    if (!m.loaded()) return;
    // Stopped first, so starting music that already plays begins it again.
    g.mixer->StopMusic();
    m.Start();
    if (Recording()) g.recorder.Started(true, 0, g.sequence_name, m.volume(), m.loops(), g.mixer->frames_mixed());
}

void EndSequence(int sequence) {
    Access a;
    if (SequenceOk(sequence)) g.mixer->StopMusic();
}

void PauseSequence(int sequence) {
    Access a;
    // Pausing acts only on playing music and resuming only on paused music, so the record holds no
    // notes for calls without effect.
    if (!SequenceOk(sequence) || g.mixer->music().state() != PlayState::Playing) return;
    g.mixer->music().Pause();
    if (Recording()) g.recorder.Note("pause", true, 0, g.mixer->frames_mixed());
}

void ResumeSequence(int sequence) {
    Access a;
    if (!SequenceOk(sequence) || g.mixer->music().state() != PlayState::Paused) return;
    g.mixer->music().Resume();
    if (Recording()) g.recorder.Note("resume", true, 0, g.mixer->frames_mixed());
}

void SetSequenceLoopCount(int sequence, int loops) {
    Access a;
    if (!SequenceOk(sequence)) return;
    g.mixer->music().SetLoops(loops);
    // Reads the count back from the player, so the record shows what it holds and not what was
    // asked for. SetSequenceVolume does the same.
    if (Recording()) g.recorder.LoopsSet(true, 0, g.mixer->music().loops(), g.mixer->frames_mixed());
}

void SetSequenceVolume(int sequence, int volume) {
    Access a;
    if (!SequenceOk(sequence)) return;
    g.mixer->music().SetVolume(volume);
    if (Recording()) g.recorder.VolumeSet(true, 0, g.mixer->music().volume(), g.mixer->frames_mixed());
}

int SequenceVolume(int sequence) {
    Access a;
    return SequenceOk(sequence) ? g.mixer->music().volume() : 0;
}

SoundStatus SequenceStatus(int sequence) {
    Access a;
    // An invalid handle counts as finished music.
    if (!SequenceOk(sequence)) return SoundStatus::Done;
    switch (g.mixer->music().state()) {
        case PlayState::Playing: return SoundStatus::Playing;
        case PlayState::Paused: return SoundStatus::Paused;
        default: return SoundStatus::Done;
    }
}

std::string SequenceName(int sequence) {
    Access a;
    return SequenceOk(sequence) ? g.sequence_name : std::string();
}

// --- records ----------------------------------------------------------------------------------

std::vector<AudioRecord> AudioRecords() {
    // Brings the recording up to the present, then returns a copy made under the lock, which later
    // sounds do not change.
    Access a;
    return g.recorder.records;
}

void ClearAudioRecords() {
    // The pump comes first, so events due before this call are recorded and then cleared, and do
    // not turn up afterwards.
    Access a;
    g.recorder.records.clear();
}

}  // namespace plat
