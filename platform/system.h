// Start-up and shutdown of the platform layer, backend choice and process-level services.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// Chooses the backend: QUORVANE_VIDEO=headless gives the memory framebuffer with scripted input
// (QUORVANE_INPUT) and the virtual clock; otherwise the SDL window when the program registered
// it (RegisterSdlBackend), else headless. Returns false when no backend can start.
bool Startup();
void Shutdown();
// Puts the platform back as a process starts with it: the sound and the backend shut down, every
// virtual buffer, font and catalogue released, the visible page and the DAC black, the drawing
// state and the clip at their defaults, and the headless backend's script, clock and mouse
// forgotten (the script is read again at the next poll). The window backend stays registered.
void ResetPlatform();
bool Headless();
const char* BackendName();

// What happens when the window is closed: the game installs its orderly quit. Without a handler
// the process exits with status 0.
void SetCloseHandler(void (*handler)());

// Bytes of free memory; QUORVANE_FREE_MEMORY overrides the system's figure.
int64_t FreeMemoryBytes();

// Writes the visible page through the DAC as a PNG file. Returns false on failure.
bool WriteScreenPng(const std::string& path);

// Reads an environment variable; empty when unset.
std::string Env(const char* name);

}  // namespace plat
