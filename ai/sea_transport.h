// A computer nation's use of its ships during the movement plan: ships carry spare tokens to empty
// territories, the sea assault lifts inland tokens through the planned coastal city sites, and
// ships with points left sail towards the nation's strongest holdings.
#pragma once

#include <cstdint>

#include "core/state/territory.h"

// Mode of the route planning: ordinary ship movement, or the sea assault.
constexpr int kShipRouteOrdinary = 0;
constexpr int kShipRouteAssault = 16;

// Reason codes of the planned moves made here.
constexpr int8_t kReasonShipTransport = 6;
constexpr int8_t kReasonSeaAssault = 16;
constexpr int8_t kReasonShipPickUp = 42;

// The movement points of a ship of n that has not moved this round.
int FullShipAllowance(int n);

void AIMoveShips(int n, int mode);
void AISeaAssault(int n);
void AIShipsPickUpTokens(int n);
int ChooseShipDestination(int slot, int steps, int n);
// Forgets the destination choices ChooseShipDestination remembered.
void ForgetShipDestinations();
// Scores every route of SeaRoutes (sorted afterwards, best first); the chosen index or -1.
int PlanShipRoute(int n, int mode);
