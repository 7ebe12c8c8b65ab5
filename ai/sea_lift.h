// Bringing tokens to a target: the gathering from the land neighbours that several planning
// steps share, the lift by ship, and the count of tokens a ship on a route can collect.
#pragma once

#include <cstdint>

#include "core/state/records.h"
#include "core/state/territory.h"

// What a sea lift is for; its ship entries carry the reason of the purpose.
enum LiftPurpose : int { kLiftCity = 0, kLiftRetake = 1, kLiftCityAttack = 2, kLiftAttack = 3, kLiftDefence = 4 };

// Per territory, -1 when unset: the tokens the nation planned must keep there, and the index of the
// territory's record among those the running route trial saved (put back to -1 when restored).
// The costings of sea lifts and of ship routes share them; each costing clears them first.
extern int16_t KeepCache[kPositions];
extern int16_t TerrSaveSlot[kPositions];

// The costing's caches per territory (the tokens to keep, the tokens an earlier route of the same
// costing collected, the slot of a saved record) all unset.
void ClearCargoCaches();
// The tokens n keeps in t against its strongest neighbour (mode as StrongestEnemyNear), computed
// once a costing into KeepCache.
int CachedKeep(int t, int n, int mode);

// The reasons of the three land stages of a gathering.
struct GatherReasons {
    int above_limit, rounds, spare_rounds;
};
// Brings k tokens of n into t from its land neighbours and then by sea; returns the tokens still
// missing (the caller undoes a trial that falls short).
int GatherTokens(int k, int t, int n, GatherReasons reasons, LiftPurpose purpose);

// Lifts tokens by ship to the coastal target t; *missing falls by what the plans carried out bring.
void SeaLiftTokens(int n, int t, int* missing, LiftPurpose purpose);

// The tokens (0..5) a ship sailing SeaRoutes[route] can collect for t, at most limit; the pick-up
// counts of the route's places are left in its pickups. The board is as before.
int RouteCargoCount(int route, int t, int n, int limit, int mode);

// The most tokens any route of the ship at ship_pos with moves points collects for p (caches
// cleared first); 0 when the ship cannot reach p.
int BestCargoToward(int ship_pos, int moves, int p, int n);
