/*
 * Scans the working directory for game files and renames those whose stored own name differs from
 * the name on disk. Each candidate passes cheap checks on name, size and title before it is
 * loaded, and a failed rename is counted while the scan goes on.
 */
#include "core/save_names.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/savefile.h"
#include "core/territory.h"
#include "pbem/pbem_state.h"
#include "platform/files.h"

namespace {

constexpr int64_t kSmallestGameFile = 10000;

}  // namespace

bool RepairSaveFileNames() {
    int failures = 0;
    for (const std::string& name : plat::FindFiles("*.*")) {
        // Files with the savgam prefix keep their names, whatever name they store.
        if (strncasecmp(name.c_str(), "savgam", 6) == 0) continue;
        if (plat::FileSize(name) <= kSmallestGameFile) continue;
        std::vector<uint8_t> bytes;
        if (!plat::ReadWholeFile(name, bytes) || bytes.size() < 24) continue;
        char title[23] = {};
        std::memcpy(title, bytes.data() + 2, 22);
        if (std::strcmp(title, "Quorvane") != 0) continue;
        const LoadResult r = ReadSaveGame(bytes.data(), bytes.size());
        if (!r.ok) continue;
        // Versions below 30 are accepted without a checksum test.
        const bool crc_ok = r.version < 30 || SaveFileCrcOk(bytes.data(), bytes.size());
        const bool pbem = (Options.flags & kOptPbem) != 0;
        // The extra byte keeps the copy terminated even when the name fills FileName completely.
        char own[sizeof FileName + 1] = {};
        std::memcpy(own, FileName, sizeof FileName);
        if (!crc_ok || !SaveVersionAccepted(r.version, pbem) || r.version <= 38 || own[0] == '\0' ||
            strcasecmp(own, name.c_str()) == 0)
            continue;
        if (plat::RenameFile(name, own)) {
            std::printf("%s was renamed to %s\n", name.c_str(), own);
        } else {
            std::printf("Unable to rename %s to %s\n", name.c_str(), own);
            ++failures;
        }
    }
    if (failures == 0) return true;
    std::printf("To correct the above problem%s - refer to the manual\n", failures == 1 ? "" : "s");
    return false;
}
