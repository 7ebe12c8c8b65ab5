#include "core/save_dialogs.h"

#include "core/button_codes.h"

// Stand-ins until the save dialogs land (their module replaces this file): saving does nothing
// and restoring always cancels.
void SaveGameToSlot() {}
int RestoreGame() { return ChoiceCancel; }
