// The start-up switches, the memory test and the command line.
#pragma once

#include <cstdint>

extern uint8_t SoundEnabled;   // cleared by NS
extern int16_t SkipTitles;     // set by NT
extern int16_t DemoPlayers;    // self-running demo: its number of computer nations, 0 off
extern int16_t ShipsEnabled;   // cleared by S-
extern int16_t ShowChipset;    // set by VT
extern int16_t LowMemory;      // free memory below the full-feature figure
extern int16_t TitlesAborted;  // Esc cut the opening titles short

constexpr int64_t kMinimumFreeMemory = 3500000;
constexpr int64_t kFullFeatureMemory = 4300000;

enum class StartupVerdict { Continue, ExitOk, ExitError };

// Tests free memory: prints the refusal or the low-memory warning (then waits for a key on the
// console) and sets LowMemory. ExitError when the program cannot start.
StartupVerdict RunMemoryTest(int64_t free_bytes);

// Both passes over the arguments: prints the messages, sets the switches. pause_ms gets the
// pause before the screen is set (after NT it is always 1,000 ms), chipset_method the V value.
StartupVerdict ParseCommandLine(int argc, char** argv, uint32_t* pause_ms, int32_t* chipset_method);

// The switches as they are before the command line is read.
void ResetStartupSwitches();
