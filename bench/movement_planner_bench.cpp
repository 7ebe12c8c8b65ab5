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
#include "bench/demo_run.h"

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

void BM_ComputerMovementPlans(benchmark::State& state) {
    const std::filesystem::path work = benchdemo::Prepare("qv_plan_bench", "11:22:33:44", state.range(0));
    PlanObserver = Observe;
    for (auto _ : state) {
        g_ms.clear();
        g_longest = 0;
        ResetStackHighWater();
        benchmark::DoNotOptimize(benchdemo::Run());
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
    benchdemo::Finish(work);
}
BENCHMARK(BM_ComputerMovementPlans)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
