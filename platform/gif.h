// Placeholder until the picture layer lands.
#pragma once
#include <cstdint>
#include <string>
#include "platform/catalog.h"
namespace plat {
int ShowGifEntry(CatalogHandle handle, const std::string& name, int flags);
int ReadGifPalette(const std::string& dos_name, uint8_t out[768]);
}
