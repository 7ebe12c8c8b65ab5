// Hooks for checking the window backend from a test program, without SDL in the test's own code.
#pragma once

#include <cstdint>
#include <vector>

namespace plat::sdl_testing {

// The frame last shown in the window, read back from the renderer and sampled at the window's
// scale: 640x480 values 0xRRGGBB, rows from the top; a page pixel whose window pixels are not
// all one colour reads as 0x1000000. False when no frame has been shown.
bool ReadWindowFrame(std::vector<uint32_t>* rgb);

int WindowScale();  // the whole factor the window was opened with
bool Fullscreen();

// Synthetic input, queued as if it came from the window system.
enum class Key { Escape, Enter, KeypadEnter, Backspace, Tab, Space, A, X };
void PushKey(Key key, bool ctrl, bool alt);  // key down, then key up
void PushText(const char* utf8);             // the text a key press produced
void PushButton(int bit, bool down, int x, int y);  // bit 1 left, 2 right; (x, y) in page pixels
void PushMotion(int x, int y);
void PushQuit();

}  // namespace plat::sdl_testing
