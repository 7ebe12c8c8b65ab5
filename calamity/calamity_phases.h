// The calamity phases and the elimination check the round driver uses.
#pragma once

#include <cstdint>

// The two tallies of slave-revolt losses, cleared around the calamity phase.
extern int16_t SlaveRevoltLosses[2];

void ResolveCalamities();
void ResolveMonotheism();
// Ends or restarts the game when nations have been eliminated.
void CheckEliminations();
// The working state of the calamities (the pirates' victims, the factions' border marks, the
// barbarians' search), cleared.
void ResetCalamityWorkState();
