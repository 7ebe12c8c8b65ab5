// The play-by-email steps of the title loop: the host's set-up of the players ("PBEM User
// Setup"), the first files and the first tokens of a new play-by-email game.
#pragma once

#include <cstdint>

#include "ui/buttons.h"

// The territories a play-by-email nation may start in.
struct PbemStartList {
    int32_t count;
    uint8_t areas[10];
};
// The lists of the set-up running, derived for its player count when it starts.
extern PbemStartList PbemStartAreas[10];
// The list of a nation in a game of player_count nations.
PbemStartList PbemStartListFor(int nation, int player_count);

// The set-up screen: -1 START, -15 CANCEL (the pbem flag then cleared and the buttons of the
// options screens that play-by-email disables enabled again).
int PbemUserSetup();
int RunPbemPlayerSetup();
// The screen's steps without the waiting: the start (every used slot emptied, the host slot 0,
// the lists derived), one click's id (-1 START, -15 CANCEL, -100 keep waiting), and whether START
// may be pressed.
void BeginPbemUserSetup();
int PbemUserSetupButton(int id);
bool PbemSetupComplete();
ButtonSet& PbemSetupButtons();
// The screen's working state as the program starts with it.
void ResetPbemSetup();

// Writes the first file of every player with the host's copies, then shows the send list.
void WritePbemInitialFiles();
// The files of WritePbemInitialFiles without the send list.
void PlacePbemInitialFiles();
// Every play-by-email player's first token on its starting territory.
void PlacePbemStartTokens();
