// The SDL2 sound device: a callback on SDL's audio thread pulls the mixed output.
// With SDL_AUDIODRIVER=disk the output goes to SDL_DISKAUDIOFILE as raw samples instead.
#include "platform/audio_backend.h"
#include "platform/sdl/sdl_library.h"
#include "platform/sdl_backend.h"

namespace plat::sdl {
namespace {

SDL_AudioDeviceID g_device = 0;
void (*g_pull)(int16_t*, size_t) = nullptr;

void Callback(void*, Uint8* stream, int length) {
    g_pull(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 4);
}

void CloseAudio() {
    if (!SdlLoaded()) return;  // nothing of SDL was ever opened
    if (g_device) api.CloseAudioDevice(g_device);
    g_device = 0;
    if (api.WasInit(SDL_INIT_AUDIO)) api.QuitSubSystem(SDL_INIT_AUDIO);
}

bool OpenAudio(int* rate, const std::string& device, void (*pull)(int16_t*, size_t), std::string* error) {
    CloseAudio();
    if (!LoadSdl(error)) return false;
    if (api.InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = api.GetError();
        return false;
    }
    g_pull = pull;
    SDL_AudioSpec want{}, have{};
    want.freq = *rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    g_device = api.OpenAudioDevice(device.empty() ? nullptr : device.c_str(), 0, &want, &have,
                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (g_device == 0) {
        *error = api.GetError();
        api.QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    *rate = have.freq;
    api.PauseAudioDevice(g_device, 0);
    return true;
}

const detail::AudioDeviceOps kAudioOps = {"sdl", OpenAudio, CloseAudio};

}  // namespace
}  // namespace plat::sdl

namespace plat {
void RegisterSdlAudio() { detail::SetAudioDeviceOps(&sdl::kAudioOps); }
}  // namespace plat
