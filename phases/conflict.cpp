#include "phases/round_phases.h"

void ResolveConflicts(int) {}
