// The loss engine of the calamities: the sites of a unit-point loss (a person on a screen, a
// computer by rule) and the spreading of secondary losses over other nations, with their summary.
// A token counts one unit point and a city five.
#pragma once

#include <cstdint>

// The most each nation (1..10) may be given as a secondary victim of the calamity resolved; 0 not
// eligible.
extern int16_t SecondaryCapacity[11];

// 5 per city and 1 per token on the map.
int UnitPoints(int n);

// The computer's choice of the sites of a loss of points: Famine (21) or Epidemic (27).
void PickLossSites(int nation, int points, int calamity, int river);
// The person's screen: the loss of points, title shown, territories by list mode; finished when
// target points are left (or, when every move overshoots, once the loss is met or passed).
void NationLosesUnits(int nation, int points, const char* title, int mode, int river, int target);

// The nations that may receive secondary losses, ascending: in play, neither assigner nor
// excluded, with a capacity.
int SecondaryCandidates(int assigner, int excluded, int out[10]);
// The rule: total spread into UnitsLost, the nations that fought the assigner first, then by
// score; the summary follows.
void PickSecondaryAssignments(int assigner, int excluded, int total, int calamity);
// Only the spreading of the rule, without a screen.
void AssignSecondaryLosses(int assigner, int excluded, int total);
// The person's assignment of total into UnitsLost.
void ChooseSecondaryAssignments(int assigner, int excluded, int total, const char* title);
// The summary of UnitsLost for the candidates.
void ShowSecondaryAssignments(int assigner, int excluded, const char* title);
// When the capacities cover at most total, every candidate loses its full capacity and the
// summary "Assignments for %s secondary losses" follows; else the assigner spreads total (on the
// screen with title for a person). False when no nation is eligible.
bool SpreadSecondaryLosses(int assigner, int excluded, int total, int calamity, const char* title);
