// A child's words reach the parent with its status: its notes, its failed assertions, its
// standard error, how it ended; the program runs bring the program's standard error along.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

#include "core/state/exit.h"
#include "tests/headless_child.h"
#include "tests/program_run.h"

namespace {

using headless::ChildStatus;

// The child's standard output, where gtest reports the failures it sees, away from the log.
void QuietGtest() { std::freopen("/dev/null", "w", stdout); }

TEST(ChildReport, TheChildsWordsComeBackWithItsStatus) {
    // Each body runs in a child of its own, so closing standard output or dying there leaves the
    // later cases untouched. An empty said asks for no words at all.
    const struct Case {
        const char* what;
        std::function<int()> body;
        int status;
        const char* said;  // a piece of what the parent shows
    } cases[] = {
        {"a note", [] { return headless::Failed(12, "the twelfth check failed"); }, 12, "the twelfth check failed"},
        {"a failed assertion",
         [] {
             // Has to come before the failing EXPECT_EQ, because gtest prints a failure on
             // standard output as it happens. The note for the parent goes to a file and is not
             // affected.
             QuietGtest();
             EXPECT_EQ(2 + 2, 5) << "four is not five";
             return testing::Test::HasFailure() ? 1 : 0;
         },
         1, "four is not five"},
        {"standard error",
         [] {
             std::fprintf(stderr, "(a line the test child writes on standard error)\n");
             return 7;
         },
         7, "on standard error:\n(a line the test child writes on standard error)"},
        {"the program's end",
         [] {
             SetExitThrows(true);
             ExitProgramWithStatus(4);
             return 0;
         },
         4, "the program ended with status 4"},
        {"an exception",
         []() -> int { throw std::runtime_error("no board"); },
         97, "an exception: no board"},
        {"a signal",
         [] {
             // SIGKILL cannot be caught, so the child writes nothing about its end; Finish builds
             // these words from the wait status.
             std::raise(SIGKILL);
             return 0;
         },
         99, "ended by signal 9"},
        {"nothing to say", [] { return 0; }, 0, ""},
    };
    for (const Case& c : cases) {
        const ChildStatus s = headless::RunInChild("", c.body);
        EXPECT_EQ(s.status, c.status) << c.what;
        EXPECT_NE(s.said.find(c.said), std::string::npos) << c.what << ": " << s.said;
        // find("") succeeds at position 0 in any string, so the check above proves nothing for the
        // silent case; this one compares exactly.
        if (c.said[0] == '\0') {
            EXPECT_EQ(s.said, "") << c.what;
        }
        const std::string shown = testing::PrintToString(s);
        // rfind with position 0 matches only at the start: status 12 must print as "12, the child
        // said:" and then the note.
        EXPECT_EQ(shown.rfind(std::to_string(c.status), 0), 0u) << c.what << ": " << shown;
        EXPECT_NE(shown.find(c.said), std::string::npos) << c.what << ": " << shown;
    }
}

TEST(ChildReport, StatusesCompareAsNumbers) {
    const ChildStatus s{3, "words"};
    EXPECT_TRUE(s == 3);
    // The friend operator== takes the status on the left. This order and the != below rest on the
    // conversion to int or, from C++20 on, on the rewritten operator.
    EXPECT_TRUE(3 == s);
    EXPECT_TRUE(s != 0);
    const int n = s;
    EXPECT_EQ(n, 3);
}

TEST(ChildReport, AProgramRunBringsItsStandardErrorAlong) {
    program::Run run;
    // The process id keeps test processes running at the same time out of each other's directory.
    run.work = std::filesystem::temp_directory_path() / ("qv_child_report_" + std::to_string(getpid()));
    run.before = [] { std::fprintf(stderr, "(a line the test writes before the program starts)\n"); };
    run.args = {"/?"};
    const program::Result r = program::Start(run);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.status.said.find("(a line the test writes before the program starts)"), std::string::npos) << r.status.said;
    // Reached even when a check above fails, since EXPECT macros do not leave the test.
    std::filesystem::remove_all(run.work);
}

}  // namespace
