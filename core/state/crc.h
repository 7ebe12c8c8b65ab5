// CRC-32 of game files: reflected, polynomial 0xEDB88320, initial value 0, no final inversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

extern uint32_t CrcTable[256];

void BuildCrcTable();
// The CRC continued over length bytes. Builds the table on first use.
uint32_t CrcUpdate(size_t length, uint32_t crc, const uint8_t* bytes);
// CRC of a game file's bytes from 75 (53 when the version word is below 40) to the end, the
// stored CRC included: 0 means intact. A buffer shorter than the header gives 0xFFFFFFFF.
uint32_t BufferCrc(const uint8_t* data, size_t size);
// The same over the file of that name; 0xFFFFFFFF when it cannot be read.
uint32_t FileCrc(const std::string& dos_name);
