// The sound services the game calls. Until an audio driver is present they do nothing: the
// driver flags stay clear and every call returns at once.
#pragma once

#include <cstdint>

extern uint8_t AilStarted, DigitalSoundPresent, MidiPresent;
extern char MusicNames[4][16];  // title, map, trade and calamity music
extern char TestSoundName[16];  // the audio dialog's test sound

// Starts the sound services when SoundEnabled; sets the flags and the music names for the
// drivers found.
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
