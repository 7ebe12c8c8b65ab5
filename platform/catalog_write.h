// Building and listing catalogue files, for the data tools and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/catalog.h"

namespace plat {

constexpr int kCatalogEntriesPerBlock = kCatalogBlockEntries - 1;  // the last slot is the end marker

struct CatalogSource {
    std::string name;  // 1..12 characters; stored upper-cased
    uint8_t type = 0;
    uint16_t width = 0;
    std::vector<uint8_t> data;
};

// Lays out a catalogue: each directory block holds up to 32 entries and the end marker, and is
// followed by the data of its entries; the marker chains to the next block. The same entries
// always give the same bytes. false (with *error set when given) on an empty, over-long or
// duplicate name, or when the file would not fit 32-bit offsets.
bool BuildCatalog(const std::vector<CatalogSource>& entries, std::vector<uint8_t>& image,
                  std::string* error = nullptr);
// BuildCatalog, then WriteWholeFile.
bool WriteCatalog(const std::string& dos_name, const std::vector<CatalogSource>& entries,
                  std::string* error = nullptr);

// Every directory entry of a catalogue in chain order, end markers left out. kCatOk, or
// kCatReadError when the file cannot be opened or a directory block cannot be read. A chain
// that comes back to a block it has already visited ends there.
int ListCatalog(const std::string& dos_name, std::vector<CatalogEntry>& out);

// The 32-bit file offset of an entry (or the chain offset of an end marker).
inline uint32_t CatalogEntryOffset(const CatalogEntry& e) {
    return static_cast<uint32_t>(e.offset_low) | (static_cast<uint32_t>(e.offset_high) << 16);
}

}  // namespace plat
