// Ends the program with a fatal message (through the game's orderly exit).
#pragma once

[[noreturn]] void FatalError(const char* message);
