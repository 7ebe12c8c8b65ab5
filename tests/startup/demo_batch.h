// Self-running demos of the program run as child processes, several at a time, each in a
// directory of its own, and their game files read back; for the play-strength tools.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/state/game_state.h"
#include "core/state/savefile.h"
#include "core/state/savestate.h"

namespace demobatch {

constexpr int kParallel = 4;

struct Demo {
    std::string seed;
    std::filesystem::path dir;
    int rounds = 0;  // 0: to the end of the game
    int idle = 0;    // the nation on the planner that never moves, 0 none
    pid_t pid = -1;
    int status = -1;
};

// The seed of the k-th demo (from 1) of a batch.
inline std::string SeedOf(int a) {
    return std::to_string(a) + ":" + std::to_string(3 * a % 60) + ":" + std::to_string(7 * a % 60) + ":" +
           std::to_string(a % 24);
}

inline pid_t Start(const std::string& program, const std::string& data, const std::string& srd, const Demo& d) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(d.dir.c_str()) != 0) _exit(97);
    if (!std::freopen("/dev/null", "wb", stdout)) _exit(96);
    setenv("QUORVANE_VIDEO", "headless", 1);
    setenv("QUORVANE_AUDIO", "none", 1);
    setenv("QUORVANE_FREE_MEMORY", "8000000", 1);
    setenv("QUORVANE_DATA", data.c_str(), 1);
    setenv("QUORVANE_SEED", d.seed.c_str(), 1);
    if (d.rounds > 0)
        setenv("QUORVANE_STOP_AFTER_ROUNDS", std::to_string(d.rounds).c_str(), 1);
    else
        unsetenv("QUORVANE_STOP_AFTER_ROUNDS");
    setenv("QUORVANE_IDLE_PLANNER", std::to_string(d.idle).c_str(), 1);
    execl(program.c_str(), program.c_str(), "/NT", "/NS", srd.c_str(), static_cast<char*>(nullptr));
    _exit(98);
}

// Every demo, kParallel at a time; each one's exit status (200 when it did not exit) in status.
inline void RunAll(const std::string& program, const std::string& data, const std::string& srd, std::vector<Demo>& demos) {
    size_t next = 0, running = 0;
    while (next < demos.size() || running > 0) {
        while (running < static_cast<size_t>(kParallel) && next < demos.size()) {
            std::filesystem::create_directories(demos[next].dir);
            demos[next].pid = Start(program, data, srd, demos[next]);
            ++next;
            ++running;
        }
        int status = 0;
        const pid_t done = wait(&status);
        if (done < 0) break;
        for (Demo& d : demos)
            if (d.pid == done) d.status = WIFEXITED(status) ? WEXITSTATUS(status) : 200;
        --running;
    }
}

// A game file of a demo made the live state; false when it is missing or refused.
inline bool Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static GameFileState state;
    CaptureLiveState(&state);
    LoadResult r;
    if (bytes.empty() || !ParseGameFile(bytes.data(), bytes.size(), &state, &r)) return false;
    Game = state.state;
    return true;
}

// Reads a whole data file; empty when it cannot be read.
inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace demobatch
