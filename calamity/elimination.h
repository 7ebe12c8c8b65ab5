// Elimination: a nation with no token on the map and no city leaves the game; the game ends when
// the last human at one machine goes, when one nation is left, or at any elimination in a
// play-by-email game.
#pragma once

#include <string>
#include <vector>

// Takes nation n out of play: its cards back to the stacks, the cards it gave counted as drawn.
void RemoveNationFromPlay(int n);
// The exchange files of this game's directory that match pattern ("*.pl?", "*.hst"), deleted.
int DeleteExchangeFiles(const char* pattern);

[[noreturn]] void ShowLastHumanEliminated(int n);
[[noreturn]] void ShowWorldConquered();
[[noreturn]] void EndPbemGameOnElimination(int n);
