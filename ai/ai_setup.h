// The computer players' steps at the start of a game and of every state of a round.
#pragma once

// The score differences between the nations, rebuilt before every state.
void BuildScoreDifferences();
// The trading traits of the computer nations of a new game.
void AssignTradeTraits();
