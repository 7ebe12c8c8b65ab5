/*
 * Runs start-up and, when its status is negative, the title loop under RunUntilExit, then shuts
 * down and returns the status.
 */
#include "core/hv_qorn.h"

#include "core/exit.h"
#include "core/startup.h"
#include "core/title_loop.h"

namespace {

int RunProgram(int argc, char** argv) {
    const int status = RunStartup(argc, argv);
    if (status >= 0) return status;
    RunTitleLoop();
}

}  // namespace

int QuorvaneMain(int argc, char** argv) {
    const int status = RunUntilExit(RunProgram, argc, argv);
    ShutdownProgram();
    return status;
}
