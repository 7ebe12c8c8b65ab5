// The opening titles (the logo with the title music, three pictures, the title animation) and
// the scrolling credits.
#pragma once

#include <cstdint>

// Waits ms on the clock reading the keyboard; Esc sets TitlesAborted and ends the wait at once.
// Returns true when it was cut short.
bool TitleWait(uint32_t ms);
// The title music's level for a music volume: v x 127 / 9 with v = 2 below 4, else volume - 1.
int TitleMusicLevel(int music_volume);
void ShowOpeningTitles();
// Scrolls the credits over the message background; any key ends them.
void ShowCredits();
