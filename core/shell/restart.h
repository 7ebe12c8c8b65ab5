// The two restart points of the program, reached by unwinding: the title loop catches
// TitleRestartJump, the board set-up catches GameRestartJump.
#pragma once

struct TitleRestartJump {};  // back to the title menu (START NEW GAME, a game ended at one machine)
struct GameRestartJump {};   // back into the board set-up with a restored game

[[noreturn]] inline void JumpToTitleRestart() { throw TitleRestartJump{}; }
[[noreturn]] inline void JumpToGameRestart() { throw GameRestartJump{}; }
