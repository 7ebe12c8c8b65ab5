// The check that a restored game plays on as the uninterrupted one: an eight-nation demo in
// process whose autosaves of rounds 10 to 12 are copied, in order, to QUORVANE_RESTORE_OUT
// ("<n>_savgamea.dat", "<n>_savgameb.dat"). With QUORVANE_RESTORE_AT = k the k-th of those phase
// autosaves is read back as a restore reads it, the computer players' working state starts afresh
// as in a new program, and the demo plays on; its later copies must equal the uninterrupted run's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/ai_setup.h"
#include "ai/terrpref.h"
#include "bench/demo_in_process.h"
#include "core/shell/autosave.h"
#include "core/shell/integrity.h"
#include "core/state/game_state.h"
#include "core/state/savefile.h"
#include "platform/files.h"

namespace {

struct RestoreCheck {
    std::filesystem::path out;
    int restore_at = 0;
    int copied = 0;
    int phase_saves = 0;
    bool restored = false;
};
RestoreCheck g_check;

void Copy(const char* name) {
    if (Round < 10 || Round > 12) return;
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(name, bytes)) return;
    ++g_check.copied;
    plat::WriteWholeFile((g_check.out / (std::to_string(g_check.copied) + "_" + name)).string(), bytes.data(),
                         bytes.size());
    if (std::string(name) != "savgamea.dat" || ++g_check.phase_saves != g_check.restore_at) return;
    const LoadResult r = ReadSaveGame(bytes.data(), bytes.size(), GameStatePassesIntegrity);
    if (!r.ok) return;
    ReloadNationBpm();
    ResetComputerPlayers();
    g_check.restored = true;
}

void BM_RestoreAndPlayOn(benchmark::State& state) {
    const char* out = std::getenv("QUORVANE_RESTORE_OUT");
    if (out == nullptr) {
        state.SkipWithError("QUORVANE_RESTORE_OUT names no directory");
        return;
    }
    g_check = RestoreCheck{};
    g_check.out = std::filesystem::absolute(out);
    std::filesystem::create_directories(g_check.out);
    const char* at = std::getenv("QUORVANE_RESTORE_AT");
    g_check.restore_at = at != nullptr ? std::atoi(at) : 0;
    const std::filesystem::path work = g_check.out / "work";
    demorun::SetUp(work, "12");
    AutosaveObserver = Copy;
    for (auto _ : state) benchmark::DoNotOptimize(demorun::Run("8"));
    AutosaveObserver = nullptr;
    state.counters["copied"] = g_check.copied;
    state.counters["phase_saves"] = g_check.phase_saves;
    state.counters["restored"] = g_check.restored ? 1 : 0;
    std::filesystem::current_path(g_check.out);
    std::filesystem::remove_all(work);
}
BENCHMARK(BM_RestoreAndPlayOn)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
