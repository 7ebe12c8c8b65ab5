// The screens after a trade: each human partner's details, the summary of a trade between
// computers, and the wrap-up of the trades logged in the current session.
#pragma once

#include "core/state/records.h"

// The REVIEW button of the trading screens; nothing when no trade is logged.
void ShowTradingWrapup();
// side 0 the offering nation, 1 the responder; before is the nation's record before the trade.
void ShowTradeDetails(int side, int nation, int partner, const Nation& before);
void ShowLastTrade(int nation);
