// Catalogue files: containers of named entries (pictures, fonts, texts, data, animations, sounds).
//
// A file begins with a directory block of 33 entries of 24 bytes; an entry whose first name byte
// is 0xFF ends a block and its offset chains to the next block (0: no more). Names are compared
// upper-cased over the 12 name bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

#pragma pack(push, 1)
struct CatalogEntry {
    char name[12];         // upper case, NUL padded; a 12-character name has no terminator
    uint16_t offset_low;   // file offset of the entry's data, low 16 bits
    uint16_t offset_high;  // and high 16 bits
    uint32_t size;         // bytes
    uint8_t type;          // 1 PCX, 2 GIF, 3/4 pixel-run images, 5/6 FLI/FLC, 0 anything else
    uint8_t reserved;
    uint16_t width;        // types 3 and 4 only
};
#pragma pack(pop)
static_assert(sizeof(CatalogEntry) == 24, "catalogue entries are 24 bytes");

constexpr int kCatalogBlockEntries = 33;
constexpr int kCatalogBlockBytes = kCatalogBlockEntries * 24;  // 792

enum CatalogEntryType : uint8_t { kCatPcx = 1, kCatGif = 2, kCatRun1 = 3, kCatRun2 = 4, kCatFli = 5, kCatFlc = 6 };

// Result codes of the lookups.
constexpr int kCatOk = 0;
constexpr int kCatReadError = -1;  // read or seek error
constexpr int kCatNoEntry = -2;    // no such entry
constexpr int kCatShort = -3;      // short read, buffer too small, or unsupported type

using CatalogHandle = uint32_t;  // 0 means failure

// Opens a catalogue by DOS name and reads its first directory block. 0 on failure.
CatalogHandle CatalogOpen(const std::string& dos_name);
void CatalogClose(CatalogHandle handle);
void CatalogCloseAll();

// Finds an entry; fills *entry and returns kCatOk, else kCatNoEntry or kCatReadError.
int CatalogFind(CatalogHandle handle, const std::string& name, CatalogEntry* entry);
// Size in bytes, kCatReadError or kCatNoEntry.
int64_t CatalogEntrySize(CatalogHandle handle, const std::string& name);
// Reads the whole entry into buffer (capacity bytes). kCatOk when exactly size bytes were read;
// kCatShort on a short read or when capacity is smaller than the entry.
int CatalogReadEntry(CatalogHandle handle, const std::string& name, void* buffer, size_t capacity);
// Convenience: the whole entry into a vector.
int CatalogReadEntry(CatalogHandle handle, const std::string& name, std::vector<uint8_t>& out);
// The type byte of an entry, or a negative result code.
int CatalogEntryType(CatalogHandle handle, const std::string& name);

}  // namespace plat
