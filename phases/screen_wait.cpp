/*
 * Keeps and restores a 640 by 480 copy of Page1, and holds an overview screen until its done
 * button or the automatic delay ends it.
 */
#include "phases/screen_wait.h"

#include <cstring>

#include "platform/clock.h"
#include "ui/button_codes.h"
#include "ui/input.h"
#include "ui/pages.h"

namespace {
constexpr size_t kPageBytes = 640 * 480;
}  // namespace

KeptPage1::KeptPage1() {
    if (Page1 != nullptr) saved_.assign(Page1, Page1 + kPageBytes);
}

KeptPage1::~KeptPage1() {
    // The size test skips the copy when there was no Page1 to save at construction.
    if (Page1 != nullptr && saved_.size() == kPageBytes) std::memcpy(Page1, saved_.data(), kPageBytes);
}

void WaitOnScreen(ButtonSet& buttons, uint32_t auto_ms) {
    ButtonSet* const under = CurrentButtonSet;
    DrawButtonSet(buttons);
    ShowPage1();
    for (;;) {
        if (CheckAutoContinue()) {
            plat::Delay(auto_ms);
            break;
        }
        if (WaitForChoice(buttons, 0) == ChoiceDone) break;
    }
    CurrentButtonSet = under;
}
