/*
 * Plays one music sequence and up to three effects through the platform's audio layer. StartSound
 * must run first: it sets the driver flags and allocates the handles that the other calls test or
 * use, and without the matching driver they do nothing or return a neutral answer. The record g
 * remembers which file sits behind the music and behind each effect slot, so that PlayMusic can
 * avoid reading a file again and the effect calls can tell a filled slot from an empty one.
 */
#include "ui/sound.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/state/cmdline.h"
#include "core/state/config.h"
#include "core/state/exit.h"
#include "platform/audio.h"
#include "platform/catalog.h"
#include "platform/files.h"
#include "ui/catalogs.h"

uint8_t AilStarted, DigitalSoundPresent, MidiPresent;
char MusicNames[4][16];
char TestSoundName[16];
int EffectSamples[3] = {-1, -1, -1};
int MusicSequence = -1;

namespace {

// The music set letter when no MIDI driver description says otherwise.
constexpr char kDefaultMusicSet = 'g';
constexpr const char* kMusicStems[4] = {"velta2.xmi", "map__1c.xmi", "trade2c.xmi", "calam5j.xmi"};

struct Loaded {
    std::string effect_names[3];  // the file in each effect slot, "" empty
    std::string music_name;       // the music file loaded
    int music_number = -1;        // the sequence played from it
    std::vector<uint8_t> music_image;
};
Loaded g;

bool ValidSlot(int slot) { return slot >= 0 && slot < 3; }

}  // namespace

// MusicNames is filled even with sound disabled or no driver found, using the default letter. The
// longest stem has 11 characters, so letter, stem and terminator take 13 of the 16 bytes.
void StartSound() {
    AilStarted = DigitalSoundPresent = MidiPresent = 0;
    char set = kDefaultMusicSet;
    if (SoundEnabled) {
        const plat::AudioDrivers drivers = plat::AudioStartup();
        // Set whether or not a driver was found, because StopSound uses it to decide if the audio
        // layer needs shutting down.
        AilStarted = 1;
        if (drivers.digital) {
            DigitalSoundPresent = 1;
            for (int& sample : EffectSamples) {
                sample = plat::AllocateSample();
                plat::InitSample(sample);
            }
        }
        plat::AudioIni ini;
        if (plat::ReadAudioIni("MDI.INI", &ini)) set = plat::MusicSetLetter(ini.driver);
        if (drivers.midi) {
            MidiPresent = 1;
            MusicSequence = plat::AllocateSequence();
        }
    }
    for (int i = 0; i < 4; ++i) std::snprintf(MusicNames[i], sizeof MusicNames[i], "%c%s", set, kMusicStems[i]);
}

// The handles go back to -1 and the flags to 0, so later calls fall out at their driver tests
// until StartSound runs again.
void StopSound() {
    g = Loaded{};
    if (AilStarted) plat::AudioShutdown();
    AilStarted = DigitalSoundPresent = MidiPresent = 0;
    for (int& sample : EffectSamples) sample = -1;
    MusicSequence = -1;
}

// The setting is clamped first and the division drops the fraction: 5 gives 635 / 9 = 70, 9 gives
// 127, and 12 counts as 9.
int SoundLevel(int v) {
    if (v < 0) v = 0;
    if (v > 9) v = 9;
    return v * 127 / 9;
}

bool ReadSoundFile(const char* name, std::vector<uint8_t>& out) {
    out.clear();
    const int r = CatalogueOf(5) ? plat::CatalogReadEntry(CatalogueOf(5), name, out) : plat::kCatNoEntry;
    if (r == plat::kCatOk) return true;
    // Only a missing entry falls through to the loose file. An entry that exists but cannot be
    // read is a failure, not a reason to look elsewhere.
    if (r != plat::kCatNoEntry) return false;
    return plat::ReadWholeFile(name, out) && !out.empty();
}

const char* PlayingMusicName() {
    if (!MidiPresent || g.music_name.empty()) return "";
    // Paused music still counts as playing here, since only Done gives "". The pointer refers to
    // g.music_name and must not be kept across a PlayMusic or StopSound call.
    return plat::SequenceStatus(MusicSequence) == plat::SoundStatus::Done ? "" : g.music_name.c_str();
}

void PlayMusic(const char* name, int sequence) {
    if (!MidiPresent) return;
    // With the same file and sequence, music that has ended or is paused is started again from the
    // loaded image. Its volume stays as last set.
    if (g.music_name == name && g.music_number == sequence) {
        if (plat::SequenceStatus(MusicSequence) != plat::SoundStatus::Playing) {
            plat::StartSequence(MusicSequence);
            plat::SetSequenceLoopCount(MusicSequence, 0);
        }
        return;
    }
    // The old sequence is ended before its image is replaced below.
    plat::EndSequence(MusicSequence);
    if (g.music_name != name) {
        g.music_image.clear();
        // The record is emptied before the read, so it never names a file whose image is not in
        // music_image.
        g.music_name.clear();
        g.music_number = -1;
        if (!ReadSoundFile(name, g.music_image)) FatalError(name);
        g.music_name = name;
    }
    // Reached with the old image when just the sequence number changed, which saves reading the
    // file again.
    if (!plat::InitSequence(MusicSequence, g.music_image.data(), g.music_image.size(), sequence, name)) {
        std::snprintf(ExitMessage, kExitMessageSize, "%s-%s\n", plat::AudioLastError().c_str(), name);
        ExitProgram();
    }
    g.music_number = sequence;
    plat::SetSequenceVolume(MusicSequence, SoundLevel(MusicVolume()));
    plat::StartSequence(MusicSequence);
    plat::SetSequenceLoopCount(MusicSequence, 0);
}

// The record in g stays, so a later PlayMusic with the same file and sequence restarts it without
// a read.
void EndMusic() {
    if (MidiPresent) plat::EndSequence(MusicSequence);
}

void PauseMusic() {
    if (MidiPresent) plat::PauseSequence(MusicSequence);
}

void ResumeMusic() {
    // Music that was ended is left alone; only a paused sequence goes on.
    if (!MidiPresent || plat::SequenceStatus(MusicSequence) != plat::SoundStatus::Paused) return;
    plat::ResumeSequence(MusicSequence);
    plat::SetSequenceLoopCount(MusicSequence, 0);
}

// Takes the sound layer's level, not the 0..9 setting; SoundLevel converts one to the other.
void SetMusicLevel(int volume) {
    if (MidiPresent) plat::SetSequenceVolume(MusicSequence, volume);
}

bool AnySamplePlaying() { return DigitalSoundPresent && plat::SamplesPlaying() > 0; }

void EndEffectSample(int slot) {
    if (DigitalSoundPresent && ValidSlot(slot)) plat::EndSample(EffectSamples[slot]);
}

void SetEffectLoopCount(int slot, int count) {
    if (DigitalSoundPresent && ValidSlot(slot)) plat::SetSampleLoopCount(EffectSamples[slot], count);
}

bool EffectLoaded(int slot) { return ValidSlot(slot) && !g.effect_names[slot].empty(); }

const char* EffectName(int slot) { return ValidSlot(slot) ? g.effect_names[slot].c_str() : ""; }

// Initialising the sample again drops its settings along with the sound, so volume and loop count
// must be set anew.
void FreeEffectSlot(int slot) {
    if (!ValidSlot(slot)) return;
    if (DigitalSoundPresent) {
        plat::EndSample(EffectSamples[slot]);
        plat::InitSample(EffectSamples[slot]);
    }
    g.effect_names[slot].clear();
}

void LoadEffect(int slot, const char* name) {
    if (!DigitalSoundPresent || !ValidSlot(slot)) return;
    const int sample = EffectSamples[slot];
    // Stops a sound still running in the slot before anything new goes into its sample.
    if (plat::SampleStatus(sample) != plat::SoundStatus::Done) plat::EndSample(sample);
    if (!g.effect_names[slot].empty()) FreeEffectSlot(slot);
    // The slot has been emptied by now, which is how a null or empty name clears it.
    if (name == nullptr || name[0] == '\0') return;
    g.effect_names[slot] = name;
    std::vector<uint8_t> image;
    ReadSoundFile(name, image);
    if (!plat::SetSampleWav(sample, image.data(), image.size(), name)) {
        std::snprintf(ExitMessage, kExitMessageSize, "%s\nEffects file:%s,(%d) \n", plat::AudioLastError().c_str(),
                      name, slot);
        ExitProgram();
    }
    plat::SetSampleVolume(sample, SoundLevel(EffectsVolume()));
}

void SetEffectVolume(int slot, int volume) {
    if (DigitalSoundPresent && ValidSlot(slot)) plat::SetSampleVolume(EffectSamples[slot], volume);
}

void StartEffect(int slot, int volume, int loop_count) {
    if (!DigitalSoundPresent || !ValidSlot(slot) || g.effect_names[slot].empty()) return;
    const int sample = EffectSamples[slot];
    plat::SetSampleVolume(sample, volume);
    plat::SetSampleLoopCount(sample, loop_count);
    plat::StartSample(sample);
}

void StartEffect(int slot) {
    if (!DigitalSoundPresent || !ValidSlot(slot) || g.effect_names[slot].empty()) return;
    plat::StartSample(EffectSamples[slot]);
}

bool WaitForEffect(int slot, uint32_t limit_ms) {
    // Without a driver or a valid slot there is nothing to wait for, so the sound counts as
    // finished.
    if (!DigitalSoundPresent || !ValidSlot(slot)) return true;
    return plat::WaitForSample(EffectSamples[slot], limit_ms);
}
