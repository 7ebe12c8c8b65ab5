/*
 * Reads the version, description and play-by-email flag from the raw bytes of a save file. The
 * version comes first, because from kFirstTitledVersion on a title pushes the later fields back.
 */
#include "core/state/save_header.h"

#include <cstring>

#include "core/state/territory.h"

int16_t SaveFileVersion(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    int16_t version;
    std::memcpy(&version, data, 2);
    return version;
}

size_t DescriptionOffset(int16_t version) { return version >= kFirstTitledVersion ? 2 + kSaveTitleBytes : 2; }

bool SaveFilePbemFlag(const uint8_t* data, size_t size) {
    const size_t options = DescriptionOffset(SaveFileVersion(data, size)) + kSaveDescriptionBytes + 4;
    // A file too short to hold the options counts as not play-by-email.
    if (size < options + sizeof(GameOptions)) return false;
    GameOptions o;
    std::memcpy(&o, data + options, sizeof o);
    return (o.flags & kOptPbem) != 0;
}

void ReadSaveDescription(const uint8_t* data, size_t size, char* out) {
    std::memset(out, 0, kSaveDescriptionBytes);
    const size_t at = DescriptionOffset(SaveFileVersion(data, size));
    // Without this return, size - at would wrap to a huge unsigned value for a short file.
    if (size < at) return;
    const size_t n = size - at < kSaveDescriptionBytes - 1 ? size - at : kSaveDescriptionBytes - 1;
    std::memcpy(out, data + at, n);
    out[kSaveDescriptionBytes - 1] = '\0';
}
