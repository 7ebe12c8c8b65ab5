// What the overview screens of the phases share: Page1 kept for the screen below, and the wait
// for the screen's CONTINUE or FINISHED.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/buttons.h"

// Page1 as it was at construction is put back at destruction, so a screen opened over another
// (the dispatcher keeps the screen below in Page1) may compose in Page1.
class KeptPage1 {
public:
    KeptPage1();
    ~KeptPage1();
    KeptPage1(const KeptPage1&) = delete;
    KeptPage1& operator=(const KeptPage1&) = delete;

private:
    std::vector<uint8_t> saved_;
};

// Draws the buttons into Page1, shows Page1 and waits for the done button (the others act
// globally); a screen that goes on by itself (the self-running demo) waits auto_ms instead. The
// button set in force before comes back.
void WaitOnScreen(ButtonSet& buttons, uint32_t auto_ms);
