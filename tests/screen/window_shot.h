// For the reference-screen programs: writes what the SDL window shows as a PNG, so that it can be
// compared with the reference the headless backend made.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/sdl_testing.h"
#include "platform/video.h"

namespace screenshot {

inline bool WriteWindowShot(const std::string& path) {
    std::vector<uint32_t> frame;
    if (!plat::sdl_testing::ReadWindowFrame(&frame)) return false;
    std::vector<uint8_t> rgb(frame.size() * 3);
    for (size_t i = 0; i < frame.size(); ++i) {
        rgb[i * 3] = static_cast<uint8_t>(frame[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(frame[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(frame[i]);
    }
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = plat::kScreenWidth;
    img.height = plat::kScreenHeight;
    img.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&img, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

}  // namespace screenshot
