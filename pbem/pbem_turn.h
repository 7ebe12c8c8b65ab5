// The files a player's program writes: the first files of a new game (at the host), the turn-in
// at a stop point, and the stop of a file that sits out a trading session.
#pragma once

#include <cstdint>
#include <string>

// Set while the host plays the stretch of a missing nation: its turn-in stays in the working
// directory. Not saved.
extern int32_t HostPlaysMissing;

// The directory of this file's turn-in: the working directory ("") for the host's own nation
// and a missing nation played by the host, else "PBEM_OUT".
std::string TurnInDirectory();

// The stop point: writes the turn-in, deletes the loaded file and the autosaves, shows what to
// send and ends the program. A turn-in that cannot be written ends the program with its name and
// deletes nothing.
[[noreturn]] void EndPbemTurn();
// The file sits out the trading session: the notice, the loaded file deleted, no turn-in.
[[noreturn]] void SitOutTradeSession();
// The notice of SitOutTradeSession as composed for the live state.
std::string SitOutNotice();
