#include "trade/goods_screens.h"

// Filled in with the hand display; until then the GOODS button shows nothing.
void ShowGoodsHeld() {}
