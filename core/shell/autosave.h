// The automatic saves: after every phase, and at the end of every round.
#pragma once

#include "platform/files.h"

// "savgamea.dat", described by the phase just finished and the round.
void AutoSaveAfterPhase(int finished_phase);
// "savgameb.dat" at the end of the round.
void AutoSaveEndOfRound();
// How the autosaves and their copies reach the disk: a self-running demo has no player (every
// nation is the computer's and it never restores a game), so its files of a game nobody plays
// need not wait for the disk; every other game's do.
plat::WriteSync AutosaveSync();
// The end-of-game save is AutoSaveEndOfGame in core/save_files.h.

// Told the file name after every autosave written; for measurements and checks only.
extern void (*AutosaveObserver)(const char* name);
