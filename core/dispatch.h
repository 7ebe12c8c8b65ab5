// The global button dispatcher: every clicked button id passes through here first.
#pragma once

#include "core/button_codes.h"

// Carries out the actions common to every screen and returns the result code for the screen.
int DispatchButton(int id);
