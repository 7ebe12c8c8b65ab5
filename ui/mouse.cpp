/*
 * Keeps a polled copy of the mouse state and a 15-entry stack of cursor visibility. Drawing code
 * brackets its screen access with HideMouse and RestoreMouse, and such pairs may nest.
 */
#include "ui/mouse.h"

#include <cstring>

#include "platform/input.h"

int32_t MouseX, MouseY, MouseButtons;
uint8_t MouseVisibility[15];

void PollMouse() {
    int x, y, b;
    plat::MouseState(&x, &y, &b);
    MouseX = x;
    MouseY = y;
    MouseButtons = b;
}

void WaitMouseRelease() {
    do PollMouse();
    while (MouseButtons != 0);
}

void FlushKeyboard() { plat::KeyFlush(); }

// From 1,0,0 one call gives 0,1,0 and a second 0,0,1, so only the outer RestoreMouse shows the
// cursor again.
void HideMouse() {
    std::memmove(MouseVisibility + 1, MouseVisibility, sizeof MouseVisibility - 1);
    MouseVisibility[0] = 0;
    plat::MouseCursor(false);
}

void RestoreMouse() {
    // The last entry stays as it was.
    std::memmove(MouseVisibility, MouseVisibility + 1, sizeof MouseVisibility - 1);
    plat::MouseCursor(MouseVisibility[0] != 0);
}

void ShowMouse() {
    MouseVisibility[0] = 1;
    plat::MouseCursor(true);
}

void MarkMouseVisible() { MouseVisibility[0] = 1; }

void ResetMouseVisibility() { std::memset(MouseVisibility, 0, sizeof MouseVisibility); }
