// The self-running demos of 3..8 nations over 40 rounds with three seeds each, in process: how
// often each calamity strikes and what it does (unit points the victim and the others lose,
// cities that change hands, pirate cities and barbarians gained), and the tax revolts. The
// computers plan no cities yet, so without cities no cards are drawn and nothing strikes; the
// second run therefore seeds cities: before a computer plans its movement, each territory where
// it stands alone on a city site with four tokens or more becomes its city (up to four cities).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "ai/movement_planner.h"
#include "calamity/calamity_driver.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "phases/stock.h"
#include "core/shell/dispatch.h"
#include "core/shell/hv_qorn.h"
#include "core/shell/shell_state.h"
#include "core/state/program_state.h"
#include "platform/system.h"
#include "ui/screen_state.h"
#include "core/state/exit.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/utils.h"
#include "trade/cards.h"

#ifndef QUORVANE_BENCH_DATA
#define QUORVANE_BENCH_DATA ""
#endif

namespace {

struct Tally {
    int strikes = 0, victim_lost = 0, others_lost = 0, cities_moved = 0, pirate_cities = 0, barbarians = 0;
};
Tally g_tally[31];
int g_tax_revolts = 0;

struct Before {
    int units[10];
    CitySite city[kPositions];
    int pirates, barbarians;
} g_before;

int Units(int n) { return Nations[n].tokens_inplay + 5 * Nations[n].cities_built; }
int BarbarianTokens() {
    int k = 0;
    for (int r = 1; r <= kTerritories; ++r) k += Terr[r].NumTok[kBarbarian - 1];
    return k;
}

void Observe(int card, int victim, bool done) {
    if (!done) {
        for (int n = 1; n <= 9; ++n) g_before.units[n] = Units(n);
        std::memcpy(g_before.city, CityBuilt, sizeof g_before.city);
        g_before.pirates = Nations[kPirate].cities_built;
        g_before.barbarians = BarbarianTokens();
        return;
    }
    Tally& t = g_tally[card];
    ++t.strikes;
    for (int n = 1; n <= 9; ++n) (n == victim ? t.victim_lost : t.others_lost) += g_before.units[n] - Units(n);
    for (int p = 0; p < kPositions; ++p) {
        const bool was = (g_before.city[p].flags & 1) != 0, is = (CityBuilt[p].flags & 1) != 0;
        if (was && is && g_before.city[p].owner != CityBuilt[p].owner) ++t.cities_moved;
    }
    t.pirate_cities += Nations[kPirate].cities_built - g_before.pirates;
    t.barbarians += BarbarianTokens() - g_before.barbarians;
}

void Trace(const char* kind, const char* text, int32_t) {
    if (std::strcmp(kind, "checkpoint") == 0 && std::strcmp(text, "TaxRevolt") == 0) ++g_tax_revolts;
}

void SeedCities(int n, bool done) {
    if (done) return;
    for (int p = 0; p < kTerritories && Nations[n].cities_built < 4; ++p) {
        const TerrRecord& t = TerrAt(p);
        if (!IsCitySite(TerrFlag[p]) || CityStands(p) || t.NumOccupyingNations != 1 || TokensAt(p, n) < 4) continue;
        ReturnTokensToStock(n, TokensAt(p, n));
        RemoveTokens(p, n, 0, TokensAt(p, n));
        AddCity(p, n);
    }
}

std::string g_switch;
int RunDemo(int, char**) {
    static char a0[] = "quorvane", a1[] = "/NT", a2[] = "/NS";
    char* argv[] = {a0, a1, a2, g_switch.data(), nullptr};
    return QuorvaneMain(4, argv);
}

void Report() {
    std::fprintf(stderr, "%-18s %7s %12s %12s %12s %8s %11s\n", "calamity", "strikes", "victim lost", "others lost",
                 "cities moved", "pirates", "barbarians");
    for (int c = kFirstCalamity; c <= kLastCardId; ++c) {
        const Tally& t = g_tally[c];
        std::fprintf(stderr, "%-18s %7d %12d %12d %12d %8d %11d\n", CardName[c], t.strikes, t.victim_lost,
                     t.others_lost, t.cities_moved, t.pirate_cities, t.barbarians);
    }
    std::fprintf(stderr, "tax revolts %d\n", g_tax_revolts);
}

void BM_CalamitySoak(benchmark::State& state) {
    const int nations = static_cast<int>(state.range(0));
    PlanObserver = state.range(1) != 0 ? SeedCities : nullptr;
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "qv_calamity_soak";
    std::filesystem::create_directories(work);
    std::filesystem::current_path(work);
    setenv("QUORVANE_VIDEO", "headless", 1);
    setenv("QUORVANE_AUDIO", "none", 1);
    setenv("QUORVANE_FREE_MEMORY", "8000000", 1);
    setenv("QUORVANE_STOP_AFTER_ROUNDS", "40", 1);
    if (!std::string(QUORVANE_BENCH_DATA).empty()) setenv("QUORVANE_DATA", QUORVANE_BENCH_DATA, 1);
    g_switch = "/SRD" + std::to_string(nations);
    CalamityObserver = Observe;
    for (auto _ : state) {
        for (const char* seed : {"1:2:3:4", "5:6:7:8", "9:10:11:12"}) {
            setenv("QUORVANE_SEED", seed, 1);
            // Every run starts from the state of a new process.
            ResetShellState();
            ResetScreenLayer();
            ResetProgramState();
            plat::ResetPlatform();
            InstallDispatcher();
            SetTraceSink(Trace);
            const int status = RunUntilExit(RunDemo, 0, nullptr);
            if (status != 0) state.SkipWithError("a demo ended with a status other than 0");
        }
    }
    CalamityObserver = nullptr;
    PlanObserver = nullptr;
    Report();
}

}  // namespace

BENCHMARK(BM_CalamitySoak)
    ->ArgsProduct({{3, 4, 5, 6, 7, 8}, {0, 1}})
    ->ArgNames({"nations", "seeded_cities"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
