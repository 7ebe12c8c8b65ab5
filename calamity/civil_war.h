// CIVIL WAR: the victim's units split into two factions (nation records 12 and 13). The victim
// and the nation with the most units in stock (the beneficiary) pick the first faction's units;
// the rest form the second. With Military both first lose units along their border. The victim
// plays one faction and the beneficiary, then other nations, annex the other.
#pragma once

#include <string>

// stock + 5 x (9 - cities_built).
int UnitsInStock(int n);
// The faction points of victim v: first (0 with Philosophy) and second.
void FactionPoints(int v, int* first, int* second);
// k tokens of nation from at p become tokens of to (each side's stock and tokens in play follow).
void HandTokens(int p, int from, int to, int k);
// The city of from at p becomes to's.
void HandCity(int p, int from, int to);

void PickFactionUnits(int v, int points, const std::string& text, int source, int receiver, bool beneficiary);
void ResolveMilitaryLosses(int v, int b);
// The target of a faction's military-loss screen.
int MilitaryLossTarget(int faction, int loss);
void PickMilitaryLosses(int v, int faction, int loss, const std::string& text, int target, bool kept, int mode);
int PickFactionToPlay(int v);
void PickCitiesToAnnex(int v, int count, int o, int j);
void PickTokensToAnnex(int v, int count, int o, int j);
// The selection panel after an automatic step: territory (or -1) and the points remaining.
void ShowFactionStep(int nation, int territory, int remaining);

// The person's screens: units for a faction (mode 4), cities (5) or tokens (6) to annex; the
// faction to play (12 or 13).
void ChooseFirstFaction(int v, int points, const std::string& text, int source, int receiver, int mode);
int ChooseFactionToPlay(int v);
// The frame of the selection screens: background, labels beside the count box, the text.
void DrawFactionFrame(const std::string& text, const char* action);
