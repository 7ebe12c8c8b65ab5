/*
 * Ends the program through one path: the fatal calls fill ExitMessage, then ExitProgramWithStatus
 * runs the hooks, prints the text and either throws or calls std::exit. g_exit_throws chooses
 * between the two, and RunUntilExit turns it on around its body.
 */
#include "core/state/exit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

char ExitMessage[kExitMessageSize];

namespace {

constexpr int kMaxHooks = 8;
void (*g_hooks[kMaxHooks])() = {};
int g_hook_count = 0;
bool g_exit_throws = false;

}  // namespace

void AddExitHook(void (*hook)()) {
    // With eight hooks stored, a further one is silently dropped.
    if (hook != nullptr && g_hook_count < kMaxHooks) g_hooks[g_hook_count++] = hook;
}

void ClearExitHooks() { g_hook_count = 0; }

void ExitProgramWithStatus(int status) {
    // A hook that exits again must not run the hooks twice.
    const int hooks = g_hook_count;
    g_hook_count = 0;
    for (int i = 0; i < hooks; ++i) g_hooks[i]();
    // ExitMessage is a global that other code can fill, so its last byte is forced to zero to stop
    // fputs inside the buffer.
    ExitMessage[kExitMessageSize - 1] = '\0';
    if (ExitMessage[0] != '\0') {  // an empty text ends the program silently
        std::fputs(ExitMessage, stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
    if (g_exit_throws) throw ProgramExit(status);
    std::exit(status);
}

void ExitProgram() { ExitProgramWithStatus(ExitMessage[0] == '\0' ? 0 : 1); }

void FatalError(const char* text) {
    std::snprintf(ExitMessage, sizeof ExitMessage, "%s", text);
    ExitProgramWithStatus(1);
}

void FatalCantOpenFile(const char* name) {
    std::snprintf(ExitMessage, sizeof ExitMessage, "Can't open file - %s\n", name);
    ExitProgramWithStatus(1);
}

void SetExitThrows(bool throws) { g_exit_throws = throws; }

int RunUntilExit(int (*body)(int, char**), int argc, char** argv) {
    // The earlier setting is kept and put back, so calls can nest.
    const bool before = g_exit_throws;
    g_exit_throws = true;
    try {
        const int status = body(argc, argv);
        g_exit_throws = before;
        return status;
    } catch (const ProgramExit& e) {
        g_exit_throws = before;
        return e.status;
    }
}
