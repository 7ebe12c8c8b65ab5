// Runs a piece of a test in a child process on the headless backend with its own input script,
// since a process reads its script once.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/input.h"
#include "platform/system.h"

namespace headless {

inline std::string WriteScript(const std::string& text) {
    static int n = 0;
    const auto p = std::filesystem::temp_directory_path() /
                   ("qv_script_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    std::ofstream(p) << text;
    return p.string();
}

// The child's exit status: body's result, 90 when the platform does not start, 99 when the
// child did not exit normally.
template <class F>
int RunInChild(const std::string& script, F body) {
    const std::string path = WriteScript(script);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return 98;
    if (pid == 0) {
        setenv("QUORVANE_VIDEO", "headless", 1);
        setenv("QUORVANE_INPUT", path.c_str(), 1);
        if (!plat::Startup() || plat::MouseInit() != 0) _exit(90);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::filesystem::remove(path);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// Expects body to return 0 in the child.
template <class F>
void InChild(const std::string& script, F body) {
    EXPECT_EQ(RunInChild(script, body), 0);
}

}  // namespace headless
