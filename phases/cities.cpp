#include "phases/round_phases.h"

void DoCityConstruction() {}
