// Helpers of the tests that lay out a game of four nations on the real board and write it with
// the game's own writer, to be restored from the title menu.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "phases/stock.h"
#include "program_run.h"
#include "state_fixture.h"

namespace laidout {

// The board of a game of four nations (more than three) from the data set, new nation records,
// and the four nations of the set in nations[] and TurnOrder, in that order.
inline bool SetUpFourNations(int nations[4]) {
    SetUpSmallGame(4);
    PlayerCount = 4;
    NationsInGame = 4;
    BoardVariant = static_cast<int16_t>(ComputeBoardVariant(4, true));
    ReadTerrFlagFile();
    SelectTerritoriesInPlay();
    const NationSet& set = NationSets[NationSetRow(4, true)];
    if (set.count < 5) return false;
    InitNationRecords();
    for (int k = 0; k < 4; ++k) {
        nations[k] = set.nations[k + 1];
        TurnOrder[k] = static_cast<int16_t>(nations[k]);
    }
    TurnOrderCount = 4;
    return true;
}

// k tokens of nation n on p, counted in play.
inline void Place(int p, int n, int k) {
    AddTokens(p, n, k);
    Nations[n].tokens_inplay = ClampedByte(Nations[n].tokens_inplay + k);
}

enum class Site { Any, Yes, No };

// The first unused territory in play that is no nation's start, with a limit of at least
// min_limit and (unless Any) a city site or not.
inline int Take(std::vector<bool>& used, Site site, int min_limit) {
    for (int p = 0; p < kTerritories; ++p)
        if (!used[p] && TerrInPlay[p] && StartNation(TerrFlag[p]) == 0 && PopLimit(TerrFlag[p]) >= min_limit &&
            (site == Site::Any || IsCitySite(TerrFlag[p]) == (site == Site::Yes))) {
            used[p] = true;
            return p;
        }
    return -1;
}

// Runs write (the laid-out game's writer) in the directory work, made if need be, and comes back
// to the directory back; what write returned.
template <class Write>
bool WriteIn(const std::filesystem::path& work, const std::filesystem::path& back, Write write) {
    std::filesystem::create_directories(work);
    std::filesystem::current_path(work);
    const bool written = write();
    std::filesystem::current_path(back);
    return written;
}

// The program in work on the data set, without sound, stopping after the given rounds: the game
// file laid out there is restored from the title menu by the script the caller adds.
inline program::Run RestoredGame(const std::filesystem::path& work, const std::string& data, int rounds) {
    program::Run run;
    run.work = work;
    run.args = {"/NT", "/NS"};
    run.env = {{"QUORVANE_DATA", data},
               {"QUORVANE_AUDIO", "none"},
               {"QUORVANE_STOP_AFTER_ROUNDS", std::to_string(rounds)},
               {"QUORVANE_SEED", "13:45:30:99"},
               {"QUORVANE_WATCHDOG_MS", "60000"}};
    return run;
}

}  // namespace laidout
