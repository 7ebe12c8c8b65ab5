// What the play-by-email players are shown and given as text: the send-to-host notice
// ("sendhost.txt"), the trading acceptance order ("random.txt") and the players of the game
// (SHOW PBEM of the system menu). Every screen lies on the message background in colour 13 and
// waits for CONTINUE.
#pragma once

#include <string>

// The notice after the turn-in, and "sendhost.txt".
void ShowSendToHostNotice();
// The acceptance order of the session (TurnOrder), and "random.txt".
void ShowTradeAcceptanceOrder();
// The system menu's list of the players; the screen and buttons under it come back afterwards.
void ShowPbemPlayers();

// The texts of the two files as they are written for the live state.
std::string SendHostText();
std::string AcceptanceOrderText();

// CONTINUE (id 42) at x 265 and the given y on Page1, shown, until it is chosen.
void ShowContinueAt(int y);
