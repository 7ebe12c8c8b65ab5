// The checks a game file's state must pass before it becomes the live state: every count within
// its array, every index, position and card id in range, the option fields within their values and
// every string terminated.
#pragma once

#include <string>

#include "core/state/savestate.h"

// True when the state may be loaded; otherwise *error names the first fault found.
bool CheckGameFileState(const GameFileState& s, std::string* error);
