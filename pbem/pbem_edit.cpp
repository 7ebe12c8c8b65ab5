#include "pbem/pbem_edit.h"

int32_t PlayerInfoEdited = 0;

// Stand-in for the edit screen of the player set-up: accepts no change.
void EditPbemUserInfo() {}
