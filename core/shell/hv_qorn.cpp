/*
 * Runs the program inside RunUntilExit, with the dispatcher installed beforehand and
 * ShutdownProgram called afterwards.
 */
#include "core/shell/hv_qorn.h"

#include "core/shell/dispatch.h"
#include "core/shell/startup.h"
#include "core/shell/title_loop.h"
#include "core/state/exit.h"

namespace {

int RunProgram(int argc, char** argv) {
    const int status = RunStartup(argc, argv);
    // Only a negative status leads on to the title loop.
    if (status >= 0) return status;
    RunTitleLoop();
}

}  // namespace

int QuorvaneMain(int argc, char** argv) {
    InstallDispatcher();
    const int status = RunUntilExit(RunProgram, argc, argv);
    ShutdownProgram();
    return status;
}
