// Mouse and keyboard.
#pragma once

namespace plat {

// 0 when the mouse is ready, -1 when there is none.
int MouseInit();
void MouseRemove();
bool MousePresent();
// Polls: pumps pending window events and reports position and button bits (1 left, 2 right).
void MouseState(int* x, int* y, int* buttons);
void MouseCursor(bool visible);  // the cursor is drawn only when a frame is shown, never into the page
bool MouseCursorVisible();
void MouseMoveTo(int x, int y);

// Non-waiting keyboard read: 0 when no key waits, otherwise its code (ASCII; 27 Esc, 13 Enter,
// 8 Backspace, 24 Ctrl-X, 32..126 printable).
int KeyRead();
void KeyFlush();

}  // namespace plat
