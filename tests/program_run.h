// Runs the whole program (QuorvaneMain) in a child process on the headless backend, inside a
// working directory, with its own input script, standard input and environment. What the program
// says on standard error comes back with its status (see tests/child_report.h).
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
#include "tests/child_report.h"

namespace program {

struct Result {
    childreport::ChildStatus status;  // -1: no child; 200 + the signal that ended it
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

using childreport::ReadText;

inline Result Start(const Run& run) {
    std::filesystem::create_directories(run.work);
    const std::filesystem::path script = run.work / ".script", input = run.work / ".stdin", out = run.work / ".stdout";
    std::ofstream(script) << run.script;
    std::ofstream(input) << run.input;
    const childreport::Report report;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        report.BeginInChild();
        if (chdir(run.work.c_str()) != 0) _exit(childreport::Failed(97, "no working directory " + run.work.string()));
        setenv("QUORVANE_VIDEO", "headless", 1);
        setenv("QUORVANE_INPUT", script.c_str(), 1);
        setenv("QUORVANE_FREE_MEMORY", "8000000", 1);
        unsetenv("QUORVANE_STOP_AFTER_ROUNDS");
        for (const auto& [k, v] : run.env) setenv(k.c_str(), v.c_str(), 1);
        if (!std::freopen(input.c_str(), "rb", stdin) || !std::freopen(out.c_str(), "wb", stdout))
            _exit(childreport::Failed(96, "no standard input or output in " + run.work.string()));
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
    r.status = report.Finish(
        WIFEXITED(status) ? WEXITSTATUS(status) : 200 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0), status);
    r.out = ReadText(out);
    return r;
}

}  // namespace program
