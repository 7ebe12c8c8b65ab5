/*
 * Computes the checksum of game files: FileCrc loads a file, BufferCrc skips its header, and
 * CrcUpdate folds in the rest, eight bytes a step while it can and then one at a time. Both ways
 * of stepping read tables that are built on the first update.
 */
#include "core/state/crc.h"

#include <cstring>
#include <vector>

#include "core/state/utils.h"
#include "platform/files.h"

uint32_t CrcTable[256];

namespace {
bool g_table_built = false;
// g_slice[k][b]: the CRC of byte b followed by k zero bytes, for eight bytes a step.
uint32_t g_slice[8][256];
}

void BuildCrcTable() {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        CrcTable[i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i) {
        g_slice[0][i] = CrcTable[i];
        // Row k adds one more zero byte to row k - 1, so row 0 has to be filled first.
        for (int k = 1; k < 8; ++k) g_slice[k][i] = (g_slice[k - 1][i] >> 8) ^ CrcTable[g_slice[k - 1][i] & 0xFF];
    }
    g_table_built = true;
}

uint32_t CrcUpdate(size_t length, uint32_t crc, const uint8_t* bytes) {
    if (!g_table_built) BuildCrcTable();
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        const uint8_t* b = bytes + i;
        // The running CRC overlaps just the first four bytes; b[3] is cast because shifting a
        // promoted int by 24 could reach its sign bit.
        const uint32_t low = crc ^ (b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
        // The first byte has seven others after it, hence row 7; the last has none, hence row 0.
        crc = g_slice[7][low & 0xFF] ^ g_slice[6][(low >> 8) & 0xFF] ^ g_slice[5][(low >> 16) & 0xFF] ^
              g_slice[4][low >> 24] ^ g_slice[3][b[4]] ^ g_slice[2][b[5]] ^ g_slice[1][b[6]] ^ g_slice[0][b[7]];
    }
    for (; i < length; ++i) crc = (crc >> 8) ^ CrcTable[(crc ^ bytes[i]) & 0xFF];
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
