/*
 * Defines the one shared calamity id, 0 until a calamity is set.
 */
#include "calamity/calamity_state.h"

int32_t CurCalamity = 0;
