#include "pbem/pbem_lists.h"

// Filled in with the play-by-email set-up; until then SHOW PBEM shows nothing.
void ShowPbemPlayers() {}
