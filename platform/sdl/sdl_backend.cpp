// Placeholder until the SDL window backend lands: registering it selects nothing.
#include "platform/sdl_backend.h"

namespace plat {
void RegisterSdlBackend() {}
}  // namespace plat
