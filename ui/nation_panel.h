// The nation panel of the game screen: a nation's stock, units on the map and treasury.
#pragma once

// Redraws the panel for nation n (only the background for a nation outside 1..9) and shows it.
void DrawNationPanel(int n);
