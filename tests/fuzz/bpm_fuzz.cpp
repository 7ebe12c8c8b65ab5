// Fuzzes the territory plan files with the input as a plan file in a scratch directory: loaded
// for a nation (the first byte, in the header that is not read, chooses it), its priority areas
// marked, and a starting territory picked from it. A file is taken exactly when it is long
// enough, and the pick must be a territory.
#include <cstdint>

#include "ai/terrpref.h"
#include "core/shell/start_territories.h"
#include "core/state/nation.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchDir();
    fuzz::WriteScratchFile("plan.bpm", data, size);
    const int n = size > 0 ? 1 + data[0] % kLastPlayableNation : 1;
    Nations[n].player_kind = kComputer;
    if (LoadNationBpm(n, "plan.bpm") != (size >= kBpmFileBytes)) __builtin_trap();
    ReloadNationBpm();
    MarkPriorityAreas(n);
    const int p = PickStartingTerritory(n);
    if (p < 1 || p > kTerritories) __builtin_trap();
    return 0;
}
