#include "ai/planner_standins.h"

// Stands in for the count of new cities to aim for: none.
int CountCityTargets(int) { return 0; }
// Stands in for the city planning: no city is planned.
void PlanCities(int, int*, int, int) {}
// Stands in for the attack planning: no attack.
void PlanAttacks(int, int) {}
// Stands in for the defence of the nation's cities: nothing moves.
void DefendCities(int) {}
// Stands in for the attack on a foreign city: none.
void PlanCityAttack(int, int*) {}
// Stands in for the retaking of lost territories: nothing is retaken.
void RetakeLostAreas(int, int) {}
// Stands in for the push into neighbours: nothing moves.
void PushIntoNeighbours(int) {}
// Stands in for the ship-borne search for surplus tokens: nothing moves.
void ShipBorneMoves(int, int, int) {}
// Stands in for the attacks with surplus tokens: none.
void AttackWithSurplus(int) {}
// Stands in for the reinforcement of contested positions: nothing moves.
void ReinforceContested(int) {}
// Stands in for the spreading from held areas into marked neighbours: nothing moves.
void SpreadFromHeldAreas(int) {}
// Stands in for the last moves of doomed tokens: nothing moves.
void AttackFromContested(int) {}
