// Catalogue lookups: directory blocks chained through their end markers.
//
// The first directory block of the catalogue used last stays in memory; a lookup re-reads it
// when another catalogue is asked, or when a chained block has replaced it.
#include "platform/catalog.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/catalog_write.h"
#include "platform/files.h"

namespace plat {
namespace {

static_assert(std::endian::native == std::endian::little, "catalogue blocks are read as stored");

constexpr int kMaxCatalogs = 8;
constexpr uint8_t kEndMarker = 0xFF;

struct OpenCatalog {
    FILE* file = nullptr;
    int64_t size = 0;
    CatalogHandle handle = 0;
};

OpenCatalog g_catalogs[kMaxCatalogs];
uint32_t g_next_serial = 1;

struct HeldBlock {
    CatalogHandle handle = 0;  // whose block this is; 0 when nothing is held
    bool first = false;        // the first block of that catalogue, not a chained one
    CatalogEntry entries[kCatalogBlockEntries];
};
HeldBlock g_held;

// A handle carries its slot in the low byte and a serial above it, so a handle kept after its
// catalogue was closed never reaches the catalogue opened later in the same slot.
OpenCatalog* FindOpen(CatalogHandle handle) {
    uint32_t slot = handle & 0xFF;
    if (slot == 0 || slot > kMaxCatalogs) return nullptr;
    OpenCatalog& c = g_catalogs[slot - 1];
    return (c.file != nullptr && c.handle == handle) ? &c : nullptr;
}

int64_t SizeOf(FILE* f) {
    if (fseeko(f, 0, SEEK_END) != 0) return -1;
    off_t size = ftello(f);
    return size < 0 ? -1 : static_cast<int64_t>(size);
}

bool ReadBlock(FILE* f, int64_t file_size, int64_t offset, CatalogEntry* block) {
    if (offset < 0 || offset + kCatalogBlockBytes > file_size) return false;
    if (fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    return std::fread(block, 1, kCatalogBlockBytes, f) == static_cast<size_t>(kCatalogBlockBytes);
}

// Scans the directory chain from `block` (already holding the first block) until `visit` returns
// true (kCatOk), the chain ends (kCatNoEntry: end marker with offset 0, a block without a marker,
// or a marker leading back to a visited block) or a block cannot be read (kCatReadError).
// *block_is_first is cleared as soon as a chained block is read into `block`.
template <typename Visit>
int WalkChain(FILE* f, int64_t file_size, CatalogEntry* block, bool* block_is_first, Visit visit) {
    std::set<uint32_t> seen{0};
    for (;;) {
        const CatalogEntry* marker = nullptr;
        for (int i = 0; i < kCatalogBlockEntries; ++i) {
            if (static_cast<uint8_t>(block[i].name[0]) == kEndMarker) {
                marker = &block[i];
                break;
            }
            if (visit(block[i])) return kCatOk;
        }
        if (marker == nullptr) return kCatNoEntry;
        uint32_t next = CatalogEntryOffset(*marker);
        if (next == 0 || !seen.insert(next).second) return kCatNoEntry;
        *block_is_first = false;
        if (!ReadBlock(f, file_size, next, block)) return kCatReadError;
    }
}

// The lookup shared by the operations: the entry, checked to lie inside the file.
int Lookup(CatalogHandle handle, const std::string& name, CatalogEntry* out) {
    OpenCatalog* c = FindOpen(handle);
    if (c == nullptr) return kCatReadError;
    if (name.empty() || name.size() > sizeof out->name || name.find('\0') != std::string::npos)
        return kCatNoEntry;
    char field[sizeof out->name] = {};
    for (size_t i = 0; i < name.size(); ++i) {
        char ch = name[i];
        field[i] = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
    }

    if (g_held.handle != handle || !g_held.first) {
        g_held.handle = 0;
        if (!ReadBlock(c->file, c->size, 0, g_held.entries)) return kCatReadError;
        g_held.handle = handle;
        g_held.first = true;
    }
    CatalogEntry found{};
    int result = WalkChain(c->file, c->size, g_held.entries, &g_held.first, [&](const CatalogEntry& e) {
        if (std::memcmp(e.name, field, sizeof field) != 0) return false;
        found = e;
        return true;
    });
    if (result != kCatOk) return result;
    if (static_cast<int64_t>(CatalogEntryOffset(found)) + found.size > c->size) return kCatReadError;
    *out = found;
    return kCatOk;
}

// Seeks to the entry's data and reads all of it.
int ReadData(CatalogHandle handle, const CatalogEntry& e, void* buffer) {
    OpenCatalog* c = FindOpen(handle);
    if (c == nullptr) return kCatReadError;
    if (fseeko(c->file, static_cast<off_t>(CatalogEntryOffset(e)), SEEK_SET) != 0) return kCatReadError;
    if (e.size == 0) return kCatOk;
    return std::fread(buffer, 1, e.size, c->file) == e.size ? kCatOk : kCatShort;
}

}  // namespace

CatalogHandle CatalogOpen(const std::string& dos_name) {
    int slot = 0;
    while (slot < kMaxCatalogs && g_catalogs[slot].file != nullptr) ++slot;
    if (slot == kMaxCatalogs) return 0;

    FILE* f = OpenFile(dos_name, "rb");
    if (f == nullptr) return 0;
    OpenCatalog& c = g_catalogs[slot];
    c.size = SizeOf(f);
    CatalogEntry block[kCatalogBlockEntries];
    if (c.size < 0 || !ReadBlock(f, c.size, 0, block)) {
        std::fclose(f);
        return 0;
    }
    c.file = f;
    c.handle = (g_next_serial << 8) | static_cast<uint32_t>(slot + 1);
    g_next_serial = (g_next_serial + 1) & 0xFFFFFF;
    if (g_next_serial == 0) g_next_serial = 1;

    std::memcpy(g_held.entries, block, sizeof block);
    g_held.handle = c.handle;
    g_held.first = true;
    return c.handle;
}

void CatalogClose(CatalogHandle handle) {
    OpenCatalog* c = FindOpen(handle);
    if (c == nullptr) return;
    if (g_held.handle == handle) g_held.handle = 0;
    std::fclose(c->file);
    *c = OpenCatalog{};
}

void CatalogCloseAll() {
    for (OpenCatalog& c : g_catalogs)
        if (c.file != nullptr) CatalogClose(c.handle);
    g_held.handle = 0;
}

int CatalogFind(CatalogHandle handle, const std::string& name, CatalogEntry* entry) {
    CatalogEntry e;
    int result = Lookup(handle, name, &e);
    if (result == kCatOk && entry != nullptr) *entry = e;
    return result;
}

int64_t CatalogEntrySize(CatalogHandle handle, const std::string& name) {
    CatalogEntry e;
    int result = Lookup(handle, name, &e);
    return result == kCatOk ? static_cast<int64_t>(e.size) : result;
}

int CatalogReadEntry(CatalogHandle handle, const std::string& name, void* buffer, size_t capacity) {
    CatalogEntry e;
    int result = Lookup(handle, name, &e);
    if (result != kCatOk) return result;
    if (capacity < e.size || (buffer == nullptr && e.size > 0)) return kCatShort;
    return ReadData(handle, e, buffer);
}

int CatalogReadEntry(CatalogHandle handle, const std::string& name, std::vector<uint8_t>& out) {
    out.clear();
    CatalogEntry e;
    int result = Lookup(handle, name, &e);
    if (result != kCatOk) return result;
    out.resize(e.size);
    result = ReadData(handle, e, out.data());
    if (result != kCatOk) out.clear();
    return result;
}

int CatalogEntryType(CatalogHandle handle, const std::string& name) {
    CatalogEntry e;
    int result = Lookup(handle, name, &e);
    return result == kCatOk ? e.type : result;
}

int ListCatalog(const std::string& dos_name, std::vector<CatalogEntry>& out) {
    out.clear();
    FILE* f = OpenFile(dos_name, "rb");
    if (f == nullptr) return kCatReadError;
    int64_t size = SizeOf(f);
    CatalogEntry block[kCatalogBlockEntries];
    bool first = true;
    int result = kCatReadError;
    if (size >= 0 && ReadBlock(f, size, 0, block)) {
        result = WalkChain(f, size, block, &first, [&](const CatalogEntry& e) {
            out.push_back(e);
            return false;
        });
        if (result == kCatNoEntry) result = kCatOk;
    }
    std::fclose(f);
    return result;
}

}  // namespace plat
