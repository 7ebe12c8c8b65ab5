// Fuzzes the catalogue reader with the input as a catalogue file in a scratch directory: the
// listing, then every listed entry looked up by name and read whole. Nothing may be read out of
// bounds, the chain of directory blocks must end, and what is read must have the size the
// directory gives.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/catalog.h"
#include "platform/catalog_write.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchDir();
    fuzz::WriteScratchFile("fuzz.cat", data, size);
    std::vector<plat::CatalogEntry> entries;
    plat::ListCatalog("fuzz.cat", entries);
    const plat::CatalogHandle cat = plat::CatalogOpen("fuzz.cat");
    if (cat == 0) return 0;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < entries.size() && i < 64; ++i) {
        const std::string name(entries[i].name, strnlen(entries[i].name, sizeof entries[i].name));
        plat::CatalogEntry e;
        if (plat::CatalogFind(cat, name, &e) != plat::kCatOk) continue;
        if (plat::CatalogEntrySize(cat, name) != e.size || plat::CatalogEntryType(cat, name) != e.type)
            __builtin_trap();
        if (plat::CatalogReadEntry(cat, name, bytes) == plat::kCatOk && bytes.size() != e.size) __builtin_trap();
    }
    plat::CatalogFind(cat, "NOSUCH.ENTRY", nullptr);
    plat::CatalogClose(cat);
    return 0;
}
