#include "phases/round_phases.h"

void AcquireAdvances() {}
void ShowAcquisitionWrapup() {}
