// One ship-construction decision of a rich computer nation on the four-nation board of the real
// data set: a treasury for four ships and two tokens on ten coastal territories, so that the
// budget of evaluated sets decides how many pairs are tried. The sets evaluated and the time of
// the decision.
#include <benchmark/benchmark.h>

#include <chrono>

#include "ai/ai_setup.h"
#include "ai/ship_planning.h"
#include "ai/terrpref.h"
#include "ai/world_state.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "phases/stock.h"
#include "tests/screen/demo_board.h"

#ifndef QUORVANE_BENCH_DATA
#define QUORVANE_BENCH_DATA ""
#endif

namespace {

bool SetUpRichNation(int* nation) {
    static bool open = false;
    if (!open) {
        if (std::string(QUORVANE_BENCH_DATA).empty() == false) setenv("QUORVANE_DATA", QUORVANE_BENCH_DATA, 1);
        setenv("QUORVANE_VIDEO", "headless", 1);
        if (demoboard::Open("ship_decision_bench", 4) != 0) return false;
        open = true;
    }
    realboard::PlaceHomeUnits(1);
    Options.humans = 0;
    Options.computers = 4;
    for (int k = 0; k < 4; ++k) Nations[TurnOrder[k]].player_kind = kComputer;
    LoadAllNationBpm();
    const int n = TurnOrder[0];
    int sites = 0;
    for (int p = 0; p < kTerritories && sites < 10; ++p)
        if (TerrInPlay[p] && IsCoastal(TerrFlag[p]) && TerrAt(p).NumOccupyingNations == 0 && PopLimit(TerrFlag[p]) > 0) {
            AddTokens(p, n, 2);
            ++sites;
        }
    Nation& nat = Nations[n];
    nat.tokens_inplay = 0;
    for (int p = 0; p < kTerritories; ++p) nat.tokens_inplay = ClampedByte(nat.tokens_inplay + TokensAt(p, n));
    nat.treasury = 16;
    nat.stock = ClampedByte(55 - nat.treasury - nat.tokens_inplay);
    AllocWorldStateStack();
    PrepareComputerState();
    SaveWorldStateA();
    *nation = n;
    return true;
}

void BM_RichShipDecision(benchmark::State& state) {
    int n = 0;
    if (!SetUpRichNation(&n)) {
        state.SkipWithError("the data set is missing");
        return;
    }
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(PlanShipConstruction(n));
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["sets"] = ShipPlanEvaluations;
    state.counters["sites"] = LevySiteCount;
    state.counters["decision_ms"] = ms;
}
BENCHMARK(BM_RichShipDecision)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
