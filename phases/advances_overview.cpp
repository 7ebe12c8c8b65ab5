#include "phases/advances_overview.h"

// Filled in with the acquisition of advances; until then TOOLS shows nothing.
void ShowAdvancesOverview() {}
