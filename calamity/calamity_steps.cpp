/*
 * Holds the slave revolt's loss in entry 0, its victim in entry 1.
 */
#include "calamity/calamity_phases.h"

int16_t SlaveRevoltLosses[2];
