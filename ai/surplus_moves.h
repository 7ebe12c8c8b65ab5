// The planning steps that put tokens to use that would be lost or idle: the search that pushes
// tokens above the limits along the nation's own territories and onto ships, the attacks made
// with them, the retaking of lost territories, the reinforcement of contested positions and the
// last moves of tokens a conflict would wipe out.
#pragma once

#include <cstdint>

struct PositionList;

// Set when an empty lost city has been tried in this pass.
extern int32_t CityRetakeTried;

void ShipBorneMoves(int n, int no_sea, int allow_foreign);
// Pushes k tokens from b onward; the tokens moved out of b.
int PushSurplusOnward(int k, int b, int n, int depth, const PositionList& visited, int no_sea, int allow_foreign);
// Lands up to *k tokens of b elsewhere by ship; the tokens landed (and *k lowered by them).
int SeaSurplusMoves(int b, int n, int* k, int level);
void SpreadFromHeldAreas(int n);
void AttackWithSurplus(int n);
void ReinforceContested(int n);
void AttackFromContested(int n);
// mark 1: territories lost to another nation; 2: to pirates or barbarians.
void RetakeLostAreas(int n, int mark);
