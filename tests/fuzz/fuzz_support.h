// What several fuzz targets and their seed maker share: a valid game file from the game's own
// writer, and a scratch working directory for the targets that hand their input to readers of
// files.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/state/nation.h"
#include "core/state/savefile.h"
#include "core/state/territory.h"
#include "phases/phase_state.h"

namespace fuzz {

// A game of five nations, one of them human, written and sealed with its CRC; with moves, one
// nation has three recorded moves.
inline std::vector<uint8_t> ValidGameFile(bool moves, const char* description = "fuzz") {
    PlayerCount = 5;
    Options = GameOptions{1, 4, 0, 0x62, static_cast<uint16_t>(0x0402 | (moves ? kOptMovesRecorded : 0))};
    ClearTerr();
    ClearCityBuilt();
    InitNationRecords();
    for (int n = 1; n <= 5; ++n) Nations[n].player_kind = n == 1 ? kHuman : kComputer;
    FreeMoveLists();
    std::memset(MoveCount, 0, sizeof MoveCount);
    if (moves) {
        MoveLists[2].assign(3, MoveRecord{10, 1, 10, 15, 1, 11, 14, 2, 1, 1});
        MoveCount[2] = 3;
    }
    std::vector<uint8_t> bytes = WriteSaveGame(description);
    AppendCrc(&bytes);
    return bytes;
}

// Makes a fresh temporary directory the working directory (once per process) and points the data
// directory at an empty folder inside it, so that a target reads only the files it writes there.
// It lies in TMPDIR, else in memory (/dev/shm) where there is such a place, since the targets
// write a file for every input. The directory goes when the process ends normally.
inline void EnterScratchDir() {
    static const std::string* const root = [] {
        const std::filesystem::path base = std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string tmpl = (base / "qv_fuzz_XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) std::abort();
        std::filesystem::create_directory(std::filesystem::path(tmpl) / "no_data");
        std::filesystem::current_path(tmpl);
        setenv("QUORVANE_DATA", (std::filesystem::path(tmpl) / "no_data").c_str(), 1);
        unsetenv("QUORVANE_MEDIA");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*root, ignored);
        });
        return new std::string(tmpl);
    }();
}

// Writes bytes to a file of the scratch directory (EnterScratchDir first). The old file is removed
// first: truncating it can make the file system flush it to disk.
inline void WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    std::remove(name.c_str());
    FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr || (size > 0 && std::fwrite(data, 1, size, f) != size)) std::abort();
    std::fclose(f);
}

}  // namespace fuzz
