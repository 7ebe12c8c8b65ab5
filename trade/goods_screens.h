// The goods screens.
#pragma once

// The goods-held screen of the GOODS button.
void ShowGoodsHeld();
// Whose hand the goods-held screen shows face up: the one human at one machine, the file's own
// nation in a play-by-email game, else the nation whose turn it is.
int GoodsViewer();
