// The TOGGLES and AUDIO/VISUALS dialogs: they change Config in place as the user clicks and
// rewrite "qvrn.cfg" when they close after a change.
#pragma once

#include <vector>

#include "ui/buttons.h"

extern ButtonSet TogglesButtons;
extern ButtonSet AudioVisualsButtons;
// The result codes each dialog acts on; every button of the dialog gives one of them.
std::vector<int> TogglesCodes();
std::vector<int> AudioVisualsCodes();
// Both dialogs' sets as the program starts with them.
void ResetSettingsButtons();
// The sound played when the effects volume changes.
extern const char* VolumeTestSound;

void ShowToggles();
void ShowAudioVisuals();
