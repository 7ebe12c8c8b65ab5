// GIF pictures: shown into the current drawing target, palettes read, screen areas written.
//
// Display flags of the show operations:
//   bit 0 (1)  load the picture's colour table into the DAC (as 6-bit values)
//   bit 1 (2)  put the picture's top-left corner at the graphics cursor; without it the picture
//              goes to the image position stored in the file, taken from the cursor
// So 3 shows a picture at the cursor with its palette (the game's pictures, which all carry the
// game palette), and 2 shows it at the cursor leaving the DAC alone (title pictures shown while
// the palette is black and then faded in).
// Pictures are opaque: every pixel is written, colour 0 too, within the clip region.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/catalog.h"

namespace plat {

constexpr int kGifSetPalette = 1;
constexpr int kGifAtCursor = 2;

// From memory: 0, or -3 when the data is no readable GIF.
int ShowGifMemory(const uint8_t* data, size_t size, int flags);
// A loose file by DOS name: 0; 1 when the file cannot be opened; -3 when it is no readable GIF.
int ShowGifFile(const std::string& dos_name, int flags);
// A catalogue entry: 0; -1 read or seek error; -2 no such entry; -3 not a GIF entry or no
// readable GIF.
int ShowGifEntry(CatalogHandle handle, const std::string& name, int flags);

// The colour table of a GIF file as 768 6-bit values: 0; -1 the file is missing; -2 it is no GIF.
int ReadGifPalette(const std::string& dos_name, uint8_t out[768]);
int ReadGifPaletteMemory(const uint8_t* data, size_t size, uint8_t out[768]);

struct GifInfo {
    int width = 0;
    int height = 0;
    bool global_colour_table = false;
    int colour_table_size = 0;  // entries
};
// Reads the logical screen descriptor only; false when the data is no GIF.
bool ReadGifInfo(const uint8_t* data, size_t size, GifInfo* info);

// Encodes width x height palette indices with a 256-colour table of 6-bit values as a plain
// GIF87a (one global table, one image, no extension blocks). Empty on failure.
std::vector<uint8_t> EncodeGif(const uint8_t* pixels, int width, int height, const uint8_t palette6[768]);
// The same written to a file (through a temporary file); false when the write fails.
bool WriteGifFile(const std::string& dos_name, const uint8_t* pixels, int width, int height,
                  const uint8_t palette6[768]);
// Writes the rectangle x1..x2, y1..y2 of a buffer (the visible page by default) with the current
// DAC. False when the write fails or the rectangle is empty.
bool WriteBufferGif(const std::string& dos_name, int x1, int y1, int x2, int y2, int buffer = 0);

}  // namespace plat
