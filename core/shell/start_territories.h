// The choice of starting territories (phase SELECT START): every nation in play places its first
// token, humans by clicking a highlighted home territory, computers by their territory values.
#pragma once

void SelectStartingTerritories();
// Position + 1 of the computer nation's starting territory; also decides its ai_aggressive.
int PickStartingTerritory(int nation);
// The first token of nation on position p.
void PlaceStartingToken(int nation, int p);
