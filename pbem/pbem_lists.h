// The lists of the play-by-email players.
#pragma once

// The SHOW PBEM entry of the system menu.
void ShowPbemPlayers();
