// The global button dispatcher: every clicked button id passes through here first.
#pragma once

#include <cstdint>

#include "ui/button_codes.h"

extern int16_t PostMoveViewShown;  // 1 while the post-movement view is shown
extern int16_t ClickedAdvance;     // 0..23, the advance button last clicked

// Carries out the actions common to every screen and returns the result code for the screen.
int DispatchButton(int id);
// Installs DispatchButton as the screen layer's handler of clicked buttons.
void InstallDispatcher();

// Highlights the current nation's tokens at p (15 unmoved ones there, else 5), draws the ship
// panel for p, redraws the map window and shows the bottom panel.
void RefreshShipPanel(int p);

// The blocks released before either restart: the recorded move lists of nations 1..11 and the
// turn's scratch copies.
void ReleaseTurnBlocks();
// Frees the game's sprites, map data and turn blocks, as START NEW GAME does, and jumps back to
// the title menu.
[[noreturn]] void ReleaseGameForTitle();
