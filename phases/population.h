// POPULATION EXPANSION: one token becomes two, two or more gain two, paid from the stock; a
// stock short of the growth is placed by the nation (a screen for a person, by plan for a
// computer).
#pragma once

// The full growth of nation n: 1 for each territory with one token, 2 for each with more.
int GrowthNeed(int n);
// The growth a territory with k tokens gets: 0, 1 or 2.
inline int GrowthOf(int k) { return k <= 0 ? 0 : (k == 1 ? 1 : 2); }
// Gives nation n its full growth from its stock; grow, when given, gets the tokens added at each
// position (kPositions entries).
void ApplyFullGrowth(int n, int* grow);
// Sets the growth allowance of nation n (1..9) in every territory record.
void SetGrowthAllowance(int n);

void ManualPopExpansion(int n);
void AIPopExpansion(int n, int need);
