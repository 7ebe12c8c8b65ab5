// The trade cards a nation holds.
#pragma once

// The value of nation n's hand of commodity cards.
int HandValue(int n);
