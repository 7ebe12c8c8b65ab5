// Eight-nation demos with ships, in process, one per seed, to the final standings: the sets each
// ship-construction decision evaluated and its time, the ships built, kept and dropped (and the
// maintenance decisions that weighed keep combinations), the tokens the real plans carried by
// sea and those they fed into the coastal sites of sea assaults, the round the game ended in,
// each nation's epoch and score (the label), and the time of the whole demo.
// Run one seed a process (--benchmark_filter=BM_ShipDemo/0/N/ with a TMPDIR of its own): after
// a demo that reached the final standings, the next one in the same process cannot open the
// catalogues.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <cstdio>
#include <vector>

#include "ai/movement_planner.h"
#include "ai/sea_transport.h"
#include "ai/ship_planning.h"
#include "ai/world_state.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "phases/advance_tables.h"
#include "phases/ast_chart.h"
#include "phases/ship_phases.h"
#include "bench/demo_run.h"

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point g_decision_start;
std::vector<double> g_decision_ms;
std::vector<int> g_decision_sets;
int g_built = 0, g_kept = 0, g_dropped = 0, g_carried = 0, g_assault = 0, g_capped = 0, g_combinations = 0;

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
    if (e != ShipBuilt && KeepCombinationCount > 0) ++g_combinations;
}

void ObservePlan(int, bool done) {
    if (!done) return;
    for (int i = 0; i < PlannedMoves.ship_count; ++i)
        if (PlannedMoves.ship[i].kind == kShipEmbark) g_carried += PlannedMoves.ship[i].count;
    for (int i = 0; i < PlannedMoves.token_count; ++i)
        if (PlannedMoves.token[i].reason == kReasonSeaAssault) g_assault += PlannedMoves.token[i].count;
}

// Each nation in play: its epoch on the chart and its score, as "n:epoch/score".
std::string Standings() {
    std::string out;
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        if (Nations[n].player_kind == kNotInPlay) continue;
        const int square = std::clamp<int>(Nations[n].ast_square, 0, kAstSquares - 1);
        char one[32];
        std::snprintf(one, sizeof one, "%s%d:%d/%d", out.empty() ? "" : " ", n, AstChart[n - 1][square].epoch,
                      static_cast<int>(NationScore(n)));
        out += one;
    }
    return out;
}

// Arguments: rounds (0: to the final standings), seed.
void BM_ShipDemo(benchmark::State& state) {
    const std::filesystem::path work = benchdemo::Prepare("qv_ship_bench", std::to_string(state.range(1)) + ":17:29:41", state.range(0));
    ShipPlanObserver = ObserveDecision;
    ShipObserver = ObserveShip;
    PlanObserver = ObservePlan;
    for (auto _ : state) {
        g_decision_ms.clear();
        g_decision_sets.clear();
        g_built = g_kept = g_dropped = g_carried = g_assault = g_capped = g_combinations = 0;
        benchmark::DoNotOptimize(benchdemo::Run());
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
    state.counters["combination_decisions"] = g_combinations;
    state.counters["carried"] = g_carried;
    state.counters["assault_fed"] = g_assault;
    state.counters["final_round"] = Round;
    state.SetLabel(Standings());
    state.counters["clock_capped"] = g_capped;
    benchdemo::Finish(work);
}
BENCHMARK(BM_ShipDemo)
    ->ArgsProduct({{0}, {1, 2, 3, 4, 5}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
