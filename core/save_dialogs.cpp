#include "core/save_dialogs.h"

#include "core/button_codes.h"

// The dialogs come with the save slots; until then saving does nothing and restoring cancels.
void SaveGameToSlot() {}
int RestoreGame() { return ChoiceCancel; }
