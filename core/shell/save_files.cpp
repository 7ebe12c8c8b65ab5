/*
 * Checks, writes and renames game files on disk without going through a dialog. A candidate file
 * is read whole into memory and must pass its CRC before ParseGameFile unpacks it into a
 * GameFileState on the heap. The end-of-game save changes only the description in that state and
 * serializes it again, while the start-up pass takes only the stored file name from it.
 * CheckSaveVersion and the start-up pass ask the same SaveVersionAccepted, but the pass skips a
 * refused file without a notice.
 */
#include "core/shell/save_files.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/state/crc.h"
#include "core/state/exit.h"
#include "core/state/save_header.h"
#include "core/state/savefile.h"
#include "core/state/territory.h"
#include "platform/files.h"
#include "platform/input.h"
#include "ui/mouse.h"
#include "ui/text.h"

namespace {

constexpr size_t kRepairMinimumSize = 10000;  // smaller files are never game files worth a look

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

bool StartsWithIgnoringCase(const std::string& name, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return name.size() >= n && EqualIgnoringCase(name.substr(0, n), prefix);
}

// The title field of a file with a title equals text exactly.
bool TitleIs(const std::vector<uint8_t>& bytes, const char* text) {
    if (bytes.size() < kSaveHeaderBytes) return false;
    const char* title = reinterpret_cast<const char*>(bytes.data() + 2);
    const size_t len = strnlen(title, kSaveTitleBytes);
    return len < kSaveTitleBytes && len == std::strlen(text) && std::memcmp(title, text, len) == 0;
}

// The stored own name of a file that passes every check, or "" when the pass leaves it alone.
std::string StoredNameToRestore(const std::vector<uint8_t>& bytes) {
    if (!TitleIs(bytes, "Quorvane")) return "";
    const int16_t version = SaveFileVersion(bytes.data(), bytes.size());
    if (!SaveFileCrcOk(bytes.data(), bytes.size())) return "";
    if (!SaveVersionAccepted(version, SaveFilePbemFlag(bytes.data(), bytes.size()))) return "";
    if (version <= 38) return "";
    auto s = std::make_unique<GameFileState>();
    CaptureLiveState(s.get());
    LoadResult result;
    if (!ParseGameFile(bytes.data(), bytes.size(), s.get(), &result)) return "";
    // strnlen stops at the end of the array, so a FileName that fills it without a terminating
    // zero is still read within bounds.
    return std::string(s->state.FileName, strnlen(s->state.FileName, sizeof s->state.FileName));
}

}  // namespace

int CheckSaveVersion(int version, bool pbem) {
    // The range test must come before the cast: 65589 would narrow to 53 and be judged as that
    // version.
    if (version >= -32768 && version <= 32767 && SaveVersionAccepted(static_cast<int16_t>(version), pbem)) return 1;
    ShowNoticeAndWaitForKey("That save game is an earlier format that is no longer valid. Press a key.");
    return 0;
}

int CheckSaveVersion(int version) { return CheckSaveVersion(version, (Options.flags & kOptPbem) != 0); }

void ShowNoticeAndWaitForKey(const char* text) {
    ShowMessageOnScreen(text);
    // Keys typed before the notice appeared are dropped, or the loop below could end on one of
    // them at once.
    FlushKeyboard();
    while (plat::KeyRead() == 0) {
    }
}

bool AutoSaveEndOfGame() {
    static const char kDescription[] = "AutoSaved at End of Game";
    std::vector<uint8_t> bytes;
    auto s = std::make_unique<GameFileState>();
    CaptureLiveState(s.get());
    LoadResult result;
    // The order of the tests matters: parsing runs only on bytes that were read and whose CRC
    // holds.
    const bool have_autosave = plat::ReadWholeFile("savgamea.dat", bytes) &&
                               SaveFileCrcOk(bytes.data(), bytes.size()) &&
                               ParseGameFile(bytes.data(), bytes.size(), s.get(), &result);
    if (!have_autosave) return WriteGameFile("savgamea.dat", kDescription);
    // Zeroing first clears the tail of a longer old description; the copy then brings 25 bytes,
    // the last being the terminator.
    std::memset(s->description, 0, sizeof s->description);
    std::memcpy(s->description, kDescription, sizeof kDescription);
    std::vector<uint8_t> out = SerializeGameState(*s);
    // The CRC goes on last because it must cover the new description.
    AppendCrc(&out);
    return plat::WriteWholeFile("savgamea.dat", out.data(), out.size());
}

bool IsPbemFileName(const std::string& name) {
    // ABCD1234.pl3 passes: four letters, four digits and a four-character extension, 12 in all.
    // Longer names fail because the extension is compared whole, and no path separator can get
    // through.
    if (name.size() < 12) return false;
    for (int i = 0; i < 4; ++i)
        if (!std::isalpha(static_cast<unsigned char>(name[i]))) return false;
    for (int i = 4; i < 8; ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    const std::string ext = name.substr(8);
    if (EqualIgnoringCase(ext, ".1st") || EqualIgnoringCase(ext, ".hst")) return true;
    if (ext.size() != 4 || !EqualIgnoringCase(ext.substr(0, 3), ".pl")) return false;
    const unsigned char last = static_cast<unsigned char>(ext[3]);
    return std::isalnum(last) != 0;
}

void RepairSaveFileNames() {
    int failures = 0;
    for (const std::string& name : plat::FindFiles("*.*")) {
        if (StartsWithIgnoringCase(name, "savgam")) continue;
        const int64_t size = plat::FileSize(name);
        // A file of exactly 10000 bytes is skipped and one of 10001 is read; a negative size fails
        // the first test too.
        if (size <= static_cast<int64_t>(kRepairMinimumSize) || size > static_cast<int64_t>(kMaxGameFileBytes)) continue;
        std::vector<uint8_t> bytes;
        if (!plat::ReadWholeFile(name, bytes)) continue;
        const std::string stored = StoredNameToRestore(bytes);
        // A name differing only in case counts as right, so it is neither renamed nor reported.
        if (stored.empty() || EqualIgnoringCase(stored, name)) continue;
        // Only the names of exchange files, within this directory, and never over another file.
        const bool renamed = IsPbemFileName(stored) && !plat::FileExists(stored) && plat::RenameFile(name, stored);
        // An unsuitable stored name or an occupied target counts as a failure just like a failed
        // rename, and a single one ends the program after the loop.
        if (renamed) {
            std::printf("%s was renamed to %s\n", name.c_str(), stored.c_str());
        } else {
            std::printf("Unable to rename %s to %s\n", name.c_str(), stored.c_str());
            ++failures;
        }
    }
    std::fflush(stdout);
    if (failures == 0) return;
    std::printf("To correct the above problem%s - refer to the manual\n", failures == 1 ? "" : "s");
    std::fflush(stdout);
    ExitMessage[0] = '\0';
    ExitProgramWithStatus(0);
}
