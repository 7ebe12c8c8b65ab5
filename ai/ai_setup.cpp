#include "ai/ai_setup.h"

void AssignTradeTraits() {}
