// The ship panel of the movement screen.
#pragma once

// Draws the panel of the ships at position p into the bottom panel of Page1.
void DrawShipPanel(int p);
// The action of ship-panel button id (ButtonShipPanelFirst..ButtonShipPanelLast), with its recorded move.
void ShipPanelButton(int id);
