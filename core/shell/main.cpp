// The program's entry point: choose the window backend, then hand over to the game.
#include "core/shell/hv_qorn.h"
#ifdef QUORVANE_HAVE_SDL
#include "platform/sdl_backend.h"
#endif

int main(int argc, char** argv) {
#ifdef QUORVANE_HAVE_SDL
    plat::RegisterSdlBackend();
#endif
    return QuorvaneMain(argc, argv);
}
