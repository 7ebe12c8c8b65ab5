// The goods screens.
#pragma once

// The goods-held screen of the GOODS button.
void ShowGoodsHeld();
