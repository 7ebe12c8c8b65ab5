/*
 * Reads mouse clicks for screens that handle button ids directly, and prepares Page1 for their
 * drawing. BackgroundToPage1 leaves Page1 as the target, so a caller that wants its own back holds
 * a KeepTarget, whose destructor restores it on every return path.
 */
#include "core/shell/setup_input.h"

#include "platform/video.h"
#include "ui/mouse.h"
#include "ui/pages.h"

KeepTarget::KeepTarget() : target_(plat::Target()) {}
KeepTarget::~KeepTarget() { plat::SetTarget(target_); }

int ReadSetupClick(ButtonSet& set) {
    WaitMouseRelease();
    do PollMouse();
    while (MouseButtons == 0);
    for (int i = 0; i < set.count; ++i) {
        const Button& b = set.buttons[i];
        if (b.enabled && MouseX >= b.x && MouseX < b.x + b.width && MouseY >= b.y && MouseY < b.y + b.height) {
            const int id = b.id;
            FlashButton(set, id);
            return id;
        }
    }
    return 0;
}

void BackgroundToPage1(int index) {
    SetBackground(index);
    CopyBufferRect(Page2Handle, 0, 0, plat::kScreenWidth, plat::kScreenHeight, Page1Handle, 0, 0);
    plat::SetTarget(Page1Handle);
}
