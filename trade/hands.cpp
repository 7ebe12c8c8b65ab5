#include "trade/hands.h"

// The card values come with the card stacks; until then a hand counts nothing.
int HandValue(int) { return 0; }
