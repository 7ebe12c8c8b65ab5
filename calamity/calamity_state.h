// The state of the calamity being resolved.
#pragma once

#include <cstdint>

// Card id of the calamity being resolved (19..30), 0 outside the calamities.
extern int32_t CurCalamity;
