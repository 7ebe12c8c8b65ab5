// Puts the shell back as the program starts with it: the statics of the dispatcher, the round
// driver, the title menu, the save dialogs, the set-up screens and the checks, and those of the
// phases, the calamities and the computer players that no game file holds.
#pragma once

// Also ends what the start-up began (fonts, mouse, sound, video mode). The dispatcher is left
// uninstalled.
void ResetShellState();
