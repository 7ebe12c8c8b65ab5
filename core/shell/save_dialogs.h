// The player's saves: the SAVE GAME and RESTORE GAME dialogs with their slot list and one-line
// text editor.
//
// Slots 0..11 are the files "savgame%x.dat": 0..9 the player's own saves, 10 ("savgamea.dat") the
// autosave after every phase, 11 ("savgameb.dat") the end-of-round save. Saving copies the phase
// autosave into the slot and writes the typed description over its header; restoring checks the
// file's CRC, version and contents before anything live changes.
#pragma once

#include <string>

#include "ui/buttons.h"

constexpr int kSaveSlots = 10;     // offered by the save dialog
constexpr int kRestoreSlots = 12;  // offered by the restore dialog
constexpr int kPhaseAutosaveSlot = 10;
constexpr int kDescriptionLength = 50;  // characters of a description, without the terminator

// Set once the running game has its own "savgamea.dat": by the phase autosave, by a successful
// restore (which copies the restored file there) and by the load of a game at the title menu. The
// start of a new game clears it. While it is clear, SAVE GAME has nothing to copy: the autosave
// on disk belongs to another game.
extern bool GameHasAutosave;
// The play-by-email file the title menu loaded the running game from, "" for none.
extern std::string GameLoadedFrom;
// The file holding the game as it was before the phase now running: the phase autosave once the
// game has its own, until then the file it was loaded from (the autosave when there is none).
std::string LastGoodGameFile();

// "savgame%x.dat" of a slot 0..11.
std::string SlotFileName(int slot);
// The slot's label as the dialog shows it, from the header of its file (label holds 51 bytes);
// false when the slot has no file.
bool ReadSlotLabel(int slot, char* label);

// SAVE GAME: choose one of slots 0..9, type its description, copy the phase autosave there.
void SaveGameToSlot();
// RESTORE GAME: choose one of slots 0..11 and load it. Returns the slot, or -15 when the player
// cancelled or the file was refused (the running game then stays exactly as it was). On success
// the screen shows "Restoring" with the description; the caller continues the loaded game.
int RestoreGame();

// The slot dialog: mode 1 save (slots 0..9, the label is typed afresh), 2 restore (slots 0..11,
// missing files disabled). Returns the slot with its label in description (51 bytes), or -15.
int ChooseSaveSlot(int mode, char* description);

// One line of typed text at (x, y) of width pixels and at most max_length characters into text
// (which starts empty); align 0 left, 1 right, 2 centred. Clicks on the enabled buttons of set
// go through the dispatcher; a result of -15 cancels. Returns -100 (Enter) or -15 (Esc, cancel).
int EditTextLine(int x, int y, int width, int max_length, char* text, int align, ButtonSet& set);
