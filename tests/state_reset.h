// The game state as the program starts with it, for the start of every in-process test.
#pragma once

// Every global a game file holds, and the counters of the running game, back to their values at
// program start (zero where their definitions give no other value).
void ResetGameStateForTest();
