// The barbarians' trial search on the real eight-nation board from a starting territory of
// THRACE: a surplus of 1..15 moving on toward EGYPT's units far away (no path reaches them, so
// every path is tried), and the committee's search of 20 tokens toward the victim's units on
// CRETE's territories across the sea.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "calamity/barbarians.h"
#include "core/state/datapaths.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/routes.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"

#ifndef QUORVANE_BENCH_DATA
#define QUORVANE_BENCH_DATA ""
#endif

namespace {

constexpr int kThrace = 4, kEgypt = 9, kCrete = 5;

bool SetUpRealBoard() {
    static bool done = false;
    if (done) return true;
    if (std::string(QUORVANE_BENCH_DATA).empty()) return false;
    std::filesystem::current_path(QUORVANE_BENCH_DATA);
    ResetGameState();
    PlayerCount = 8;
    NationsInGame = 8;
    Options.flags = kOptMoreThanThree;
    BoardVariant = ComputeBoardVariant(8, true);
    SetDataPaths();
    ReadTerrFlagFile();
    SelectTerritoriesInPlay();
    LoadAdjacencyAndRoutes();
    done = true;
    return true;
}

int FirstStart(int n) {
    for (int p = 0; p < kTerritories; ++p)
        if (StartNation(TerrFlag[p]) == n && TerrInPlay[p]) return p;
    return -1;
}

// The victim's tokens: two in each of its starting territories (or on CRETE's, for no path).
void PlaceVictim(int victim, int home) {
    ClearTerr();
    ClearCityBuilt();
    Nations[victim].player_kind = kComputer;
    for (int p = 0; p < kTerritories; ++p)
        if (StartNation(TerrFlag[p]) == home && TerrInPlay[p]) AddTokens(p, victim, 2);
}

void Search(benchmark::State& state, int victim, int home, int count) {
    if (!SetUpRealBoard()) {
        state.SkipWithError("the data set has not been built");
        return;
    }
    PlaceVictim(victim, home);
    const int from = FirstStart(kThrace);
    for (auto _ : state) {
        ResetBarbarianVisited();
        BarbarianDepth = 0;
        SearchBarbarianTarget(victim, from, count, BarbarianResults, BarbarianVisited);
        benchmark::DoNotOptimize(BarbarianResults[0].depth);
    }
    state.counters["depth"] = BarbarianResults[0].depth;
}

void BM_BarbarianSearch(benchmark::State& state) { Search(state, kEgypt, kEgypt, static_cast<int>(state.range(0))); }
void BM_BrpcSearch(benchmark::State& state) { Search(state, kEgypt, kCrete, 20); }

}  // namespace

BENCHMARK(BM_BarbarianSearch)->DenseRange(1, 15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrpcSearch)->Unit(benchmark::kMillisecond);
