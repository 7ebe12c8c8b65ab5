// Runs a piece of a test in a child process on the headless backend with its own input script,
// since a process reads its script once. The child's words come back with its status (see
// tests/child_report.h).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/state/exit.h"
#include "platform/input.h"
#include "platform/system.h"
#include "tests/child_report.h"

namespace headless {

using childreport::ChildNote;
using childreport::ChildStatus;
using childreport::Failed;

inline std::string WriteScript(const std::string& text) {
    static int n = 0;
    const auto p = std::filesystem::temp_directory_path() /
                   ("qv_script_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    std::ofstream(p) << text;
    return p.string();
}

// The child's exit status: body's result, the status of an ExitProgram that throws, 97 for any
// other exception, 90 when the platform does not start, 99 when a signal ended the child (98 when
// there is no child).
template <class F>
ChildStatus RunInChild(const std::string& script, F body) {
    const std::string path = WriteScript(script);
    const childreport::Report report;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return {98, "no child process: fork failed\n"};
    if (pid == 0) {
        report.BeginInChild();
        setenv("QUORVANE_VIDEO", "headless", 1);
        setenv("QUORVANE_INPUT", path.c_str(), 1);
        if (!plat::Startup() || plat::MouseInit() != 0) _exit(Failed(90, "the headless platform did not start"));
        // An exception ends the child here: past body lies the parent's test, not the child's.
        try {
            _exit(body());
        } catch (const ProgramExit& e) {
            ChildNote("the program ended with status " + std::to_string(e.status));
            _exit(e.status);
        } catch (const std::exception& e) {
            _exit(Failed(97, std::string("an exception: ") + e.what()));
        } catch (...) {
            _exit(Failed(97, "an exception"));
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::filesystem::remove(path);
    return report.Finish(WIFEXITED(status) ? WEXITSTATUS(status) : 99, status);
}

// Expects body to return 0 in the child.
template <class F>
void InChild(const std::string& script, F body, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    const testing::ScopedTrace trace(file, line, "the child started here");
    EXPECT_EQ(RunInChild(script, body), 0);
}

}  // namespace headless
