// Puts the screen layer back into its state between screens, for the restart points: a jump
// abandons whatever box or screen was open.
#pragma once

void ResetScreenLayerState();
