// The ship phases' operations beside their phase functions.
#pragma once

// The positions where nation n may build a ship, into ChoiceList; their number.
int ListShipSites(int n);
// Builds a ship for n at pos, paying levy tokens of pos's territory and treasury units.
void BuildShip(int pos, int levy, int treasury, int n);
// A new ship of n at pos in the first free slot; false when all four slots are taken.
bool PlaceShip(int pos, int n);
void ReportShipMaintenance(int slot, int dropped, int pos1, int by_levy, int n);
void AIShipMaintenance(int n);
