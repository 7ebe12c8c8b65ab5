// The mouse state of the screens and the cursor visibility stack.
#pragma once

#include <cstdint>

extern int32_t MouseX, MouseY, MouseButtons;
extern uint8_t MouseVisibility[15];  // entry 0 is the current visibility (1 shown)

void PollMouse();          // refreshes MouseX, MouseY, MouseButtons
void WaitMouseRelease();   // polls until no button is down
void FlushKeyboard();      // reads keys until none waits
void HideMouse();          // pushes a hidden entry and hides the cursor
void RestoreMouse();       // pops, then shows or hides as the new entry 0 says
void ShowMouse();          // entry 0 := shown, cursor shown
void MarkMouseVisible();   // entry 0 := shown, cursor untouched
void ResetMouseVisibility();
