#include "phases/ship_panel.h"

// Filled in with the ship panel; until then its buttons change nothing.
void DrawShipPanel(int) {}
void ShipPanelButton(int) {}
