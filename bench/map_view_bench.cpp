// Drawing the map window as the demos do between moves: a token moved to and fro, the window
// scrolled between two places; from the kept map picture (argument 1) or in full (0).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "core/state/mapdata.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "platform/system.h"
#include "tests/real_board.h"
#include "ui/map_layer.h"

#ifndef QUORVANE_BENCH_DATA
// Times one token move plus one redraw of the map window per iteration, on a board set up once and
// shared by both arguments. Without the data set or a possible move the benchmark is skipped with
// an error.
#define QUORVANE_BENCH_DATA ""
#endif

namespace {

bool Ready() {
    // The static runs the setup once; later calls get the remembered result, a failure too.
    static const bool ready = [] {
        setenv("QUORVANE_VIDEO", "headless", 1);
        setenv("QUORVANE_AUDIO", "none", 1);
        if (std::string(QUORVANE_BENCH_DATA).empty() == false) setenv("QUORVANE_DATA", QUORVANE_BENCH_DATA, 1);
        if (!plat::Startup() || !realboard::DataSetPresent() || !realboard::SetUpBoard(8)) return false;
        Phase = PhaseMovement;
        realboard::PlaceHomeUnits(2, [](int, int) {});
        CurrentNation = TurnOrder[0];
        return true;
    }();
    return ready;
}

void BM_DrawMapView(benchmark::State& state) {
    if (!Ready()) {
        state.SkipWithError("the data set has not been built");
        return;
    }
    SetMapLayerKept(state.range(0) != 0);
    const int n = CurrentNation;
    int home = -1, next = -1;
    // With more than one token, one can leave and home stays occupied. Terr counts from 1, p from
    // 0.
    for (int p = 0; p < 157 && home < 0; ++p)
        if (Terr[p + 1].NumTok[n - 1] > 1) home = p;
    // Without a home this loop is not entered, so the test of next below covers both failures.
    for (int p = 0; home >= 0 && p < 157 && next < 0; ++p)
        if (LandAdjMatrix[home][p] && TerrInPlay[p]) next = p;
    if (next < 0) {
        state.SkipWithError("no move on this board");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        if (step % 2 == 0)
            MoveTokens(home, next, n, 1, 1);
        else
            MoveTokens(next, home, n, 1, 1);
        // Steps 0 to 3 draw at the maximum, 4 to 7 at the minimum, and so on.
        MapScrollX = (step / 4) % 2 ? MapScrollMinX : MapScrollMaxX;
        DrawMapView(0, 0);
        ++step;
    }
    SetMapLayerKept(true);
}
BENCHMARK(BM_DrawMapView)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
