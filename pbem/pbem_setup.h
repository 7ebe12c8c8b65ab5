// The play-by-email steps of the title loop: player set-up, the initial files and the first
// tokens of a new play-by-email game.
#pragma once

// The players' set-up screen; the cancel code -15 returns to the title menu.
int RunPbemPlayerSetup();
// Writes the first file of every player.
void WritePbemInitialFiles();
// Every play-by-email player's first token on its starting territory.
void PlacePbemStartTokens();
