// The conflicts after movement: alternate removal where nations meet beyond what a territory
// holds, attacks on cities, plunder and pillage, the units-lost strip, loss marks and hostility.
// The same rules run silently as the computer players' what-if (ResolveConflicts (0)).
#pragma once

#include <cstdint>

#include "core/state/territory.h"

// Losses of the territory (or calamity event) being resolved, by NationId.
extern int8_t UnitsLost[14];
extern int8_t CitiesLost[14];
void ClearUnitsLost();

// While 1, tokens removed in an alternate removal go back to their nation's stock.
extern uint8_t ConflictUpdatesStock;

// Set by a won city attack.
extern uint8_t PlunderPending, PlunderTaker, PlunderVictim;
extern int16_t PlunderArea;  // territory record

// Tokens needed to take a city of owner o attacked by d, and the tokens the city turns into.
struct CityAttackRule {
    int needed;
    int becomes;
};
CityAttackRule CityAttackThreshold(int owner, int attacker);

// The positions CONFLICT resolves, ascending: more nations than the territory holds, or a city
// whose owner has no tokens there. Every position may be listed.
int ListContestedPositions(int out[kTerritories]);

void ResolveTokenConflict(int record);
void ResolveCityAttack(int record);
void MarkFought(int record);
// PreMoveTerr and PreMoveCityBuilt as the game saved after MOVEMENT carries them, from the board
// at the start of CONFLICT: the city sites as they stand (movement builds and takes none) and, in
// each territory, the nations 1..9 with tokens that did not move there (their unmoved tokens) and
// the nations 10..13 (which never move in MOVEMENT). A nation that moved every token out of a
// territory left it of its own accord and is not counted there. A game restored from its
// post-movement autosave thus resolves its conflicts as the uninterrupted game does.
void TakePreMoveBoard();
// The nation that was alone at pos before movement: 1..9, -1 when it was none of those, 0 when
// not exactly one nation was there.
int PreMoveSoleNation(int pos);
// The loss marks of pos after its conflict.
void UpdateLossMarks(int pos);
// Hostility from Fought: +1 toward a nation fought (at most 5), else -3 (at least 0).
void UpdateHostility();

void PlunderAndPillage(int interactive);
void ComputerPillage(int taker, int most, int interactive);
// The strip of the losses in UnitsLost/CitiesLost under title; 0, or 12 / 13 for the results
// -80 / -81.
int ShowUnitsLostSummary(int media, const char* title);
// The pillage screen of a person choosing up to most tokens of its stock for its treasury.
void ManualPillage(int taker, int most);
