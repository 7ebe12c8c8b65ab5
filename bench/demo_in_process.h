// A self-running demo run in process by a benchmark: its environment and its entry.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/shell/hv_qorn.h"
#include "core/state/exit.h"

#ifndef QUORVANE_BENCH_DATA
#define QUORVANE_BENCH_DATA ""
#endif

namespace demorun {

// Headless, silent, enough memory, the seed given (or a fixed one), rounds rounds, the build's
// data set; the working directory becomes work.
inline void SetUp(const std::filesystem::path& work, const std::string& rounds) {
    std::filesystem::create_directories(work);
    std::filesystem::current_path(work);
    setenv("QUORVANE_VIDEO", "headless", 1);
    setenv("QUORVANE_AUDIO", "none", 1);
    setenv("QUORVANE_FREE_MEMORY", "8000000", 1);
    if (std::getenv("QUORVANE_SEED") == nullptr) setenv("QUORVANE_SEED", "11:22:33:44", 1);
    setenv("QUORVANE_STOP_AFTER_ROUNDS", rounds.c_str(), 1);
    if (std::string(QUORVANE_BENCH_DATA).empty() == false) setenv("QUORVANE_DATA", QUORVANE_BENCH_DATA, 1);
}

// The demo of the given number of nations ("3".."8") to its end.
inline int Run(const std::string& nations) {
    static std::string srd;
    srd = "/SRD" + nations;
    static char a0[] = "quorvane", a1[] = "/NT", a2[] = "/NS";
    char* argv[] = {a0, a1, a2, srd.data(), nullptr};
    return RunUntilExit([](int argc, char** v) { return QuorvaneMain(argc, v); }, 4, argv);
}

}  // namespace demorun
