// The sound services the game calls: the start-up of the platform's drivers, one music sequence
// and three effect slots.
#pragma once

#include <cstdint>
#include <vector>

extern uint8_t AilStarted, DigitalSoundPresent, MidiPresent;
extern char MusicNames[4][16];  // title, map, trade and calamity music
extern char TestSoundName[16];  // the audio dialog's test sound
extern int EffectSamples[3];    // sample handles of the three effect slots, -1 none
extern int MusicSequence;       // the music sequence handle, -1 none

// v x 127 / 9 for a volume setting 0..9: the level the sound layer is given.
int SoundLevel(int v);
// A sound or music file: the sound catalogue's entry, or the loose file of that name when the
// catalogue has none.
bool ReadSoundFile(const char* name, std::vector<uint8_t>& out);

// Starts the sound services when SoundEnabled: sets the flags for the drivers found, allocates
// the effect samples and the music sequence, and names the music of the set "MDI.INI" chooses.
void StartSound();
void StopSound();  // also forgets the files loaded into the slots and the music

// The name of the music playing, "" when none.
const char* PlayingMusicName();
// Plays sequence number `sequence` of an XMIDI file endlessly at the music volume, reading the
// file only when it changed; with that file and sequence already playing nothing happens. A
// file that cannot be read or played ends the program.
void PlayMusic(const char* name, int sequence);
void EndMusic();
void PauseMusic();
// Resumes paused music, endlessly.
void ResumeMusic();
void SetMusicLevel(int volume);  // 0..127, heard at once

// Effect slots 0..2. Without the digital driver every call does nothing.
bool AnySamplePlaying();
void EndEffectSample(int slot);
void SetEffectLoopCount(int slot, int count);  // 1 once, 0 endlessly
bool EffectLoaded(int slot);
const char* EffectName(int slot);  // the file loaded, "" none
void FreeEffectSlot(int slot);
// Loads a WAV into the slot at the effects volume; "" empties it. A file the sound layer refuses
// ends the program.
void LoadEffect(int slot, const char* name);
void SetEffectVolume(int slot, int volume);  // 0..127
// Starts the slot's sound at the volume given (0..127) with the loop count.
void StartEffect(int slot, int volume, int loop_count);
// Starts the slot's sound as it is set.
void StartEffect(int slot);
// Waits, keeping the window alive, until the slot's sound has finished or limit_ms passed.
bool WaitForEffect(int slot, uint32_t limit_ms);
