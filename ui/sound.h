// The sound services the game calls. The start-up installs the platform's drivers; the playing
// of music and effects comes with the sound module, until then every call returns at once.
#pragma once

#include <cstdint>

extern uint8_t AilStarted, DigitalSoundPresent, MidiPresent;
extern char MusicNames[4][16];  // title, map, trade and calamity music
extern char TestSoundName[16];  // the audio dialog's test sound
extern int EffectSamples[3];    // sample handles of the three effect slots, -1 none
extern int MusicSequence;       // the music sequence handle, -1 none

// Starts the sound services when SoundEnabled: sets the flags for the drivers found, allocates
// the effect samples and the music sequence, and names the music of the set "MDI.INI" chooses.
void StartSound();
void StopSound();

// The name of the music playing, "" when none.
const char* PlayingMusicName();
void PlayMusic(const char* name, int flags);
void EndMusic();

// Effect slots 0..2.
bool AnySamplePlaying();
void EndEffectSample(int slot);
void SetEffectLoopCount(int slot, int count);
bool EffectLoaded(int slot);
void FreeEffectSlot(int slot);
void LoadEffect(int slot, const char* name);
void StartEffect(int slot, int volume, int loop_count);
