// Whole eight-nation self-running demos to the final standings, each in a process of its own as
// a player starts it (headless, silent): the user CPU time, the wall time and the peak resident
// memory of the whole program, its libraries included, as the median (and the largest) over
// the seeds S:17:29:41, S = 1, 2, 3; with ships and with "/S-".
// The goal: under 2 s and at most 16 MiB, medians.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifndef QUORVANE_BENCH_PROGRAM
#define QUORVANE_BENCH_PROGRAM ""
#endif
#ifndef QUORVANE_BENCH_DATA
#define QUORVANE_BENCH_DATA ""
#endif

extern char** environ;

namespace {

struct Measured {
    double user_s = 0, wall_s = 0, peak_mib = 0;
    int status = -1;
};

// Runs the program once in a fresh directory under the temporary one.
Measured RunDemo(const std::string& seed, bool ships) {
    const std::filesystem::path work = std::filesystem::temp_directory_path() / ("qv_demo_process_" + seed);
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    std::vector<std::string> env = {"QUORVANE_VIDEO=headless", "QUORVANE_AUDIO=none", "QUORVANE_SEED=" + seed,
                                    std::string("QUORVANE_DATA=") + QUORVANE_BENCH_DATA};
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string v = *e;
        if (v.rfind("QUORVANE_", 0) != 0) env.push_back(v);
    }
    std::vector<std::string> args = {QUORVANE_BENCH_PROGRAM, "/NT", "/NS", "/SRD8"};
    if (!ships) args.push_back("/S-");
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Measured m;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        struct rusage usage {};
        int status = 0;
        if (wait4(pid, &status, 0, &usage) == pid) {
            m.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            m.user_s = static_cast<double>(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6;
            m.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
            m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    std::filesystem::remove_all(work);
    return m;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Argument: 1 with ships, 0 with "/S-".
void BM_DemoProcess(benchmark::State& state) {
    const bool ships = state.range(0) != 0;
    std::vector<double> user, wall, peak;
    int failed = 0;
    for (auto _ : state)
        for (int s = 1; s <= 3; ++s) {
            const Measured m = RunDemo(std::to_string(s) + ":17:29:41", ships);
            failed += m.status != 0;
            user.push_back(m.user_s);
            wall.push_back(m.wall_s);
            peak.push_back(m.peak_mib);
        }
    state.counters["user_s_median"] = Median(user);
    state.counters["wall_s_median"] = Median(wall);
    state.counters["peak_mib_median"] = Median(peak);
    state.counters["peak_mib_max"] = peak.empty() ? 0 : *std::max_element(peak.begin(), peak.end());
    state.counters["failed"] = failed;
}
BENCHMARK(BM_DemoProcess)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
