#include "core/state/crc.h"

#include <cstring>
#include <vector>

#include "core/state/utils.h"
#include "platform/files.h"

uint32_t CrcTable[256];

namespace {
bool g_table_built = false;
}

void BuildCrcTable() {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        CrcTable[i] = c;
    }
    g_table_built = true;
}

uint32_t CrcUpdate(size_t length, uint32_t crc, const uint8_t* bytes) {
    if (!g_table_built) BuildCrcTable();
    for (size_t i = 0; i < length; ++i) crc = (crc >> 8) ^ CrcTable[(crc ^ bytes[i]) & 0xFF];
    return crc;
}

uint32_t BufferCrc(const uint8_t* data, size_t size) {
    if (size < 2) return 0xFFFFFFFFu;
    int16_t version;
    std::memcpy(&version, data, 2);
    const size_t start = version < 40 ? 53 : 75;
    if (size < start) return 0xFFFFFFFFu;
    return CrcUpdate(size - start, 0, data + start);
}

uint32_t FileCrc(const std::string& dos_name) {
    std::vector<uint8_t> bytes;
    TraceAlloc(0, "Fptr", "CRC check");
    if (!plat::ReadWholeFile(dos_name, bytes)) return 0xFFFFFFFFu;
    return BufferCrc(bytes.data(), bytes.size());
}
