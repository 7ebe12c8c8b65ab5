// The start-up as the program runs it: the command line and memory messages with their exit
// statuses, the catalogue failures, and the configuration file as it is loaded.
#include <gtest/gtest.h>

#include <string>

#include "platform/catalog_write.h"
#include "program_run.h"
#include "scratch_dir.h"

namespace {

// Each test starts the program as a process of its own and compares the exit status and the output
// collected from it. The data directory begins without catalogues, so a start that gets past its
// arguments and the memory check ends with a catalogue failure, and that message shows how far it
// came. Runs within one test share the scratch tree, which lets the catalogue test move the
// failure on by adding files between runs.
class Startup : public ScratchDirTest {
protected:
    program::Result Run(std::vector<std::string> args, std::map<std::string, std::string> env = {},
                        std::string input = "") {
        program::Run r;
        r.work = root_ / "work";
        r.args = std::move(args);
        r.env = std::move(env);
        r.input = std::move(input);
        return program::Start(r);
    }
};

TEST_F(Startup, CommandLineMessagesAndStatuses) {
    program::Result r = Run({"/?"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "\nUsage: quorvane  [/?] [/NS] [/NT] [/SRD[x]] [/VT] [/Vx]\n\n"
              "                 /?   - This display\n"
              "                 /NS  - Disables the sound drivers\n"
              "                 /NT  - Disables showing of opening titles\n"
              "                 /SRD - Enables the self running demo\n"
              "                        [x] - number of players 3 to 8 (default 8)\n"
              "                 /VT  - Prints video chipset found by auto-detect code\n"
              "                 /Vx  - Force game to use a specific video chipset,\n"
              "                        (Do not use any number for x other than 1 without\n"
              "                        specific directions from Halvarn Tech Support)\n");

    // Without its slash the word is rejected as it was typed, and the message has no leading
    // newline.
    r = Run({"NS"});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "Unknown argument  NS\n");

    // With a slash the name is reported in capitals without the slash, after a leading newline, so
    // the two rejections differ in more than the name.
    r = Run({"/nx"});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "\nUnknown argument NX\n");
}

// Only a digit from 3 to 8 sets the count. With no digit, or with 9 or 2, the demo falls back to 8
// players, and the lower-case switch counts the same as the upper-case one.
TEST_F(Startup, DemoCountsReachTheCatalogueStep) {
    // Without a data set the start-up goes as far as the first catalogue.
    const struct {
        const char* arg;
        const char* line;
    } cases[] = {{"/srd", "8 player"}, {"/SRD5", "5 player"}, {"/SRD9", "8 player"}, {"/SRD2", "8 player"}};
    for (const auto& c : cases) {
        const program::Result r = Run({"/NT", c.arg});
        EXPECT_NE(r.status, 0) << c.arg;
        EXPECT_EQ(r.out, std::string("\nTitles will be skipped.\n") + c.line +
                             " Self Running Demo in effect.\nCan't open catalog file- qvrn.ct1\n\n")
            << c.arg;
    }
}

TEST_F(Startup, MemoryThresholds) {
    // One byte under the minimum of 3500000 ends the start. The second figure is the distance to
    // full features: 4300000 - 3499999 = 800001.
    program::Result r = Run({}, {{"QUORVANE_FREE_MEMORY", "3499999"}});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out,
              "Quorvane requires 1 additional bytes of free XMS memory,\n but to enable the animations and sound "
              "effects you need at least\n 800001 additional bytes of free memory.\n");

    // Exactly the minimum is enough to go on, but only after ENTER, so the run is given a newline
    // as input.
    r = Run({}, {{"QUORVANE_FREE_MEMORY", "3500000"}}, "\n");
    // rfind with position 0 can match only at the start of the text, so this checks the prefix and
    // leaves what follows to the next check.
    EXPECT_EQ(r.out.rfind("With only 3500000 bytes of free XMS memory, we will have to disable the \nanimations and "
                          "sound effects,  you need to free up and additional\n800000 bytes of XMS memory to enable "
                          "all features.\n\nPress ENTER to continue.\n",
                          0),
              0u);
    EXPECT_NE(r.out.find("Can't open catalog file- qvrn.ct1"), std::string::npos);

    // From 4300000 on there is no memory message at all, so the whole output is the catalogue
    // failure.
    r = Run({}, {{"QUORVANE_FREE_MEMORY", "4300000"}});
    EXPECT_EQ(r.out, "Can't open catalog file- qvrn.ct1\n\n");
}

TEST_F(Startup, EachMissingCatalogueIsNamed) {
    const std::filesystem::path data = root_ / "no_data";
    const char* names[] = {"qvrn.ct1", "qvrn.ct2", "qvrn.ct3", "anims/qvrn.ct4", "qvrn.ct5"};
    // Without the animation catalogue in ANIMS it is looked for on the media root.
    const char* reported[] = {"qvrn.ct1", "qvrn.ct2", "qvrn.ct3", "D:\\qvrn.ct4", "qvrn.ct5"};
    std::filesystem::create_directories(data / "anims");
    // Pass i runs with the first i catalogues in place, so the failure must name entry i. This
    // also fixes the order in which they are opened.
    for (int i = 0; i < 5; ++i) {
        const program::Result r = Run({});
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(r.out, std::string("Can't open catalog file- ") + reported[i] + "\n\n") << i;
        // An empty catalogue opens: write this one and go on to the next.
        std::vector<uint8_t> image;
        plat::BuildCatalog({}, image);
        std::ofstream(data / names[i], std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                                 static_cast<std::streamsize>(image.size()));
    }
}

}  // namespace
