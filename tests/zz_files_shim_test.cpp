// Stand-ins for the file services while they are not in the platform library: plain paths relative
// to the working directory. Weak, so the platform's own definitions win once they are linked.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/catalog.h"
#include "platform/files.h"

namespace plat {

__attribute__((weak)) FILE* OpenFile(const std::string& dos_name, const char* mode) {
    std::string path = dos_name;
    for (char& c : path)
        if (c == '\\') c = '/';
    return std::fopen(path.c_str(), mode);
}

__attribute__((weak)) bool ReadWholeFile(const std::string& dos_name, std::vector<uint8_t>& out) {
    FILE* f = OpenFile(dos_name, "rb");
    if (f == nullptr) return false;
    out.clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return true;
}

__attribute__((weak)) bool WriteWholeFile(const std::string& dos_name, const void* data, size_t size) {
    const std::string tmp = dos_name + ".tmp";
    FILE* f = OpenFile(tmp, "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !ok) {
        std::remove(tmp.c_str());
        return false;
    }
    return std::rename(tmp.c_str(), dos_name.c_str()) == 0;
}

__attribute__((weak)) std::string WorkingDirectory() { return "."; }

__attribute__((weak)) CatalogHandle CatalogOpen(const std::string&) { return 0; }
__attribute__((weak)) void CatalogClose(CatalogHandle) {}
__attribute__((weak)) int CatalogReadEntry(CatalogHandle, const std::string&, std::vector<uint8_t>&) {
    return kCatNoEntry;
}

}  // namespace plat
