// Save files outside the dialogs: the version gate of restores, the end-of-game save and the
// start-up pass that gives play-by-email files back the names stored in them.
#pragma once

#include <cstdint>
#include <string>

// 1 when a game file of this version may be used: at least 53, or at least 44 in a play-by-email
// game (pbem: the pbem flag of the file's options). Otherwise shows "That save game is an earlier
// format that is no longer valid. Press a key." on the screen, waits for a key and gives 0.
int CheckSaveVersion(int version, bool pbem);
// The same with the pbem flag of the live Options (callers that have just loaded the file).
int CheckSaveVersion(int version);

// Shows a notice box on the visible page and waits for a key.
void ShowNoticeAndWaitForKey(const char* text);

// The end-of-game save: "savgamea.dat" (the state of the last phase autosave) written again, whole
// and with one CRC, under "AutoSaved at End of Game". The live state is left alone, so the final
// standings show the game as it ended. When the autosave is missing or unreadable the live state
// is written instead. False when the file could not be written (the old one then stays).
bool AutoSaveEndOfGame();

// The start-up pass over the working directory: a play-by-email file that a mail program saved
// under another name gets back the name stored in it. Each rename is printed; after a failure the
// pass prints where to look and ends the program with status 0.
void RepairSaveFileNames();

// Whether a stored file name may be given to a file by the pass: four letters, four digits and
// ".1ST", ".hst" or ".pl" with one more character (case ignored).
bool IsPbemFileName(const std::string& name);
