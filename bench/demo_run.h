// The benchmarks' eight-nation self-running demo, in process, in a scratch directory.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/shell/hv_qorn.h"
#include "core/state/exit.h"

#ifndef QUORVANE_BENCH_DATA
#define QUORVANE_BENCH_DATA ""
#endif

namespace benchdemo {

// Enters a fresh directory under the temporary one and sets the demo's environment: headless,
// silent, the seed and the number of rounds; the directory to remove afterwards.
inline std::filesystem::path Prepare(const char* name, const std::string& seed, long rounds) {
    const std::filesystem::path work = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(work);
    std::filesystem::current_path(work);
    setenv("QUORVANE_VIDEO", "headless", 1);
    setenv("QUORVANE_AUDIO", "none", 1);
    setenv("QUORVANE_FREE_MEMORY", "8000000", 1);
    setenv("QUORVANE_SEED", seed.c_str(), 1);
    setenv("QUORVANE_STOP_AFTER_ROUNDS", std::to_string(rounds).c_str(), 1);
    if (std::string(QUORVANE_BENCH_DATA).empty() == false) setenv("QUORVANE_DATA", QUORVANE_BENCH_DATA, 1);
    return work;
}

inline int Main(int, char**) {
    static char a0[] = "quorvane", a1[] = "/NT", a2[] = "/NS", a3[] = "/SRD8";
    char* argv[] = {a0, a1, a2, a3, nullptr};
    return QuorvaneMain(4, argv);
}

// Runs the demo to its end.
inline int Run() { return RunUntilExit(Main, 0, nullptr); }

inline void Finish(const std::filesystem::path& work) {
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(work);
}

}  // namespace benchdemo
