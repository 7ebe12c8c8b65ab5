// The automatic saves: after every phase, at the end of every round and at the end of the game.
#pragma once

// "savgamea.dat", described by the phase just finished and the round.
void AutoSaveAfterPhase(int finished_phase);
// "savgameb.dat" at the end of the round.
void AutoSaveEndOfRound();
// Reads "savgamea.dat" back into the live state and writes it again as the end-of-game save.
void AutoSaveEndOfGame();
