// The screen of the ACQUIRE GOODS phase.
#pragma once

void DrawInitialDrawingScreen();
// The nations in acquisition order, the row at position highlight in colour 15 (-1: none).
void DrawAcquisitionOrder(int highlight);
// The draw of the nation played here (ACQUIRE GOODS), and of a nation played elsewhere.
void DrawCardsForCities(int row, int nation);
void DrawCardsForCitiesHidden(int row, int nation);
// BUY GOODS.
void BuyTradeCard(int row, int nation);
// The play-by-email notice that a card of the ninth stack may still change.
void ShowNinthStackNotice();
