// The SAVE GAME and RESTORE GAME dialogs of the system menu.
#pragma once

// Lets the player save into a slot with a description.
void SaveGameToSlot();
// Lets the player restore a game; -15 when cancelled or refused, else 0 with the game live.
int RestoreGame();
