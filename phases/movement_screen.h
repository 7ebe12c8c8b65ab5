// The movement screen's buttons on the game screen: the movement buttons and the ship panel's.
#pragma once

#include "ui/buttons.h"

const ButtonSet& MovementButtons();
const ButtonSet& ShipPanelButtons();

// Background and phase name, both button sets appended, the empty ship panel, token mode with
// one token per click.
void ShowMovementScreen();
// The movement and ship-panel buttons as at the start of the phase, after a computer nation.
void RestoreMovementButtons();
// Both button sets taken off the game screen.
void RemoveMovementScreen();
