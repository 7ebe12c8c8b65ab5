/*
 * Keeps the settings in one block of bytes that SaveConfig writes out as it stands. The accessors
 * read bit fields from it and change only their own bits. LoadConfig refills the whole block, so
 * it must run before settings are read or changed.
 */
#include "core/state/config.h"

#include <cstdio>
#include <cstring>

#include "platform/files.h"

uint8_t Config[kConfigBytes];

namespace {
constexpr const char* kConfigFile = "qvrn.cfg";

uint16_t VolumeWord() { return static_cast<uint16_t>(Config[2] | (Config[3] << 8)); }
void SetVolumeWord(uint16_t w) {
    Config[2] = static_cast<uint8_t>(w & 0xFF);
    Config[3] = static_cast<uint8_t>(w >> 8);
}
int ClampVolume(int v) { return v < 0 ? 0 : (v > 9 ? 9 : v); }
}  // namespace

int MusicVolume() { return VolumeWord() & 0x7F; }
int EffectsVolume() { return (VolumeWord() >> 7) & 0x7F; }

void SetMusicVolume(int v) {
    SetVolumeWord(static_cast<uint16_t>((VolumeWord() & ~0x7F) | ClampVolume(v)));
}

void SetEffectsVolume(int v) {
    // Music has bits 0 to 6, effects bits 7 to 13, and the top two stay untouched. Music 5 with
    // effects 3 gives 5 + 3 * 128 = 389.
    SetVolumeWord(static_cast<uint16_t>((VolumeWord() & ~(0x7F << 7)) | (ClampVolume(v) << 7)));
}

int RareSoundCountdown() { return (Config[5] >> 1) & 0x3F; }
void SetRareSoundCountdown(int v) {
    // Bits 0 and 7 are kept. The value wraps instead of being clamped, so 64 is stored as 0.
    Config[5] = static_cast<uint8_t>((Config[5] & 0x81) | ((v & 0x3F) << 1));
}

void LoadConfig(bool low_memory) {
    std::memset(Config, 0, sizeof Config);
    ConfigStamp = 0;
    FILE* f = plat::OpenFile(kConfigFile, "rb");
    if (!f) return;
    const size_t got = std::fread(Config, 1, sizeof Config, f);
    std::fclose(f);
    if (got < sizeof Config) std::memset(Config + got, 0, sizeof Config - got);
    ConfigStamp = static_cast<int16_t>(((Config[1] >> 1) & 0x7F) | (((Config[4] >> 5) & 0x07) << 7));
    ClearConfigFlag(kCfgReserved);
    if (low_memory) {
        ClearConfigFlag(kCfgSoundEffects);
        ClearConfigFlag(kCfgAnimations);
    }
}

bool SaveConfig() { return plat::WriteWholeFile(kConfigFile, Config, sizeof Config); }
