// A game file read back for the whole-game tests: its check sum, its description and the state
// it holds, parsed as a restore parses it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/state/savefile.h"
#include "core/state/savestate.h"
#include "tests/child_report.h"

struct SavedGame {
    bool ok = false;
    bool crc_ok = false;
    std::string description;
    GameFileState state{};
};

inline SavedGame ReadSaved(const std::filesystem::path& p) {
    SavedGame g;
    const std::string text = childreport::ReadText(p);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    if (bytes.size() < kSaveHeaderBytes) return g;
    g.crc_ok = SaveFileCrcOk(bytes.data(), bytes.size());
    CaptureLiveState(&g.state);
    LoadResult r;
    g.ok = ParseGameFile(bytes.data(), bytes.size(), &g.state, &r);
    g.description = r.description;
    return g;
}
