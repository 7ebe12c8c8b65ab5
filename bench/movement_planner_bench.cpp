// Each computer nation's real movement plan over a long eight-nation demo, in process: the time
// from the start of the plan to its moves (no display pauses), its median and 99th percentile,
// and the deepest stacks and longest move lists the plans reached.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/movement_planner.h"
#include "ai/world_state.h"
#include "core/shell/hv_qorn.h"
#include "core/state/exit.h"

#ifndef QUORVANE_BENCH_DATA
#define QUORVANE_BENCH_DATA ""
#endif

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point g_start;
std::vector<double> g_ms;
int g_longest = 0;

void Observe(int, bool done) {
    if (!done) {
        g_start = Clock::now();
        return;
    }
    g_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - g_start).count());
    g_longest = std::max<int>(g_longest, PlannedMoves.token_count + PlannedMoves.ship_count);
}

int RunDemo(int, char**) {
    static char a0[] = "quorvane", a1[] = "/NT", a2[] = "/NS", a3[] = "/SRD8";
    char* argv[] = {a0, a1, a2, a3, nullptr};
    return QuorvaneMain(4, argv);
}

void BM_ComputerMovementPlans(benchmark::State& state) {
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "qv_plan_bench";
    std::filesystem::create_directories(work);
    std::filesystem::current_path(work);
    setenv("QUORVANE_VIDEO", "headless", 1);
    setenv("QUORVANE_AUDIO", "none", 1);
    setenv("QUORVANE_FREE_MEMORY", "8000000", 1);
    setenv("QUORVANE_SEED", "11:22:33:44", 1);
    setenv("QUORVANE_STOP_AFTER_ROUNDS", std::to_string(state.range(0)).c_str(), 1);
    if (std::string(QUORVANE_BENCH_DATA).empty() == false) setenv("QUORVANE_DATA", QUORVANE_BENCH_DATA, 1);
    PlanObserver = Observe;
    for (auto _ : state) {
        g_ms.clear();
        g_longest = 0;
        ResetStackHighWater();
        benchmark::DoNotOptimize(RunUntilExit(RunDemo, 0, nullptr));
    }
    PlanObserver = nullptr;
    if (g_ms.empty()) {
        state.SkipWithError("no computer movement was planned");
        return;
    }
    std::sort(g_ms.begin(), g_ms.end());
    state.counters["plans"] = static_cast<double>(g_ms.size());
    state.counters["median_ms"] = g_ms[g_ms.size() / 2];
    state.counters["p99_ms"] = g_ms[std::min(g_ms.size() - 1, g_ms.size() * 99 / 100)];
    state.counters["max_ms"] = g_ms.back();
    state.counters["world_depth"] = WorldStateHighWater() + 1;
    state.counters["list_depth"] = MoveListHighWater() + 1;
    state.counters["longest_list"] = g_longest;
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(work);
}
BENCHMARK(BM_ComputerMovementPlans)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
