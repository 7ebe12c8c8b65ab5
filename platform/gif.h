// GIF pictures: showing them in the current drawing target, reading their colour tables, and
// writing page rectangles or raw images as GIF87a files.
//
// Showing. Only the first image of a file is shown; extension blocks are passed over, so a
// transparent-colour setting has no effect: a picture is opaque and colour 0 is drawn like any
// other colour. The pixels go straight into the target's memory within the clip region (the
// visible page is then marked dirty). A picture is decoded whole before anything is drawn, so a
// truncated or corrupt file leaves the target and the DAC as they were. Interlaced images are
// shown in their proper row order.
//
// Display flags (other bits are ignored):
//   kGifSetPalette (1)  load the picture's colour table into the DAC: the image's own table when
//                       it has one, else the global table; a table of n colours sets DAC colours
//                       0..n-1 (components 8-bit >> 2) and leaves the others alone.
//   kGifAtCursor   (2)  put the picture's top-left corner at the graphics cursor; without it the
//                       picture goes to the image position stored in the file.
// So flags 3 shows a background, the map or a saved screen area at the cursor and makes its
// colours current; flags 2 shows a picture at the cursor with the DAC untouched, which keeps a
// faded-out title picture black until it is faded in to the file's colour table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/catalog.h"
#include "platform/video.h"

namespace plat {

constexpr int kGifSetPalette = 1;
constexpr int kGifAtCursor = 2;

// Results of the show operations. The catalogue show also gives kCatReadError (-1) and
// kCatNoEntry (-2); kGifBadPicture equals kCatShort (-3), its "display error".
constexpr int kGifOk = 0;
constexpr int kGifNoFile = 1;        // the loose file cannot be opened
constexpr int kGifBadPicture = -3;   // not a GIF, truncated, corrupt, too large, or not a GIF entry
static_assert(kGifBadPicture == kCatShort, "a bad picture is the catalogue's display error");

// Results of the palette reads.
constexpr int kGifPaletteMissing = -1;  // the file cannot be opened
constexpr int kGifPaletteNotGif = -2;   // no GIF signature, or no colour table

constexpr int kGifMaxSide = 4096;  // larger images are refused

// What the first blocks of a GIF say, up to the first image descriptor.
struct GifInfo {
    int screen_width = 0;     // logical screen
    int screen_height = 0;
    bool global_table = false;
    int global_colours = 0;   // entries of the global table (2..256), 0 without one
    size_t global_offset = 0; // offset of the global table in the data
    // The first image; image_found is false when the data ends (or the trailer comes) before it.
    bool image_found = false;
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    bool local_table = false;
    int local_colours = 0;
    size_t local_offset = 0;
};

// Parses the signature ("GIF87a" or "GIF89a"), the screen descriptor, the global table and the
// blocks up to the first image descriptor. false when the data does not start as a GIF or ends
// inside the screen descriptor or the global table; a file cut off later still parses, with
// image_found false.
bool ReadGifInfo(const uint8_t* data, size_t size, GifInfo* out);
// The same for a catalogue entry (read whole): kCatOk, kCatReadError, kCatNoEntry, or kCatShort
// when the entry is no GIF.
int CatalogGifInfo(CatalogHandle handle, const std::string& name, GifInfo* out);

// Shows a GIF held in memory: kGifOk or kGifBadPicture.
int ShowGif(const uint8_t* data, size_t size, int flags);
// Shows a loose file by DOS name: kGifOk, kGifNoFile, or kGifBadPicture.
int ShowGifFile(const std::string& dos_name, int flags);
// Shows a catalogue entry of type GIF: kCatOk, kCatReadError, kCatNoEntry, or kGifBadPicture
// (also for an entry of another type).
int CatalogShowGif(CatalogHandle handle, const std::string& name, int flags);

// The global colour table as 768 six-bit components (8-bit >> 2); a file without a global table
// gives its first image's table. Colours beyond a smaller table are 0. out is untouched on failure.
// 0, kGifPaletteMissing, or kGifPaletteNotGif.
int ReadGifPalette(const std::string& dos_name, uint8_t out[768]);
int ReadGifPalette(const uint8_t* data, size_t size, uint8_t out[768]);  // 0 or kGifPaletteNotGif

// Encodes a width x height image of palette indices (rows from the top) as GIF87a: a logical
// screen just large enough for the image at (left, top), a 256-colour global table from the
// six-bit palette (expanded with ExpandDac), one image, no extension blocks. false on bad sizes.
bool EncodeGif(const uint8_t* pixels, int width, int height, const uint8_t palette[768], std::vector<uint8_t>& out,
               int left = 0, int top = 0);
// EncodeGif and WriteWholeFile (through a temporary file). false when the write fails.
bool WriteGifFile(const std::string& dos_name, const uint8_t* pixels, int width, int height,
                  const uint8_t palette[768]);
// Writes the rectangle x1..x2, y1..y2 (inclusive) of a buffer with the current DAC palette. The
// file records (x1, y1) as its image position, so showing it without kGifAtCursor puts it back
// in place. Pixels outside the buffer are written as colour 0. false for an invalid buffer, an
// empty or over-large rectangle, or a failed write.
bool WriteGifRect(const std::string& dos_name, int x1, int x2, int y1, int y2, int buffer = kScreen);

}  // namespace plat
