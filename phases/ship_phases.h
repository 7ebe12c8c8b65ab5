// The ship phases' operations beside their phase functions.
#pragma once

#include <cstdint>

// The positions where nation n may build a ship, into ChoiceList; their number.
int ListShipSites(int n);
// Builds a ship for n at pos, paying levy tokens of pos's territory and treasury units.
void BuildShip(int pos, int levy, int treasury, int n);
// A new ship of n at pos in the first free slot; false when all four slots are taken.
bool PlaceShip(int pos, int n);
void ReportShipMaintenance(int slot, int dropped, int pos1, int by_levy, int n);
void AIShipMaintenance(int n);
// The end of the turn of TurnOrder[i] in a ship phase: its coming movement predicted into world
// slot A (format names the phase's message, shown from round 7 on).
void PredictionHousekeeping(int i, const char* format);

// The ship subsets a computer nation's maintenance tried: a keep flag per ship slot and the score.
struct KeepCombination {
    int32_t keep[4];
    int16_t score;
};
constexpr int kKeepCombinations = 16;
extern KeepCombination KeepCombinations[kKeepCombinations];
extern int32_t KeepCombinationCount;
// The next mask 15..0 not yet visited of size ships among n's ships, holding every must_keep ship
// and no must_drop one; -1 when none is left.
int NextKeepCombination(int n, int size, unsigned must_keep, unsigned must_drop, uint8_t* visited);

// Told of every ship a nation builds, keeps or drops in the ship phases; for measurements only.
enum ShipEvent { ShipBuilt, ShipKept, ShipDropped };
extern void (*ShipObserver)(int n, ShipEvent event);
