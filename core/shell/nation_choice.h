// The nation choice of a new game at one machine: each human player picks a nation on the board
// picture, then the computer players get theirs by fixed rules with a few random draws.
#pragma once

#include "core/state/nation.h"

extern NationSet NationChoices;

void ChooseNations();
// The choice's sets and buttons as the program starts with them.
void ResetNationChoice();
// Marks PlayerCount - humans nations as computers.
void AssignComputerNations();
// player_kind 2, the emblem and the name drawn, then a 750 ms wait.
void MarkComputerNation(int n);
