// The self-running demos of 3..8 nations in process, each seed for the rounds given, with the
// integrity checks after every phase and calamity. The computers plan no cities yet, and without
// cities no cards are drawn and no calamity strikes; so before a computer plans its movement,
// each territory where it stands alone on a city site with three tokens or more becomes its city
// (up to nine, so that every stack is drawn from). Prints how often each calamity struck and what it did (unit points the victim and
// the others lost, cities that changed hands, pirate cities and barbarians gained) and the tax
// revolts; fails when a demo fails or a calamity of the deck never struck.
//   qv_calamity_soak DATA_DIR ROUNDS SEED...
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/movement_planner.h"
#include "calamity/calamity_driver.h"
#include "core/shell/dispatch.h"
#include "core/shell/hv_qorn.h"
#include "core/shell/shell_state.h"
#include "core/state/exit.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/program_state.h"
#include "core/state/terrflag.h"
#include "core/state/utils.h"
#include "phases/stock.h"
#include "platform/system.h"
#include "trade/cards.h"
#include "ui/screen_state.h"

namespace {

struct Tally {
    int strikes = 0, victim_lost = 0, others_lost = 0, cities_moved = 0, pirate_cities = 0, barbarians = 0;
};
Tally g_tally[kLastCardId + 1];
int g_tax_revolts = 0;

struct Before {
    int units[10];
    CitySite city[kPositions];
    int pirates, barbarians;
} g_before;

int Units(int n) { return Nations[n].tokens_inplay + 5 * Nations[n].cities_built; }

int BarbarianTokens() {
    int k = 0;
    for (int p = 0; p < kTerritories; ++p) k += TokensAt(p, kBarbarian);
    return k;
}

void Observe(int card, int victim, bool done) {
    if (!done) {
        for (int n = 1; n <= kLastPlayableNation; ++n) g_before.units[n] = Units(n);
        std::memcpy(g_before.city, CityBuilt, sizeof g_before.city);
        g_before.pirates = Nations[kPirate].cities_built;
        g_before.barbarians = BarbarianTokens();
        return;
    }
    Tally& t = g_tally[card];
    ++t.strikes;
    for (int n = 1; n <= kLastPlayableNation; ++n)
        (n == victim ? t.victim_lost : t.others_lost) += g_before.units[n] - Units(n);
    for (int p = 0; p < kPositions; ++p)
        if (CityStands(p) && (g_before.city[p].flags & kCityPresent) != 0 && g_before.city[p].owner != CityBuilt[p].owner)
            ++t.cities_moved;
    t.pirate_cities += Nations[kPirate].cities_built - g_before.pirates;
    t.barbarians += BarbarianTokens() - g_before.barbarians;
}

void SeedCities(int n, bool done) {
    if (done) return;
    for (int p = 0; p < kTerritories && Nations[n].cities_built < 9; ++p) {
        if (!IsCitySite(TerrFlag[p]) || CityStands(p) || TerrAt(p).NumOccupyingNations != 1 || TokensAt(p, n) < 3)
            continue;
        ReturnTokensToStock(n, TokensAt(p, n));
        RemoveTokens(p, n, 0, TokensAt(p, n));
        AddCity(p, n);
    }
}

void Trace(const char* kind, const char* text, int32_t) {
    if (std::strcmp(kind, "checkpoint") == 0 && std::strcmp(text, "TaxRevolt") == 0) ++g_tax_revolts;
}

std::string g_switch;
int RunDemo(int, char**) {
    static char a0[] = "quorvane", a1[] = "/NT", a2[] = "/NS";
    char* argv[] = {a0, a1, a2, g_switch.data(), nullptr};
    return QuorvaneMain(4, argv);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: qv_calamity_soak DATA_DIR ROUNDS SEED...\n");
        return 2;
    }
    const std::string data = argv[1];
    if (!std::filesystem::exists(data + "/qvrn.ct1")) return 77;
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("qv_calamity_soak_" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    std::filesystem::current_path(work);
    setenv("QUORVANE_DATA", data.c_str(), 1);
    setenv("QUORVANE_VIDEO", "headless", 1);
    setenv("QUORVANE_AUDIO", "none", 1);
    setenv("QUORVANE_FREE_MEMORY", "8000000", 1);
    setenv("QUORVANE_STOP_AFTER_ROUNDS", argv[2], 1);
    int failed = 0;
    for (int nations = 3; nations <= 8; ++nations) {
        g_switch = "/SRD" + std::to_string(nations);
        for (int i = 3; i < argc; ++i) {
            setenv("QUORVANE_SEED", argv[i], 1);
            // Every run starts from the state of a new process.
            ResetShellState();
            ResetScreenLayer();
            ResetProgramState();
            plat::ResetPlatform();
            InstallDispatcher();
            CalamityObserver = Observe;
            PlanObserver = SeedCities;
            SetTraceSink(Trace);
            const int status = RunUntilExit(RunDemo, 0, nullptr);
            if (status != 0) {
                std::fprintf(stderr, "%d nations, seed %s: the demo ended with status %d\n", nations, argv[i], status);
                ++failed;
            }
        }
    }
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(work);
    std::printf("%-20s %7s %12s %12s %12s %8s %11s\n", "calamity", "strikes", "victim lost", "others lost",
                "cities moved", "pirates", "barbarians");
    for (int c = kFirstCalamity; c <= kLastCardId; ++c) {
        const Tally& t = g_tally[c];
        std::printf("%-20s %7d %12d %12d %12d %8d %11d\n", CardName[c], t.strikes, t.victim_lost, t.others_lost,
                    t.cities_moved, t.pirate_cities, t.barbarians);
        if (t.strikes == 0) {
            std::fprintf(stderr, "%s never struck\n", CardName[c]);
            ++failed;
        }
    }
    std::printf("tax revolts %d\n", g_tax_revolts);
    return failed == 0 ? 0 : 1;
}
