// Internal to the platform layer: the sound device a backend supplies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat::detail {

struct AudioDeviceOps {
    const char* name;
    // Opens the device for 16-bit stereo; *rate holds the rate wanted and receives the rate
    // obtained. pull fills frames of interleaved stereo and is called on the device's thread.
    bool (*open)(int* rate, const std::string& device, void (*pull)(int16_t* out, size_t frames),
                 std::string* error);
    void (*close)();
};

void SetAudioDeviceOps(const AudioDeviceOps* ops);

}  // namespace plat::detail
