// The six configuration bytes, identical to the file "qvrn.cfg".
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

constexpr int kConfigBytes = 6;

// One switch of the configuration: the byte it lives in and its bit there.
struct ConfigBit {
    uint8_t byte;
    uint8_t mask;
};

// Byte 0
constexpr ConfigBit kCfgSoundEffects{0, 1 << 0};
constexpr ConfigBit kCfgMusic{0, 1 << 1};
constexpr ConfigBit kCfgAnimations{0, 1 << 2};
constexpr ConfigBit kCfgRestartConfirm{0, 1 << 3};
constexpr ConfigBit kCfgFinishConfirm{0, 1 << 4};
constexpr ConfigBit kCfgReserved{0, 1 << 5};
constexpr ConfigBit kCfgShowAiMoves{0, 1 << 6};
constexpr ConfigBit kCfgAskMoreTrading{0, 1 << 7};
// Byte 1
constexpr ConfigBit kCfgFastAiMoves{1, 1 << 0};
// Byte 3 (the high byte of the volume word)
constexpr ConfigBit kCfgPauseShipMaint{3, 1 << 6};
constexpr ConfigBit kCfgPauseShipBuild{3, 1 << 7};
// Byte 4
constexpr ConfigBit kCfgPauseCityBuild{4, 1 << 0};
constexpr ConfigBit kCfgPauseCalamity{4, 1 << 2};
constexpr ConfigBit kCfgPauseCitySupport{4, 1 << 4};
// Byte 5
constexpr ConfigBit kCfgAltAdvanceColours{5, 1 << 0};

using ConfigBytes = std::array<uint8_t, kConfigBytes>;

// The six bytes with exactly these switches on (for whole values of the file).
constexpr ConfigBytes ConfigWith(std::initializer_list<ConfigBit> bits) {
    ConfigBytes bytes{};
    for (const ConfigBit b : bits) bytes[b.byte] = static_cast<uint8_t>(bytes[b.byte] | b.mask);
    return bytes;
}

extern uint8_t Config[kConfigBytes];
extern int16_t ConfigStamp;  // derived from the stamp bits at load, written into every game file

inline bool ConfigFlag(ConfigBit bit) { return (Config[bit.byte] & bit.mask) != 0; }
inline void FlipConfigFlag(ConfigBit bit) { Config[bit.byte] ^= bit.mask; }
inline void ClearConfigFlag(ConfigBit bit) { Config[bit.byte] &= static_cast<uint8_t>(~bit.mask); }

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
