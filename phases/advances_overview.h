// The overview of the advances (the TOOLS button).
#pragma once

void ShowAdvancesOverview();
