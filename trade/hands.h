// The trade cards a nation holds, and the moves of cards between hands and stacks. A hand is a
// Nation record: a real nation or the scratch record 0.
#pragma once

struct Nation;

// The value of nation n's hand: each set of k equal commodities counts k x k x face value.
int HandValue(int n);
// Commodity cards plus calamities held.
int CardsHeld(int nation);
// Takes the top card of the 0-based draw pile into the nation's hand; 0 when the pile is empty.
int DrawFromStack(int stack, int nation);
// Orders the calamity slots by ascending id, each giver moving with its card.
void SortCalamities(int nation);
// A commodity count goes up; a calamity is appended with the giver's nation number. A calamity
// that finds every slot taken goes to the discard pile of its stack instead (returns false).
bool AddCardToHand(int card, Nation& hand, const Nation& giver);
// A commodity count goes down; a held calamity leaves its slot, the slots above move down and
// the freed top slot is cleared.
void RemoveCardFromHand(int card, Nation& hand);
// As RemoveCardFromHand for a calamity, but the freed top slot is left as it was.
void RemoveCalamityFromHand(int card, Nation& hand);
