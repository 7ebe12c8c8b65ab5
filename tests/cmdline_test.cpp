/*
 * Drives the command-line parser and the start-up memory test, and checks the verdict, the exact
 * printed text and the global switches they set. Parse resets those globals before each run, so a
 * check on a global speaks of the latest Parse call and has to stand before the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state/cmdline.h"

namespace {

struct ParseRun {
    StartupVerdict verdict;
    std::string out;
    uint32_t pause;
    int32_t chipset;
};

// The list is taken by value because the parser gets writable char pointers into these strings.
// The program name goes in before the pointers are gathered, since a later insert could move the
// strings. The flush pushes buffered text into the capture before it is read.
ParseRun Parse(std::vector<std::string> args) {
    ResetStartupSwitches();
    args.insert(args.begin(), "quorvane");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    ParseRun r{};
    testing::internal::CaptureStdout();
    r.verdict = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &r.pause, &r.chipset);
    std::fflush(stdout);
    r.out = testing::internal::GetCapturedStdout();
    return r;
}

TEST(CommandLine, DemoCountsAndPauses) {
    struct Case {
        std::vector<std::string> args;
        int demo;
        uint32_t pause;
    } cases[] = {
        {{"/srd"}, 8, 2500}, {{"-SRD5"}, 5, 2500}, {{"/SRD9"}, 8, 2500}, {{"/SRD2"}, 8, 2500},
        {{"/SRD3"}, 3, 2500}, {{"/NS"}, 0, 2500},  {{"/NS", "/NT"}, 0, 1000}, {{"/NT", "/NS"}, 0, 1000},
        {{"/NT", "/SRD"}, 8, 1000}, {{}, 0, 1000},
    };
    // A demo count of 3 or 5 is kept, while 2, 9 or no digit gives 8. The pause is 2500 after a
    // switch, but 1000 with /NT in either order or with no arguments.
    for (const Case& c : cases) {
        const ParseRun r = Parse(c.args);
        EXPECT_EQ(r.verdict, StartupVerdict::Continue) << c.args.size();
        EXPECT_EQ(DemoPlayers, c.demo) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(r.pause, c.pause) << (c.args.empty() ? "" : c.args[0]);
    }
    EXPECT_EQ(Parse({"/srd5"}).out, "\n5 player Self Running Demo in effect.\n");
}

TEST(CommandLine, SwitchesAndTheirMessages) {
    ParseRun r = Parse({"/ns", "-s-", "/nt"});
    EXPECT_EQ(r.out, "\nSound System has been disabled.\nUse of ships has been disabled.\nTitles will be skipped.\n");
    EXPECT_EQ(SoundEnabled, 0);
    EXPECT_EQ(ShipsEnabled, 0);
    EXPECT_EQ(SkipTitles, 1);

    EXPECT_EQ(Parse({"/V"}).chipset, -1);
    EXPECT_EQ(Parse({"/V1"}).chipset, 1);
    EXPECT_EQ(Parse({}).chipset, 0);
    r = Parse({"/vt"});
    EXPECT_EQ(ShowChipset, 1);
    EXPECT_EQ(r.chipset, 0);
}

TEST(CommandLine, ErrorsAndUsage) {
    ParseRun r = Parse({"NS", "/NT"});
    EXPECT_EQ(r.verdict, StartupVerdict::ExitError);
    EXPECT_EQ(r.out, "Unknown argument  NS\n");  // first pass: nothing takes effect
    EXPECT_EQ(SkipTitles, 0);

    // Unlike an argument without a switch mark, an unknown switch does not stop the parse: /NS
    // between two bad ones still takes effect, and the verdict is an error all the same.
    r = Parse({"/nx", "/NS", "/Sx"});
    EXPECT_EQ(r.verdict, StartupVerdict::ExitError);
    EXPECT_EQ(r.out, "\nUnknown argument NX\nSound System has been disabled.\nUnknown argument SX\n");

    // The help switch ends the parse, so /NT before it has been applied and /bogus after it is not
    // reported. Searching backwards from position 0 tests that the output starts with this text.
    r = Parse({"/NT", "/?", "/bogus"});
    EXPECT_EQ(r.verdict, StartupVerdict::ExitOk);
    EXPECT_EQ(r.out.rfind("\nTitles will be skipped.\nUsage: quorvane  [/?] [/NS] [/NT] [/SRD[x]] [/VT] [/Vx]\n\n", 0), 0u);
    EXPECT_EQ(r.out.find("S-"), std::string::npos);
    EXPECT_EQ(r.out.find("bogus"), std::string::npos);
    EXPECT_NE(r.out.find("specific directions from Halvarn Tech Support)\n"), std::string::npos);
}

TEST(MemoryTest, ThresholdsAtTheirExactValues) {
    ResetStartupSwitches();
    testing::internal::CaptureStdout();
    // One byte short of 3500000 is refused; 3499999 + 800001 gives 4300000, the amount the second
    // run passes silently.
    EXPECT_EQ(RunMemoryTest(3499999), StartupVerdict::ExitError);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Quorvane requires 1 additional bytes of free XMS memory,\n but to enable the animations and sound "
              "effects you need at least\n 800001 additional bytes of free memory.\n");
    EXPECT_EQ(LowMemory, 0);

    testing::internal::CaptureStdout();
    EXPECT_EQ(RunMemoryTest(4300000), StartupVerdict::Continue);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(LowMemory, 0);
}

}  // namespace
