// The click reading of the set-up screens, which map button ids themselves.
#pragma once

#include "ui/buttons.h"

// Waits until the mouse buttons are released, then until one is pressed; returns the id of the
// first enabled button of the set under the pointer (flashed), or 0 when the click hit none.
int ReadSetupClick(ButtonSet& set);

// Keeps the drawing target of its caller.
class KeepTarget {
public:
    KeepTarget();
    ~KeepTarget();
    KeepTarget(const KeepTarget&) = delete;
    KeepTarget& operator=(const KeepTarget&) = delete;

private:
    int target_;
};

// Background index into Page1 (through Page2).
void BackgroundToPage1(int index);
