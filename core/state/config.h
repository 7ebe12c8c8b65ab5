// The six configuration bytes, identical to the file "qvrn.cfg".
#pragma once

#include <cstdint>

// Byte 0
constexpr uint8_t kCfgSoundEffects = 1 << 0;
constexpr uint8_t kCfgMusic = 1 << 1;
constexpr uint8_t kCfgAnimations = 1 << 2;
constexpr uint8_t kCfgRestartConfirm = 1 << 3;
constexpr uint8_t kCfgFinishConfirm = 1 << 4;
constexpr uint8_t kCfgReserved = 1 << 5;
constexpr uint8_t kCfgShowAiMoves = 1 << 6;
constexpr uint8_t kCfgAskMoreTrading = 1 << 7;
// Byte 1
constexpr uint8_t kCfgFastAiMoves = 1 << 0;
// Byte 3 (the high byte of the volume word)
constexpr uint8_t kCfgPauseShipMaint = 1 << 6;
constexpr uint8_t kCfgPauseShipBuild = 1 << 7;
// Byte 4
constexpr uint8_t kCfgPauseCityBuild = 1 << 0;
constexpr uint8_t kCfgPauseCalamity = 1 << 2;
constexpr uint8_t kCfgPauseCitySupport = 1 << 4;
// Byte 5
constexpr uint8_t kCfgAltAdvanceColours = 1 << 0;

extern uint8_t Config[6];
extern int16_t ConfigStamp;  // derived from the stamp bits at load, written into every game file

inline bool ConfigFlag(int byte, uint8_t mask) { return (Config[byte] & mask) != 0; }
inline void FlipConfigFlag(int byte, uint8_t mask) { Config[byte] ^= mask; }

int MusicVolume();    // 0..9
int EffectsVolume();  // 0..9
void SetMusicVolume(int v);
void SetEffectsVolume(int v);
int RareSoundCountdown();
void SetRareSoundCountdown(int v);

// Reads "qvrn.cfg" (a missing file leaves everything zero, a short one the unread bytes zero),
// derives the stamp and clears the reserved bit; with low memory, sound effects and animations
// are switched off.
void LoadConfig(bool low_memory);
// Writes the six bytes back; false when the file cannot be written.
bool SaveConfig();
