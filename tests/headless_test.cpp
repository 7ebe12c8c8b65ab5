/*
 * Exercises the platform layer on its headless backend: scripted mouse and keys, a clock that
 * moves without real waiting, the watchdog, and values forced through the environment. The input
 * and clock cases give a script and a body to InChild, which runs the body in a forked process and
 * expects 0; other results tell which step failed. The watchdog case forks for itself because it
 * expects a status other than 0. The last two run in the test process and so unset their
 * variables.
 */
#include <gtest/gtest.h>

#include "tests/headless_child.h"
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/system.h"

namespace {

namespace fs = std::filesystem;

using headless::InChild;
using headless::WriteScript;

TEST(HeadlessInput, ClickIsGatedUpDownUp) {
    InChild("click 100 200\nclick 5 6\n", [] {
        int seq[6], x, y;
        // The first click takes five polls, so the sixth already belongs to the second click and
        // leaves its place, 5 and 6, in x and y.
        for (int& b : seq) plat::MouseState(&x, &y, &b);
        // up, down, down, down, up: then the next click becomes current
        if (seq[0] != 0 || seq[1] != 1 || seq[2] != 1 || seq[3] != 1 || seq[4] != 0) return 1;
        if (x != 5 || y != 6 || seq[5] != 0) return 2;  // first poll of the second click: up at its place
        int b;
        plat::MouseState(&x, &y, &b);
        return b == 1 ? 0 : 3;
    });
}

TEST(HeadlessInput, PressAndReleaseWaitSeesOneClick) {
    InChild("click 10 20\nrclick 30 40\n", [] {
        int x, y, b;
        int clicks = 0, right = 0;
        // Idle polls count in i too, so the wait for a press gives up at 40 once the script has
        // run out; b is then still 0 and the loop ends.
        for (int i = 0; i < 40; ++i) {
            do plat::MouseState(&x, &y, &b);
            while (b == 0 && i < 40 && ++i);
            if (b == 0) break;
            const int which = b;
            do plat::MouseState(&x, &y, &b);
            while (b != 0);
            ++clicks;
            right += which == 2;
        }
        return clicks == 2 && right == 1 ? 0 : 1;
    });
}

TEST(HeadlessInput, KeysAndTextInOrder) {
    InChild("key 27\ntext ab c\nkey 'x'\n", [] {
        const int expect[] = {27, 'a', 'b', ' ', 'c', 'x', 0};
        for (int e : expect)
            if (plat::KeyRead() != e) return 1;
        return 0;
    });
}

TEST(HeadlessInput, WaitHoldsLaterLinesUntilVirtualTimePasses) {
    InChild("wait 1000\nkey 13\n", [] {
        if (plat::KeyRead() != 0) return 1;
        const uint32_t t0 = plat::Millis();
        plat::Delay(990);
        if (plat::KeyRead() != 0) return 2;
        // 990 + 50 = 1040 ms passes the 1000 that the script waits for; 990 alone did not.
        plat::Delay(50);
        if (plat::KeyRead() != 13) return 3;
        return plat::Millis() - t0 >= 1000 ? 0 : 4;
    });
}

TEST(HeadlessClock, DelayIsVirtualAndTicksInHundredths) {
    InChild("", [] {
        const uint32_t h0 = plat::Hundredths();
        plat::Delay(5);  // below one tick: no wait
        if (plat::Hundredths() != h0) return 1;
        plat::Delay(1000);
        if (plat::Hundredths() - h0 != 100) return 2;
        plat::Delay(3600 * 1000);  // an hour costs nothing real
        return plat::Hundredths() - h0 == 100 + 360000 ? 0 : 3;
    });
}

TEST(HeadlessWatchdog, EndsAProgramThatWaitsForever) {
    // Output still buffered here would be copied into the child by fork and could be printed
    // twice.
    fflush(nullptr);
    const fs::path dir = fs::temp_directory_path() / ("qv_wd_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("QUORVANE_INPUT", WriteScript("click 1 1\n").c_str(), 1);
        setenv("QUORVANE_WATCHDOG_MS", "5000", 1);
        setenv("QUORVANE_SHOT_DIR", dir.c_str(), 1);
        freopen("/dev/null", "w", stderr);
        plat::Startup();
        int x, y, b;
        // Nothing in the loop ends it, so the child has to be stopped by the watchdog; until then
        // the parent blocks in waitpid.
        for (;;) plat::MouseState(&x, &y, &b);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_TRUE(fs::exists(dir / "watchdog.png"));
    fs::remove_all(dir);
}

TEST(Platform, FreeMemoryCanBeForced) {
    setenv("QUORVANE_FREE_MEMORY", "3499999", 1);
    EXPECT_EQ(plat::FreeMemoryBytes(), 3499999);
    unsetenv("QUORVANE_FREE_MEMORY");
    EXPECT_GT(plat::FreeMemoryBytes(), 0);
}

TEST(Platform, PinnedTimeOfDay) {
    setenv("QUORVANE_SEED", "13:45:07:42", 1);
    const plat::TimeOfDay t = plat::Now();
    EXPECT_EQ(t.hour, 13);
    EXPECT_EQ(t.minute, 45);
    EXPECT_EQ(t.second, 7);
    EXPECT_EQ(t.hundredth, 42);
    unsetenv("QUORVANE_SEED");
}

}  // namespace
