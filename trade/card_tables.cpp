/*
 * Holds the fixed facts about each card and stack, and the lookups that guard their index. Tables
 * by card id and tables by stack describe the same calamities from both sides, so a change to one
 * must be carried into the others.
 */
#include "trade/cards.h"

const char* const CardName[kLastCardId + 1] = {
    "",        "OCHRE",  "HIDES",  "PAPYRUS", "IRON",   "TIMBER", "SALT",  "OIL",
    "GRAIN",   "WINE",   "CLOTH",  "SILVER",  "BRONZE", "RESIN",  "SPICES", "DYE",
    "GEMS",    "IVORY",  "GOLD",   "VOLCANO/EARTHQUAKE", "TREACHERY", "FAMINE",
    "SUPERSTITION", "CIVIL WAR", "SLAVE REVOLT", "FLOOD", "BARBARIAN HORDES", "EPIDEMIC",
    "CIVIL DISORDER", "ICONOCLASM & HERESY", "PIRACY"};

const uint8_t CardTradable[kLastCardId + 1] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                               0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1};

const uint8_t CardFaceValue[kLastCardId + 1] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8,
                                                8, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

const uint8_t CardStackNumber[kLastCardId + 1] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8,
                                                  8, 9, 9, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8, 9};

// One less than CardStackNumber for ids 19 to 30: card 27 has 6 there and 5 here.
const uint8_t CalamityStack[kLastCardId + 1] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8};

// Must agree with CalamityStack: index 5 holds 27, and CalamityStack[27] is 5.
const uint8_t StackTradableCalamity[kStacks] = {0, 20, 22, 24, 26, 27, 28, 29, 30};
const uint8_t StackFixedCalamity[kStacks] = {0, 19, 21, 23, 25, 0, 0, 0, 0};
const int16_t StackFirstCount[kStacks] = {7, 7, 8, 7, 6, 5, 5, 4, 4};
const int16_t StackSecondCount[kStacks] = {7, 8, 9, 8, 7, 6, 6, 5, 5};

int IsTradableCalamity(int card) { return card >= 0 && card <= kLastCardId ? CardTradable[card] : 0; }

int StackOfCard(int card) {
    // Two commodities share a stack: ids 1 and 2 give 0, ids 17 and 18 give 8.
    if (IsCommodity(card)) return (card - 1) / 2;
    if (IsCalamity(card)) return CalamityStack[card];
    return -1;
}
