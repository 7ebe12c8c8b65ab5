/*
 * Returns fixed negative codes without reading a file or filling the palette buffer.
 */
#include "platform/gif.h"
namespace plat {
int ShowGifEntry(CatalogHandle, const std::string&, int) { return -2; }
int ReadGifPalette(const std::string&, uint8_t*) { return -1; }
}
