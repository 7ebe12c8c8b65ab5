#include "trade/trade_review.h"

// Filled in with the trade log; until then REVIEW shows nothing.
void ShowTradingWrapup() {}
