#include "ui/sound.h"

#include <cstdio>
#include <cstring>

#include "core/cmdline.h"
#include "platform/audio.h"

uint8_t AilStarted, DigitalSoundPresent, MidiPresent;
char MusicNames[4][16];
char TestSoundName[16];
int EffectSamples[3] = {-1, -1, -1};
int MusicSequence = -1;

namespace {

// The music set letter when no MIDI driver description says otherwise.
constexpr char kDefaultMusicSet = 'g';
constexpr const char* kMusicStems[4] = {"velta2.xmi", "map__1c.xmi", "trade2c.xmi", "calam5j.xmi"};

}  // namespace

void StartSound() {
    AilStarted = DigitalSoundPresent = MidiPresent = 0;
    char set = kDefaultMusicSet;
    if (SoundEnabled) {
        const plat::AudioDrivers drivers = plat::AudioStartup();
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

void StopSound() {
    if (AilStarted) plat::AudioShutdown();
    AilStarted = DigitalSoundPresent = MidiPresent = 0;
    for (int& sample : EffectSamples) sample = -1;
    MusicSequence = -1;
}

const char* PlayingMusicName() { return ""; }
void PlayMusic(const char*, int) {}
void EndMusic() {}
bool AnySamplePlaying() { return false; }
void EndEffectSample(int) {}
void SetEffectLoopCount(int, int) {}
bool EffectLoaded(int) { return false; }
void FreeEffectSlot(int) {}
void LoadEffect(int, const char*) {}
void StartEffect(int, int, int) {}
