#include "calamity/calamity_handlers.h"

#include "calamity/calamity_driver.h"

// Stand-in for the civil war and its factions: the card only goes back to its discard pile.
void ResolveCivilWar(int index) { DiscardResolvedCalamity(index); }
// Stand-in for the flood losses on the flood plains: the card only goes back.
void ResolveFlood(int index) { DiscardResolvedCalamity(index); }
// Stand-in for the barbarian landing and attack: the card only goes back to its discard pile.
void ResolveBarbarianHordes(int index) { DiscardResolvedCalamity(index); }
// Stand-in for the epidemic losses: the card only goes back to its discard pile.
void ResolveEpidemic(int index) { DiscardResolvedCalamity(index); }
// Stand-in for the pirates' taking of coastal cities: the card only goes back.
void ResolvePiracy(int index) { DiscardResolvedCalamity(index); }
