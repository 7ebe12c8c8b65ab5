// Registers the SDL2 window backend with the platform layer (only the program links it).
#pragma once

namespace plat {
void RegisterSdlBackend();
}
