// The one way the program ends after start-up: ExitProgram prints ExitMessage and leaves.
//
// ExitProgram runs the installed shutdown hooks (mouse, video mode, sound), prints the message as
// plain text followed by a new line, and ends the program with the exit status: inside
// RunUntilExit (the entry point's wrapper) it throws ProgramExit, which RunUntilExit turns into its
// result, so that destructors run; elsewhere it calls std::exit.
#pragma once

#include <cstddef>
#include <exception>

constexpr size_t kExitMessageSize = 500;
extern char ExitMessage[kExitMessageSize];

struct ProgramExit : std::exception {
    explicit ProgramExit(int s) : status(s) {}
    const char* what() const noexcept override { return "program exit"; }
    int status;
};

// Status 0 when ExitMessage is empty (the player quit, the game ended), 1 when it reports an error.
[[noreturn]] void ExitProgram();
// The same with an explicit status.
[[noreturn]] void ExitProgramWithStatus(int status);

// Copies text (taken as text, never as a format) into ExitMessage and calls ExitProgram.
[[noreturn]] void FatalError(const char* text);
// "Can't open file - %s\n" with the name.
[[noreturn]] void FatalCantOpenFile(const char* name);

// Called in order by ExitProgram before the message is printed; at most a few are kept.
void AddExitHook(void (*hook)());
void ClearExitHooks();

// Runs body; an ExitProgram inside gives its status, otherwise body's own result.
int RunUntilExit(int (*body)(int, char**), int argc, char** argv);
// Whether ExitProgram throws ProgramExit (true inside RunUntilExit) or calls std::exit. Tests that
// catch ProgramExit themselves turn throwing on.
void SetExitThrows(bool throws);
