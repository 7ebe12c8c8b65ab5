// A computer nation's use of its ships during the movement plan: ships carry spare tokens to empty
// territories, the sea assault lifts inland tokens through the planned coastal city sites, and
// ships with points left sail towards the nation's strongest holdings.
#pragma once

#include <cstdint>

#include "core/state/territory.h"

// The tokens each territory must keep for the nation planned, -1 until computed.
extern int8_t KeepCache[kPositions];
// The index of a territory's record in the running trial's saved records, -1 when not saved.
extern int32_t TerrSaveSlot[kPositions];

// Mode of the route planning: ordinary ship movement, or the sea assault.
constexpr int kShipRouteOrdinary = 0;
constexpr int kShipRouteAssault = 16;

// Reason codes of the planned moves made here.
constexpr int8_t kReasonShipTransport = 6;
constexpr int8_t kReasonSeaAssault = 16;
constexpr int8_t kReasonShipPickUp = 42;

// The movement points of a ship of n that has not moved this round.
int FullShipAllowance(int n);
// The tokens the neighbour-threat rule keeps in territory t for n.
int ShipGarrison(int t, int n);

void AIMoveShips(int n, int mode);
void AISeaAssault(int n);
void AIShipsPickUpTokens(int n);
int ChooseShipDestination(int slot, int steps, int n);
// Scores every route of SeaRoutes (sorted afterwards, best first); the chosen index or -1.
int PlanShipRoute(int n, int mode);
// Every entry of KeepCache and TerrSaveSlot back to -1.
void ResetSeaTransportState();
