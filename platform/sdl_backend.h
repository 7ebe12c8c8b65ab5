// Registers the SDL2 window backend with the platform layer (only the program links it); the
// SDL sound device comes with it.
#pragma once

namespace plat {
void RegisterSdlBackend();
void RegisterSdlAudio();  // the sound device alone
}
