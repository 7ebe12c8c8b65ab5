// A computer nation's attacks in its movement plan: on foreign territories and cities, the
// defence of its own cities, and the push into neighbouring sites of nations acting earlier.
#pragma once

// 1 when p can be attacked by n this turn; *need the tokens to bring, *enemy the holder.
int AttackCandidate(int p, int n, int range, int* need, int* enemy, int first_pass);
// Plans at most one attack on a territory (first_pass 1 in the pass's first call, 2 after).
void PlanAttacks(int n, int first_pass);
void DefendCities(int n);
// Plans at most one attack on a foreign city.
void PlanCityAttack(int n, int* planned);
// The tokens n needs in p to take the city there; *enough the tokens that do once they arrive.
int CityAttackNeed(int p, int n, int* enough);
void PushIntoNeighbours(int n);
