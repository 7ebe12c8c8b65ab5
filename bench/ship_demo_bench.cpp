// Eight-nation demos with ships, in process, one per seed: the sets each ship-construction
// decision evaluated and its time, the ships built, kept and dropped, the tokens the real plans
// carried by sea, and the time of the whole demo.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/movement_planner.h"
#include "ai/sea_transport.h"
#include "ai/ship_planning.h"
#include "ai/world_state.h"
#include "core/shell/hv_qorn.h"
#include "core/state/exit.h"
#include "phases/ship_phases.h"

#ifndef QUORVANE_BENCH_DATA
#define QUORVANE_BENCH_DATA ""
#endif

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point g_decision_start;
std::vector<double> g_decision_ms;
std::vector<int> g_decision_sets;
int g_built = 0, g_kept = 0, g_dropped = 0, g_carried = 0, g_capped = 0;

void ObserveDecision(int, bool done) {
    if (!done) {
        g_decision_start = Clock::now();
        return;
    }
    g_decision_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - g_decision_start).count());
    g_decision_sets.push_back(ShipPlanEvaluations);
    g_capped += ShipPlanClockCapped;
}

void ObserveShip(int, ShipEvent e) {
    if (e == ShipBuilt) ++g_built;
    if (e == ShipKept) ++g_kept;
    if (e == ShipDropped) ++g_dropped;
}

void ObservePlan(int, bool done) {
    if (!done) return;
    for (int i = 0; i < PlannedMoves.ship_count; ++i)
        if (PlannedMoves.ship[i].kind == kShipEmbark) g_carried += PlannedMoves.ship[i].count;
}

int RunDemo(int, char**) {
    static char a0[] = "quorvane", a1[] = "/NT", a2[] = "/NS", a3[] = "/SRD8";
    char* argv[] = {a0, a1, a2, a3, nullptr};
    return QuorvaneMain(4, argv);
}

// Arguments: rounds, seed.
void BM_ShipDemo(benchmark::State& state) {
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "qv_ship_bench";
    std::filesystem::create_directories(work);
    std::filesystem::current_path(work);
    setenv("QUORVANE_VIDEO", "headless", 1);
    setenv("QUORVANE_AUDIO", "none", 1);
    setenv("QUORVANE_FREE_MEMORY", "8000000", 1);
    const std::string seed = std::to_string(state.range(1)) + ":17:29:41";
    setenv("QUORVANE_SEED", seed.c_str(), 1);
    setenv("QUORVANE_STOP_AFTER_ROUNDS", std::to_string(state.range(0)).c_str(), 1);
    if (std::string(QUORVANE_BENCH_DATA).empty() == false) setenv("QUORVANE_DATA", QUORVANE_BENCH_DATA, 1);
    ShipPlanObserver = ObserveDecision;
    ShipObserver = ObserveShip;
    PlanObserver = ObservePlan;
    for (auto _ : state) {
        g_decision_ms.clear();
        g_decision_sets.clear();
        g_built = g_kept = g_dropped = g_carried = g_capped = 0;
        benchmark::DoNotOptimize(RunUntilExit(RunDemo, 0, nullptr));
    }
    ShipPlanObserver = nullptr;
    ShipObserver = nullptr;
    PlanObserver = nullptr;
    std::vector<double> ms = g_decision_ms;
    std::vector<int> sets = g_decision_sets;
    std::sort(ms.begin(), ms.end());
    std::sort(sets.begin(), sets.end());
    state.counters["decisions"] = static_cast<double>(ms.size());
    if (!ms.empty()) {
        state.counters["decision_median_ms"] = ms[ms.size() / 2];
        state.counters["decision_max_ms"] = ms.back();
        state.counters["sets_median"] = sets[sets.size() / 2];
        state.counters["sets_max"] = sets.back();
    }
    state.counters["built"] = g_built;
    state.counters["kept"] = g_kept;
    state.counters["dropped"] = g_dropped;
    state.counters["carried"] = g_carried;
    state.counters["clock_capped"] = g_capped;
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(work);
}
BENCHMARK(BM_ShipDemo)
    ->ArgsProduct({{30}, {1, 2, 3, 4, 5}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
