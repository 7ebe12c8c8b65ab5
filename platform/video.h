// Video pages, drawing and the DAC palette.
//
// The visible page is a 640x480 buffer of palette indices (handle kScreen). Off-screen pages are
// virtual buffers defined over memory the caller owns. All drawing goes into the current target,
// obeys the clip region, and uses inclusive rectangles: (x1, x2, y1, y2) covers x1..x2 and y1..y2.
#pragma once

#include <cstdint>

namespace plat {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kScreen = 0;       // handle of the visible page
constexpr int kMaxBuffers = 32;  // virtual buffers 1..kMaxBuffers-1

// --- video mode -------------------------------------------------------------------------------
bool VideoModeAvailable();  // the 640x480 256-colour page can be shown
void SetVideoMode();        // shows the visible page (opens the window), erases it
void RestoreVideoMode();    // closes the window / text mode again
bool VideoModeSet();

// --- virtual buffers --------------------------------------------------------------------------
// Registers width x height bytes at pixels as a buffer. Returns its handle (1..), or -1 when every
// slot is taken or the arguments are bad. The memory stays the caller's.
int DefineBuffer(uint8_t* pixels, int width, int height);
void ReleaseBuffer(int handle);
void ResetBuffers();  // releases every virtual buffer; the target goes back to the visible page
bool BufferValid(int handle);
int BufferWidth(int handle);
int BufferHeight(int handle);
uint8_t* BufferPixels(int handle);  // the visible page too; writes to it must be followed by MarkScreenDirty
// A number that changes whenever the buffer's pixels may have changed: drawn or copied into, its
// pixels handed out by BufferPixels, the handle defined or released. Two readings that give the
// same number saw the same pixels (0 for an invalid handle).
uint64_t BufferGeneration(int handle);

// Makes handle the drawing target; an invalid handle leaves the target unchanged and returns false.
bool SetTarget(int handle);
int Target();

// Copies src (x1..x2, y1..y2) to dst with its top-left at (dx, dy). Parts outside either buffer
// are skipped; the clip region does not apply. Overlapping copies within one buffer are safe.
void CopyRect(int src, int x1, int x2, int y1, int y2, int dst, int dx, int dy);
// The same, leaving the destination pixel where the source pixel is colour 0.
void CopyRectTransparent(int src, int x1, int x2, int y1, int y2, int dst, int dx, int dy);

// --- drawing into the current target ----------------------------------------------------------
void SetColor(int colour);
int Color();
void MoveTo(int x, int y);  // the graphics cursor
int CursorX();
int CursorY();

void Point(int x, int y);        // in the current colour
int GetPixel(int x, int y);      // colour at (x, y) of the target, -1 outside it
void LineTo(int x, int y);       // from the cursor; the cursor moves to (x, y)
void Line(int x1, int y1, int x2, int y2);
// From the cursor to (x, y) with a 16-bit pattern: bit 15 first, a set bit draws. The pattern
// restarts at every call. The cursor moves to (x, y).
void DashTo(int x, int y, uint16_t pattern);
// Connected segments through n points given as x0, y0, x1, y1, ...
void Polyline(const int* xy, int n);
void FillRect(int x1, int x2, int y1, int y2);
void DrawRect(int x1, int x2, int y1, int y2);  // outline
void Erase();                                    // whole target to colour 0, clip ignored

// Clip region, inclusive, in target coordinates; it is always also limited to the target.
void SetClip(int x1, int x2, int y1, int y2);
void ResetClip();  // no limit but the target's own edges
void GetClip(int* x1, int* x2, int* y1, int* y2);

// One byte per pixel, rows from the top, colour 0 not drawn, top-left corner at (x, y).
void DrawBitmap(const uint8_t* pixels, int width, int height, int x, int y);
void DrawBitmapMirrored(const uint8_t* pixels, int width, int height, int x, int y);
// Reads the w x h block with top-left (x, y) of the target into out (w * h bytes, rows from the
// top); pixels outside the target read as 0.
void ReadBlock(int x, int y, int width, int height, uint8_t* out);

// Called by any code that writes the visible page's pixels directly.
void MarkScreenDirty();

// --- DAC palette: 256 colours, three 6-bit components each (0..63) ------------------------------
void GetDac(uint8_t out[768]);
void SetDac(const uint8_t in[768]);  // all 256 colours at once; components above 63 are masked
void SetDacRange(int first, int count, const uint8_t* rgb);
constexpr uint8_t ExpandDac(uint8_t c) { return static_cast<uint8_t>(((c & 63) << 2) | ((c & 63) >> 4)); }

}  // namespace plat
