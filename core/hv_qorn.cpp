#include "core/hv_qorn.h"

#include <cstdio>

#include "platform/system.h"

int QuorvaneMain(int argc, char** argv) {
    if (!plat::Startup()) {
        std::fprintf(stderr, "Could not start the display.\n");
        return 1;
    }
    plat::Shutdown();
    return 0;
}
