// Writing catalogue files.
#include "platform/catalog_write.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "platform/files.h"

namespace plat {
namespace {

// Lays out a whole catalogue in memory and then writes it in one go. BuildCatalog first checks
// every name, then runs over the blocks twice: once to fix where each block and each entry's data
// will lie, and once to fill in the bytes, since a block's marker needs the offset of the block
// after it. Errors leave through Fail, whose false result the callers pass straight on.
bool Fail(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
    return false;
}

std::string UpperName(const std::string& name) {
    std::string up = name;
    for (char& c : up)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return up;
}

// The caller keeps at + 24 within the image; copying bytes means the offset needs no alignment.
void PutEntry(std::vector<uint8_t>& image, size_t at, const CatalogEntry& e) {
    std::memcpy(image.data() + at, &e, sizeof e);
}

}  // namespace

bool BuildCatalog(const std::vector<CatalogSource>& entries, std::vector<uint8_t>& image, std::string* error) {
    image.clear();
    std::set<std::string> names;
    for (const CatalogSource& s : entries) {
        if (s.name.empty() || s.name.size() > sizeof(CatalogEntry::name))
            return Fail(error, "entry name '" + s.name + "' must have 1 to 12 characters");
        // A leading 0xFF would read back as an end marker, and a NUL could not be told from the
        // padding.
        if (s.name.find('\0') != std::string::npos || static_cast<uint8_t>(s.name[0]) == 0xFF)
            return Fail(error, "entry name '" + s.name + "' holds a byte a name cannot start with or hold");
        // Compared as stored, so "abc" and "ABC" clash.
        if (!names.insert(UpperName(s.name)).second)
            return Fail(error, "entry name '" + s.name + "' appears twice");
    }

    // Layout: block 0 at offset 0, then the data of its entries, then block 1, and so on.
    size_t blocks = entries.empty() ? 1 : (entries.size() + kCatalogEntriesPerBlock - 1) / kCatalogEntriesPerBlock;
    std::vector<uint64_t> block_offset(blocks);
    std::vector<uint64_t> data_offset(entries.size());
    uint64_t pos = 0;
    // With 40 entries, block 0 lists entries 0 to 31 and block 1 lists 32 to 39. No entries still
    // gives one block, holding just its marker.
    for (size_t b = 0; b < blocks; ++b) {
        block_offset[b] = pos;
        pos += kCatalogBlockBytes;
        size_t end = std::min(entries.size(), (b + 1) * kCatalogEntriesPerBlock);
        for (size_t i = b * kCatalogEntriesPerBlock; i < end; ++i) {
            // If the first entry has 100 bytes, its data lies at 792 and the next entry's at 892.
            data_offset[i] = pos;
            pos += entries[i].data.size();
        }
    }
    // Tested before the image is allocated and before offsets and sizes are narrowed to 32 bits.
    if (pos > 0xFFFFFFFFull) return Fail(error, "catalogue would exceed 4 GiB");

    // The zero fill also covers the slots behind the marker in a partly filled block.
    image.assign(static_cast<size_t>(pos), 0);
    for (size_t b = 0; b < blocks; ++b) {
        size_t first = b * kCatalogEntriesPerBlock;
        size_t end = std::min(entries.size(), first + kCatalogEntriesPerBlock);
        for (size_t i = first; i < end; ++i) {
            const CatalogSource& s = entries[i];
            CatalogEntry e{};
            std::string up = UpperName(s.name);
            std::memcpy(e.name, up.data(), up.size());
            e.offset_low = static_cast<uint16_t>(data_offset[i] & 0xFFFF);
            // Offset 70000 is stored as low 4464 and high 1.
            e.offset_high = static_cast<uint16_t>(data_offset[i] >> 16);
            e.size = static_cast<uint32_t>(s.data.size());
            e.type = s.type;
            e.width = s.width;
            PutEntry(image, static_cast<size_t>(block_offset[b]) + (i - first) * sizeof e, e);
            if (!s.data.empty()) std::memcpy(image.data() + data_offset[i], s.data.data(), s.data.size());
        }
        CatalogEntry marker{};
        std::memset(marker.name, 0, sizeof marker.name);
        marker.name[0] = static_cast<char>(0xFF);
        // 0 can stand for the end of the chain because block 0 is never a target.
        uint64_t next = b + 1 < blocks ? block_offset[b + 1] : 0;
        marker.offset_low = static_cast<uint16_t>(next & 0xFFFF);
        marker.offset_high = static_cast<uint16_t>(next >> 16);
        // The marker follows the last entry directly: slot 32 in a full block, slot 8 in one with
        // 8 entries.
        PutEntry(image, static_cast<size_t>(block_offset[b]) + (end - first) * sizeof marker, marker);
    }
    return true;
}

bool WriteCatalog(const std::string& dos_name, const std::vector<CatalogSource>& entries, std::string* error) {
    std::vector<uint8_t> image;
    if (!BuildCatalog(entries, image, error)) return false;
    if (!WriteWholeFile(dos_name, image.data(), image.size())) return Fail(error, "cannot write " + dos_name);
    return true;
}

}  // namespace plat
