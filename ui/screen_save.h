// Areas of the visible page saved under pop-up boxes. Saves nest: each restore takes back the
// most recent save, so a box opened from a box puts back exactly what it covered.
#pragma once

// Saves the visible rectangle x1..x2, y1..y2 (cursor hidden meanwhile).
void SaveScreenArea(int x1, int y1, int x2, int y2);
// Draws the most recent save with its top-left at (x, y) into the buffer target and drops it.
// False when there is no save.
bool RestoreScreenArea(int target, int x, int y);
int SavedScreenAreas();
void DropSavedScreenAreas();
