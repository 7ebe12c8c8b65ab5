// The rules of buying advances: a nation's turn with its undo copy, the cards moved between the
// hand and the purchase row, the purchase of the selected advance and the computers' purchases.
#pragma once

#include <cstdint>

// Starts nation s's turn: the undo copies of its record and of the discard piles are taken, the
// turn state cleared and the GRAIN cards used against Famine put aside.
void BeginAdvanceTurn(int s);
// The GRAIN cards put aside for the turn of the current nation.
int SetAsideGrain();
// Ends the turn: the GRAIN cards put aside come back.
void EndAdvanceTurn(int s);
// RESTART: the nation, the discard piles and the turn state are as at the start of its turn.
void RestartAdvanceTurn(int s);
// Selects the advance (-1 none): the scratch hand is a copy of the nation, the purchase row empty.
void SelectAdvance(int s, int advance);
// Moves one card of commodity c from the scratch hand to the purchase row, or back; false when
// there is no such card.
bool MoveCardToPurchase(int c);
bool MoveCardToHand(int c);
// ACQUIRE of the selected advance by nation s; false (nothing changes) while something is still
// needed, when the advance is not available or when five were bought in this phase.
bool AcquireSelectedAdvance(int s);
// The automatic purchase of computer nation s: up to three advances and their payment. Returns
// the number of advances bought; credits_used gets what their credits took off their costs.
int ComputerAcquireAdvances(int s, int32_t* credits_used = nullptr);
