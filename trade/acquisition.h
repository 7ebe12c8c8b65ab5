// The acquisition of trade goods: the order of the nations, the cards their cities draw and the
// cards they buy with their treasury.
#pragma once

#include <cstdint>
#include <vector>

extern int32_t DrawsPerStack;  // 2 with "Draw 2 goods per city", else 1
extern int32_t CardsDrawn, CardsBought;
extern int32_t HandAtStart[8];

constexpr int kNinthStack = 8;  // the 0-based stack a plain purchase comes from

// The price of a card of the 0-based stack: 2 per stack number.
inline int StackPrice(int stack) { return 2 * (stack + 1); }

// TurnOrder: the nations in play by cities ascending, the lower nation first on equal counts.
void OrderNationsForAcquisition();

// One draw of a nation's cities: the 0-based stack, the draw (0 or 1) and the card (0: empty).
struct CityDraw {
    int stack;
    int draw;
    int card;
};
// Draws DrawsPerStack cards from each stack 1..cities into the hand.
std::vector<CityDraw> DrawCityCards(int nation);

// 1 when the nation may buy a card now.
int MayBuyTradeCard(int nation);
// Buys the top card of the 0-based stack when the nation can pay for it and the stack is not
// empty: pays, counts it and records the stack. The card, or 0 when nothing was bought.
int BuyCardFromStack(int nation, int stack);
// A computer nation's purchase: stack number x 256 + 1 when it bought a card, else 0.
int ComputerBuysTradeCard(int nation);
// The purchases of a computer nation at one machine: the number of cards bought.
int ComputerBuysTradeCards(int nation);
