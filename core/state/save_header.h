// The header of a game file read without parsing the rest: the version word, the title (files of
// version 40 on), the description and the pbem flag of the stored options.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kSaveTitleBytes = 22;
constexpr size_t kSaveDescriptionBytes = 51;
constexpr int16_t kFirstTitledVersion = 40;
// No game file comes near this size, whatever its recorded moves.
constexpr size_t kMaxGameFileBytes = 4u << 20;

// The version word; 0 for a buffer shorter than two bytes.
int16_t SaveFileVersion(const uint8_t* data, size_t size);
// Where the description starts: 24, or 2 for files without a title.
size_t DescriptionOffset(int16_t version);
// The pbem flag of the stored options; false when the buffer does not reach them.
bool SaveFilePbemFlag(const uint8_t* data, size_t size);
// The description as a string of at most 50 characters (out holds 51 bytes). A header that does
// not reach the description gives "".
void ReadSaveDescription(const uint8_t* data, size_t size, char* out);
