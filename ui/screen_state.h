// Puts the screen layer back: between screens for the restart points, or wholly as the program
// starts.
#pragma once

// The state between screens, for the restart points: a jump abandons whatever box or screen was
// open.
void ResetScreenLayerState();

// The whole layer as the program starts with it: the pages, fonts and sprites freed, the sound
// stopped, the button sets, the mouse, the map window, the highlights, the palette copies, the
// message area and the event media at their first values, and no click handler installed.
void ResetScreenLayer();
