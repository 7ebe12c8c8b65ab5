// Runs the whole program (QuorvaneMain) in a child process on the headless backend, inside a
// working directory, with its own input script, standard input and environment.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/shell/hv_qorn.h"

namespace program {

struct Result {
    int status = -1;
    std::string out;
};

struct Run {
    std::filesystem::path work;           // the working directory (made when missing)
    std::vector<std::string> args;        // without the program name
    std::map<std::string, std::string> env;
    std::string script;                   // headless input script
    std::string input;                    // standard input
    void (*before)() = nullptr;           // runs in the child before the program starts
};

inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline Result Start(const Run& run) {
    std::filesystem::create_directories(run.work);
    const std::filesystem::path script = run.work / ".script", input = run.work / ".stdin", out = run.work / ".stdout";
    std::ofstream(script) << run.script;
    std::ofstream(input) << run.input;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        if (chdir(run.work.c_str()) != 0) _exit(97);
        setenv("QUORVANE_VIDEO", "headless", 1);
        setenv("QUORVANE_INPUT", script.c_str(), 1);
        setenv("QUORVANE_FREE_MEMORY", "8000000", 1);
        unsetenv("QUORVANE_STOP_AFTER_ROUNDS");
        for (const auto& [k, v] : run.env) setenv(k.c_str(), v.c_str(), 1);
        if (!std::freopen(input.c_str(), "rb", stdin) || !std::freopen(out.c_str(), "wb", stdout)) _exit(96);
        std::vector<std::string> args = run.args;
        args.insert(args.begin(), "quorvane");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (run.before) run.before();
        const int status = QuorvaneMain(static_cast<int>(args.size()), argv.data());
        std::fflush(stdout);
        _exit(status);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Result r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 200 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    r.out = ReadText(out);
    return r;
}

}  // namespace program
