// The wrap-up of the trades logged in the current session.
#pragma once

// The REVIEW button of the trading screens.
void ShowTradingWrapup();
