// GIF pictures: shown into the current drawing target, palettes read, screen areas written.
//
// Display flags of the show operations (other bits are ignored):
//   bit 0 (1)  load the picture's colour table into the DAC as 6-bit values (8-bit >> 2): the
//              image's own table when it has one, else the global table. A table of n colours
//              sets DAC colours 0..n-1 and leaves the others alone.
//   bit 1 (2)  put the picture's top-left corner at the graphics cursor; without it the picture
//              goes to the image position stored in the file (target coordinates).
// So 3 shows a picture at the cursor with its palette (the game's pictures, which all carry the
// game palette, and saved screen areas), and 2 shows it at the cursor leaving the DAC alone
// (title pictures shown while the palette is black and then faded in to the file's table).
//
// Only the first image of a file is shown; extension blocks are passed over, so a transparent
// colour has no effect. Pictures are opaque: every pixel is written, colour 0 too, within the
// clip region. A picture is decoded whole before anything is drawn, so a truncated or corrupt
// file leaves the target and the DAC as they were. Interlaced images come out in row order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/catalog.h"

namespace plat {

constexpr int kGifSetPalette = 1;
constexpr int kGifAtCursor = 2;

constexpr int kGifMaxSide = 4096;  // larger images are neither shown nor written

// From memory: 0, or -3 when the data is no readable GIF.
int ShowGifMemory(const uint8_t* data, size_t size, int flags);
// A loose file by DOS name: 0; 1 when the file cannot be opened; -3 when it is no readable GIF.
int ShowGifFile(const std::string& dos_name, int flags);
// A catalogue entry: 0; -1 read or seek error; -2 no such entry; -3 not a GIF entry or no
// readable GIF.
int ShowGifEntry(CatalogHandle handle, const std::string& name, int flags);

// The global colour table of a GIF file as 768 6-bit values (a file without one gives its first
// image's table; colours beyond a smaller table are 0): 0; -1 the file is missing; -2 it is no
// GIF or has no colour table. out is left alone on failure.
int ReadGifPalette(const std::string& dos_name, uint8_t out[768]);
int ReadGifPaletteMemory(const uint8_t* data, size_t size, uint8_t out[768]);

// What the first blocks of a GIF say: the logical screen descriptor, and the first image
// descriptor when the data reaches it.
struct GifInfo {
    int width = 0;   // logical screen
    int height = 0;
    bool global_colour_table = false;
    int colour_table_size = 0;  // entries of the global table
    bool image_found = false;   // false when the data ends (or the trailer comes) before an image
    int image_left = 0;
    int image_top = 0;
    int image_width = 0;
    int image_height = 0;
    bool interlaced = false;
    bool local_colour_table = false;
    int local_table_size = 0;
};
// false when the data is no GIF ("GIF87a" or "GIF89a") or ends inside the screen descriptor or
// the global table. Extension blocks before the first image are passed over.
bool ReadGifInfo(const uint8_t* data, size_t size, GifInfo* info);
// The same for a catalogue entry: 0, -1, -2, or -3 when the entry is no GIF.
int ReadGifInfoEntry(CatalogHandle handle, const std::string& name, GifInfo* info);

// Encodes width x height palette indices (rows from the top) with a 256-colour table of 6-bit
// values (expanded with ExpandDac) as a plain GIF87a: one global table, one image recorded at
// (left, top) in a logical screen just large enough for it, no extension blocks. Empty on
// failure (bad sizes).
std::vector<uint8_t> EncodeGif(const uint8_t* pixels, int width, int height, const uint8_t palette6[768],
                               int left = 0, int top = 0);
// The same written to a file (through a temporary file); false when the write fails.
bool WriteGifFile(const std::string& dos_name, const uint8_t* pixels, int width, int height,
                  const uint8_t palette6[768]);
// Writes the rectangle x1..x2, y1..y2 (inclusive; reversed corners are swapped) of a buffer (the
// visible page by default) with the current DAC. Pixels outside the buffer are written as colour
// 0. The file records the rectangle's corner as its image position (0 for a corner left of or
// above the buffer), so showing it without bit 1 puts it back in place. False when the buffer is
// invalid, a side exceeds kGifMaxSide, or the write fails.
bool WriteBufferGif(const std::string& dos_name, int x1, int y1, int x2, int y2, int buffer = 0);

}  // namespace plat
