// The system menu of the SYSTEM button.
#pragma once

#include "ui/buttons.h"

// SAVE GAME, RESTORE GAME, START NEW GAME, SCORING, AUDIO/VISUALS, TOGGLES, HELP, QUIT TO DOS,
// CANCEL and SHOW PBEM. The board set-up enables SAVE GAME at every game start; a screen may
// disable it while saving would be wrong.
extern ButtonSet SystemMenuButtons;
// The menu as the program starts with it (SAVE GAME enabled).
void ResetSystemMenu();

// Enables or disables SAVE GAME (and with it RESTORE GAME).
void SetSavingAllowed(bool allowed);

// Shows the menu over the current screen; returns when it is closed.
void ShowSystemMenu();
