// The title loop: the title menu, the set-up of a new or restored game, the board set-up and
// the entry into the round driver. The two restart points are caught here.
#pragma once

#include <cstdint>

extern int16_t PendingTitleChoice;  // a title-menu result taken without asking; 0 none

// Never returns; the game ends through ExitProgram.
[[noreturn]] void RunTitleLoop();

// The steps of a new game between the options and the first round, as parts the tests drive.
// The defaults before the options screen (demo or not).
void SetNewGameDefaults();
// RandomSeed from the time of day.
void SeedFromClock();
// Reads the board files, sets up the map for PlayerCount and applies the nation variant.
// jumped: entered from the game restart point (the flag file is read again).
void SetUpBoard(bool jumped);
// The new game itself: seed, round 1, deck, records, nation choice and starting territories.
void StartNewGame();

// Background 8 with a line of text centred at y 230 in the large font.
void ShowLoadingScreen(const char* text);
