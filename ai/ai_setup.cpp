#include "ai/ai_setup.h"

void BuildScoreDifferences() {}
void AssignTradeTraits() {}
