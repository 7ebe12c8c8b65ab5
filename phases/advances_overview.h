// The overview of the advances of every nation (the TOOLS button) and the pop-up that describes
// one advance.
#pragma once

void ShowAdvancesOverview();
void ShowAdvanceDetails(int advance);
// The advance under (x, y) of an overview row whose top is row_y; -1 where none is written.
int OverviewAdvanceAt(int x, int y, int row_y);
