// A long self-running demo in process, counting what the computers do with their cities: the
// cities built and taken (seen between one real movement plan and the next), the attacks of the
// plans carried out (positions moved into that another nation holds without the planner, or a
// foreign city; and the hostility notes) and the cities planned as the extra city of a crowded
// marked site. QUORVANE_SEED, QUORVANE_SOAK_NATIONS (3..8, default 8) and QUORVANE_SOAK_ROUNDS
// (default 40) choose the demo.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ai/movement_planner.h"
#include "ai/spreading.h"
#include "ai/world_state.h"
#include "bench/demo_in_process.h"
#include "core/state/game_state.h"
#include "core/state/territory.h"

namespace {

struct SoakCounts {
    int built = 0, taken = 0, attacks = 0, notes = 0, marked = 0, plans = 0;
    CitySite last[kPositions]{};
};
SoakCounts g_soak;

bool Foreign(int p, int n) {
    const TerrRecord& t = TerrAt(p);
    if ((CityBuilt[p].flags & kCityPresent) && CityBuilt[p].owner != n) return true;
    return t.NumTok[n - 1] == 0 && t.NumOccupyingNations > 0;
}

void Count(int n, bool done) {
    if (!done) {
        for (int p = 0; p < kPositions; ++p) {
            const CitySite& now = CityBuilt[p];
            const CitySite& was = g_soak.last[p];
            const bool present = (now.flags & kCityPresent) != 0, before = (was.flags & kCityPresent) != 0;
            if (present && !before) ++g_soak.built;
            if (present && before && now.owner != was.owner) ++g_soak.taken;
            g_soak.last[p] = now;
        }
        return;
    }
    ++g_soak.plans;
    bool attacked[kPositions] = {};
    for (int i = 0; i < PlannedMoves.token_count; ++i) {
        const TokenMove& m = PlannedMoves.token[i];
        if (m.from == kHostilityNote) ++g_soak.notes;
        if (m.from < kPositions && m.to < kPositions && m.kind != kFirstHop && Foreign(m.to, n)) attacked[m.to] = true;
    }
    for (const bool a : attacked) g_soak.attacks += a ? 1 : 0;
    if (ExtraCityPlanned) ++g_soak.marked;
}

void BM_CitySoak(benchmark::State& state) {
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("qv_city_soak_" + std::to_string(getpid()));
    std::filesystem::remove_all(work);
    const char* rounds = std::getenv("QUORVANE_SOAK_ROUNDS");
    const char* nations = std::getenv("QUORVANE_SOAK_NATIONS");
    demorun::SetUp(work, rounds != nullptr ? rounds : "40");
    PlanObserver = Count;
    for (auto _ : state) {
        g_soak = SoakCounts{};
        benchmark::DoNotOptimize(demorun::Run(nations != nullptr ? nations : "8"));
    }
    PlanObserver = nullptr;
    state.counters["plans"] = g_soak.plans;
    state.counters["cities_built"] = g_soak.built;
    state.counters["cities_taken"] = g_soak.taken;
    state.counters["attacks"] = g_soak.attacks;
    state.counters["notes"] = g_soak.notes;
    state.counters["marked_cities"] = g_soak.marked;
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(work);
}
BENCHMARK(BM_CitySoak)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
