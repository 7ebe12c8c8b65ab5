// The part of this layer's state that no game file holds: the configuration, the start-up
// switches, the exit message and hooks, the data paths and catalogues, the board files read, the
// calamity being resolved and the trace sink.
#pragma once

// All of it as the program starts with it; the catalogues are closed and the board files freed.
void ResetProgramState();
