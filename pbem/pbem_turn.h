// The stop points of a play-by-email file; unused at one machine.
#pragma once

// Writes the player's file and ends the program.
[[noreturn]] void EndPbemTurn();
// The file sits out the trade session: writes the file and ends the program.
[[noreturn]] void SitOutTradeSession();
