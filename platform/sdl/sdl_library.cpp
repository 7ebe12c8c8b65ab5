// Opening the SDL2 library at run time.
#include "platform/sdl/sdl_library.h"

#include <dlfcn.h>

#ifndef QUORVANE_SDL_LIBRARY
// Opens SDL2 with dlopen and fills api, the table of function pointers the backend calls through.
// The QUORVANE_SDL_FUNCTIONS list drives both the table's members and the lookups here, so adding
// a name there declares and binds it. LoadSdl has to succeed before a call through api, and its
// first result stands for the rest of the process.
#define QUORVANE_SDL_LIBRARY "libSDL2-2.0.so.0"
#endif

namespace plat::sdl {

Library api;

namespace {

int g_state = 0;  // 0 not tried, 1 loaded, -1 failed
std::string g_failure;

template <typename F>
bool Bind(void* library, const char* name, F* out) {
    *out = reinterpret_cast<F>(dlsym(library, name));
    return *out != nullptr;
}

}  // namespace

bool LoadSdl(std::string* error) {
    if (g_state == 0) {
        void* lib = dlopen(QUORVANE_SDL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        bool ok = lib != nullptr;
// The chain stops looking names up at the first missing one, so the dlerror text below is about
// that function.
#define QUORVANE_SDL_BIND(name) ok = ok && Bind(lib, "SDL_" #name, &api.name);
        QUORVANE_SDL_FUNCTIONS(QUORVANE_SDL_BIND)
#undef QUORVANE_SDL_BIND
        if (!ok) {
            const char* why = dlerror();
            g_failure = std::string("cannot load ") + QUORVANE_SDL_LIBRARY + (why != nullptr ? std::string(": ") + why : "");
            // Drops the pointers bound before the failure, so the table is not left half filled.
            api = Library{};
        }
        g_state = ok ? 1 : -1;
    }
    if (g_state < 0 && error != nullptr) *error = g_failure;
    return g_state > 0;
}

bool SdlLoaded() { return g_state > 0; }

}  // namespace plat::sdl
