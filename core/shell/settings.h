// The TOGGLES and AUDIO/VISUALS dialogs: they change Config in place as the user clicks and
// rewrite "qvrn.cfg" when they close after a change.
#pragma once

#include "ui/buttons.h"

extern ButtonSet TogglesButtons;
extern ButtonSet AudioVisualsButtons;
// Both dialogs' sets as the program starts with them.
void ResetSettingsButtons();
// The sound played when the effects volume changes.
extern const char* VolumeTestSound;

void ShowToggles();
void ShowAudioVisuals();
