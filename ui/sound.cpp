#include "ui/sound.h"

#include <cstdio>
#include <cstring>

#include "core/cmdline.h"

uint8_t AilStarted, DigitalSoundPresent, MidiPresent;
char MusicNames[4][16];
char TestSoundName[16];

namespace {

// The music set letter when no MIDI driver description says otherwise.
constexpr char kDefaultMusicSet = 'g';
constexpr const char* kMusicStems[4] = {"velta2.xmi", "map__1c.xmi", "trade2c.xmi", "calam5j.xmi"};

}  // namespace

void StartSound() {
    AilStarted = DigitalSoundPresent = MidiPresent = 0;
    for (int i = 0; i < 4; ++i) std::snprintf(MusicNames[i], sizeof MusicNames[i], "%c%s", kDefaultMusicSet, kMusicStems[i]);
    if (!SoundEnabled) return;
    // No audio driver is available yet: the flags stay clear.
}

void StopSound() { AilStarted = DigitalSoundPresent = MidiPresent = 0; }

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
