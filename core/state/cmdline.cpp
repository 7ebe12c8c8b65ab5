/*
 * Holds the start-up switches and sets them from the memory test and the command line. The
 * switches are globals that start with their defaults, and ResetStartupSwitches puts those back.
 * The test and the parser both print to the console and return a verdict, which tells the caller
 * whether to go on or end with success or an error.
 */
#include "core/state/cmdline.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

uint8_t SoundEnabled = 1;
int16_t SkipTitles = 0;
int16_t DemoPlayers = 0;
int16_t ShipsEnabled = 1;
int16_t ShowChipset = 0;
int16_t LowMemory = 0;
int16_t TitlesAborted = 0;

namespace {

constexpr const char* kUsage =
    "Usage: quorvane  [/?] [/NS] [/NT] [/SRD[x]] [/VT] [/Vx]\n\n"
    "                 /?   - This display\n"
    "                 /NS  - Disables the sound drivers\n"
    "                 /NT  - Disables showing of opening titles\n"
    "                 /SRD - Enables the self running demo\n"
    "                        [x] - number of players 3 to 8 (default 8)\n"
    "                 /VT  - Prints video chipset found by auto-detect code\n"
    "                 /Vx  - Force game to use a specific video chipset,\n"
    "                        (Do not use any number for x other than 1 without\n"
    "                        specific directions from Halvarn Tech Support)\n";

// An empty argument has only its terminating zero here, so it fails the test and is reported as
// unknown.
bool HasPrefix(const char* arg) { return arg[0] == '-' || arg[0] == '/'; }

// Makes the switches independent of case: /nt and -NT are the same.
std::string Upper(const char* s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

void ResetStartupSwitches() {
    SoundEnabled = 1;
    SkipTitles = 0;
    DemoPlayers = 0;
    ShipsEnabled = 1;
    ShowChipset = 0;
    LowMemory = 0;
    TitlesAborted = 0;
}

StartupVerdict RunMemoryTest(int64_t free_bytes) {
    // With 3,400,000 bytes free the message asks for 100,000 to run and 900,000 for all features.
    // Exactly 3,500,000 passes here but still gets the warning below.
    if (free_bytes < kMinimumFreeMemory) {
        std::printf(
            "Quorvane requires %d additional bytes of free XMS memory,\n but to enable the animations and sound "
            "effects you need at least\n %d additional bytes of free memory.\n",
            static_cast<int>(kMinimumFreeMemory - free_bytes), static_cast<int>(kFullFeatureMemory - free_bytes));
        return StartupVerdict::ExitError;
    }
    // With 4,000,000 free the start goes on after a key, 300,000 short of full features. From
    // 4,300,000 up nothing is printed and LowMemory keeps its value.
    if (free_bytes < kFullFeatureMemory) {
        std::printf(
            "With only %d bytes of free XMS memory, we will have to disable the \nanimations and sound effects,  you "
            "need to free up and additional\n%d bytes of XMS memory to enable all features.\n\nPress ENTER to "
            "continue.\n",
            static_cast<int>(free_bytes), static_cast<int>(kFullFeatureMemory - free_bytes));
        // Pushes the prompt out before the program blocks waiting for the key.
        std::fflush(stdout);
        LowMemory = 1;
        std::getchar();  // any key; end of input counts as one
    }
    return StartupVerdict::Continue;
}

StartupVerdict ParseCommandLine(int argc, char** argv, uint32_t* pause_ms, int32_t* chipset_method) {
    *pause_ms = 1000;
    *chipset_method = 0;
    bool error = false;
    // The first pass looks only at the prefixes. It lists all arguments without one and stops
    // before any switch has changed.
    for (int i = 1; i < argc; ++i) {
        if (!HasPrefix(argv[i])) {
            std::printf("Unknown argument  %s\n", argv[i]);
            error = true;
        }
    }
    if (error) return StartupVerdict::ExitError;

    if (argc > 1) std::printf("\n");
    for (int i = 1; i < argc; ++i) {
        // The first pass has made sure of a prefix character to skip. A lone slash leaves an empty
        // string, which falls to the default case as unknown.
        const std::string arg = Upper(argv[i] + 1);
        bool recognised = true;
        switch (arg.empty() ? '\0' : arg[0]) {
            case 'N':
                if (arg == "NS") {
                    SoundEnabled = 0;
                    std::printf("Sound System has been disabled.\n");
                    *pause_ms = 2500;
                } else if (arg == "NT") {
                    SkipTitles = 1;
                    std::printf("Titles will be skipped.\n");
                    *pause_ms = 1000;
                } else {
                    recognised = false;
                }
                break;
            case 'S':
                if (arg.compare(0, 3, "SRD") == 0) {
                    // SRD5 gives 5 players. SRD alone reads as 0 and SRD9 is out of range, so both
                    // give 8.
                    int n = std::atoi(arg.c_str() + 3);
                    if (n < 3 || n > 8) n = 8;
                    std::printf("%d player Self Running Demo in effect.\n", n);
                    DemoPlayers = static_cast<int16_t>(n);
                    *pause_ms = 2500;
                } else if (arg == "S-") {
                    ShipsEnabled = 0;
                    std::printf("Use of ships has been disabled.\n");
                } else {
                    recognised = false;
                }
                break;
            case 'V':
                // Anything else that begins with V is taken as a method: V1 gives 1, a bare V
                // gives -1, and V with other letters gives 0, the same as no switch.
                if (arg == "VT")
                    ShowChipset = 1;
                else
                    *chipset_method = arg.size() == 1 ? -1 : std::atoi(arg.c_str() + 1);
                break;
            case '?':
                std::printf("%s", kUsage);
                // Returns at once: later arguments are not read, and an unknown one before it no
                // longer makes the result an error.
                return StartupVerdict::ExitOk;
            default:
                recognised = false;
                break;
        }
        if (!recognised) {
            std::printf("Unknown argument %s\n", arg.c_str());
            // Only noted, so that the remaining arguments are still read and every unknown one is
            // listed.
            error = true;
        }
    }
    if (error) return StartupVerdict::ExitError;
    // With /NT /SRD4 the demo sets 2,500 after NT has set 1,000; this makes NT win in either
    // order.
    if (SkipTitles) *pause_ms = 1000;
    return StartupVerdict::Continue;
}
