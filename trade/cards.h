// The trade cards: card ids and their tables, and the deck of nine draw piles with their
// discard piles.
#pragma once

#include <cstdint>

#include "core/state/game_state.h"

constexpr int kLastCommodity = 18;
constexpr int kFirstCalamity = 19;
constexpr int kMaxShuffle = 160;

// By card id 0..30; entry 0 is the empty card.
extern const char* const CardName[kLastCardId + 1];
extern const uint8_t CardTradable[kLastCardId + 1];     // 1 for the calamities that may be traded
extern const uint8_t CardFaceValue[kLastCardId + 1];    // commodities 1..9, 0 otherwise
extern const uint8_t CardStackNumber[kLastCardId + 1];  // owning draw pile 1..9, 0 for card 0
// 0-based stack of each calamity, indexed by card id (19..30; other entries 0).
extern const uint8_t CalamityStack[kLastCardId + 1];
// By 0-based stack: the tradable calamity (0 for the first stack) and the calamity kept at
// the bottom of the second to fifth stacks (0 elsewhere).
extern const uint8_t StackTradableCalamity[kStacks];
extern const uint8_t StackFixedCalamity[kStacks];
extern const int16_t StackFirstCount[kStacks];
extern const int16_t StackSecondCount[kStacks];

inline bool IsCommodity(int card) { return card >= 1 && card <= kLastCommodity; }
inline bool IsCalamity(int card) { return card >= kFirstCalamity && card <= kLastCardId; }
int IsTradableCalamity(int card);
// 0-based stack that owns the card, -1 for 0 or an unknown id.
int StackOfCard(int card);

// Permutes count (at most 160) cards in place by drawing without replacement with Random.
void ShuffleCards(int count, uint8_t* cards);
// The same with column 1..10 of the pre-rolled table; every call starts at its first row.
void ShuffleCardsPreRolled(int count, uint8_t* cards, int column);
// Moves the count cards of dst up by len places and copies the len cards of src below them.
// Nothing is done when the result would not fit in a pile.
void InsertCardsAtBottom(int len, const uint8_t* src, int count, uint8_t* dst);

// Puts the card on top of the discard pile of its stack.
void ReturnCardToStack(int card);
// 1 when it found and removed a non-tradable calamity from the discard pile of the 0-based stack.
int TakeFixedCalamity(int stack);
// Shuffles each discard pile back under its draw pile and empties the discard piles.
void RestoreDiscardPiles();
// Play-by-email: the discard piles are put aside in HeldDiscards for the host, on top of any
// held there already, and emptied; the host puts them back on the discard piles, emptying
// HeldDiscards. A pile that would overflow keeps the cards that do not fit.
void HoldBackDiscardPiles();
void ReleaseHeldDiscards();
