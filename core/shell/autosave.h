// The automatic saves: after every phase, and at the end of every round.
#pragma once

// "savgamea.dat", described by the phase just finished and the round.
void AutoSaveAfterPhase(int finished_phase);
// "savgameb.dat" at the end of the round.
void AutoSaveEndOfRound();
// The end-of-game save is AutoSaveEndOfGame in core/save_files.h.

// Told the file name after every autosave written; for measurements and checks only.
extern void (*AutosaveObserver)(const char* name);
