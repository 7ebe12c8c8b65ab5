// A computer nation's cities in its movement plan: how many new ones to aim for, the sites, the
// tokens a site still needs against the threat there, and the gathering of them, which also
// serves the retaking of lost territories and the attacks on foreign cities.
#pragma once

#include <cstdint>

#include "core/state/records.h"

struct PositionList;

// By nation and position: 0 not tried in this pass, 99 cannot be built, else the tokens still
// missing when the site was last tried.
extern uint8_t CitySiteMemo[10][kPositions];
// Per pass: a city needing treasury help is planned; a threatened site's need was capped with
// treasury help; a site holding 12 or more of the nation's tokens is planned.
extern int32_t TreasuryCityUsed;
extern int32_t HelpCapUsed;
extern int32_t BigSiteUsed;
// Clears the per-pass flags and nation n's memo row.
void ClearCityPassState(int n);

// The modes of PlanCityAt.
enum CityPlanMode : int { kPlanNewCity = 0, kPlanRetake = 1, kPlanCityAttack = 2 };

// New cities to aim for, 0..3.
int CountCityTargets(int n);
// The planner's city sites for nation n (mode 0 every kind, 1 the marked sites holding its
// tokens, 2 the sites holding its tokens), best first. Not the city phase's list.
void ListCitySites(PositionList& out, int n, int mode);
// Tokens nation n still needs at p for a city; below 0 when none can be built there.
int CityTokensNeeded(int p, int n);
// Gathers need tokens into t; 0 when done, else the tokens still missing, or -1.
int PlanCityAt(int need, int t, int n, int mode, int enough);
void PlanCities(int targets, int* planned, int n, int mode);
// The positions holding a city of n or a city site n may count on.
int CountSafeCitySites(int n);
