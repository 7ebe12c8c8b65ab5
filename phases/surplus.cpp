#include "phases/round_phases.h"

void RemoveSurplusPopulation(int) {}
void CheckCitySupport() {}
