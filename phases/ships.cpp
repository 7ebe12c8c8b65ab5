#include "phases/round_phases.h"

void OrderNationsMilitaryLast() {}
void ShipMaintenancePhase() {}
void DoShipContruction() {}
