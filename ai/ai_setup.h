// The computer players' steps at the start of a game and of every state of a round.
#pragma once

#include "ai/score_gap.h"  // BuildScoreDifferences, rebuilt before every state

// The trading traits of the computer nations of a new game.
void AssignTradeTraits();
// Before every state: the score differences and every nation's priority values for the live board.
void PrepareComputerState();

// The computer players' working state as the program starts with it: the planner's switches and
// marks, the planned moves and both stacks empty, the advance weights and the trading memory.
void ResetComputerPlayers();
