// Writing FLC animations from whole 8-bit frames: the first frame run-length coded with its full
// palette, each later frame as a word delta against the one before (or run-length coded, or
// copied, whichever is smallest), palette packets only for colours that changed, and the ring
// frame that turns the last frame back into the first.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

class FlcWriter {
public:
    FlcWriter(int width, int height, uint32_t speed_ms);

    // pixels: width x height palette indices, rows from the top. palette: 256 colours of three
    // components 0..255. Returns false when the writer was given bad sizes.
    bool AddFrame(const uint8_t* pixels, const uint8_t* palette);
    int Frames() const { return frames_; }

    // The whole file: header, frames and ring frame. Empty without frames or with bad sizes.
    std::vector<uint8_t> Finish() const;

private:
    std::vector<uint8_t> EncodeFrame(const uint8_t* prev_pixels, const uint8_t* prev_palette, const uint8_t* pixels,
                                     const uint8_t* palette) const;

    int width_, height_;
    uint32_t speed_ms_;
    bool valid_;
    int frames_ = 0;
    std::vector<uint8_t> body_;       // frame chunks in order
    uint32_t second_offset_ = 0;      // offset of frame 1 within body_
    std::vector<uint8_t> first_pixels_, first_palette_;
    std::vector<uint8_t> last_pixels_, last_palette_;
};

// Run-length (BRUN) and word-delta (SS2) chunk bodies, without the six-byte chunk header.
std::vector<uint8_t> FlcEncodeByteRun(const uint8_t* pixels, int width, int height);
std::vector<uint8_t> FlcEncodeDelta(const uint8_t* prev, const uint8_t* pixels, int width, int height);

}  // namespace plat
