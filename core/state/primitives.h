// The state primitives: they change the territory records, the city sites and the nation records
// together so that both sides agree. Positions are 0..159; n is a NationId 1..13 (ships 1..9).
// Out-of-range arguments change nothing. None of them moves tokens between the map and a nation's
// stock or treasury, except ReduceCity.
#pragma once

// A territory new to a nation whose territory list is full (more tokens on the map than the nation
// has) ends the program with a message, changing nothing.
void AddTokens(int position, int n, int count);
void RemoveTokens(int position, int n, int from_unmoved, int count);
void MoveTokens(int from, int to, int n, int from_unmoved, int count);
void UpdatePresence(int position, int n);

void MoveShip(int from, int to, int n);
void RemoveShip(int slot, int n);
// Makes selected_ship of CurrentNation at position name a ship lying there, if there is one.
void SelectNextShipInArea(int position);

// Returns false, changing nothing, when the nation already has ten cities.
bool AddCity(int position, int n);
void RemoveCity(int position, int n);
void ReduceCity(int position, int n);

int PopulationLimit(int position, int n);
// A common land neighbour of a and b where n may gather tokens, or -1.
int FindSharedTerritory(int a, int b, int n);
