// This layer's state as the program starts with it: the game state (ResetGameState) and what no
// game file holds: the board taken before a movement, the nation that moves, the configuration,
// the start-up switches, the exit message and hooks, the data paths and catalogues, the board
// files read, the calamity being resolved and the trace sink.
#pragma once

// All of it as the program starts with it; the catalogues are closed and the board files freed.
void ResetProgramState();
