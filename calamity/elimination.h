// Elimination: a nation with no token on the map and no city leaves the game; the game ends when
// the last human at one machine goes, when one nation is left, or at any elimination in a
// play-by-email game.
#pragma once

#include <string>
#include <vector>

// Takes nation n out of play: its cards back to the stacks, the cards it gave counted as drawn.
void RemoveNationFromPlay(int n);

[[noreturn]] void ShowLastHumanEliminated(int n);
[[noreturn]] void ShowWorldConquered();
[[noreturn]] void EndPbemGameOnElimination(int n);
// What EndPbemGameOnElimination shows for nation n at this site (the host's file says more).
std::string PbemEliminationText(int n);
