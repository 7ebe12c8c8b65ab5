// FLI/FLC animations: the 128-byte header, a frame decoder into its own memory frame, and
// playback into the current drawing target with the palette chunks going to the DAC.
//
// An animation is played from memory the caller owns and keeps alive while it plays. Every chunk
// size, count and run is checked against the data and the frame; a truncated or inconsistent
// file stops with an error result and never reads or writes outside its buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

constexpr int kFlcHeaderSize = 128;
constexpr uint16_t kFliMagic = 0xAF11;  // speed in 1/70 s
constexpr uint16_t kFlcMagic = 0xAF12;  // speed in milliseconds
constexpr uint16_t kFlcFrameType = 0xF1FA;
constexpr uint16_t kFlcPrefixType = 0xF100;
constexpr int kFlcMaxSide = 2048;  // larger frames are refused

// Sub-chunk types of a frame.
enum FlcChunk : uint16_t {
    kFlcColor256 = 4,   // palette packets, components 0..255
    kFlcDeltaFlc = 7,   // word-oriented line delta (SS2)
    kFlcColor64 = 11,   // palette packets, components 0..63
    kFlcDeltaFli = 12,  // byte-oriented line delta (LC)
    kFlcBlack = 13,     // whole frame colour 0
    kFlcByteRun = 15,   // whole frame, run-length coded (BRUN)
    kFlcCopy = 16,      // whole frame, uncompressed
    kFlcStamp = 18,     // postage-stamp preview, skipped
};

enum class FlcResult {
    kOk,         // a frame was decoded (and shown)
    kEnd,        // every frame has been shown
    kStopped,    // the stop key ended playback
    kBadHeader,  // not an FLI/FLC file, or sizes out of range
    kTruncated,  // a chunk runs past the end of the data
    kCorrupt,    // a chunk's size, count or runs do not fit
};
const char* FlcResultText(FlcResult r);

struct FlcHeader {
    uint32_t size = 0;  // file size as the header states it
    bool fli = false;   // FLI rather than FLC
    int frames = 0;     // without the ring frame
    int width = 0;
    int height = 0;
    int depth = 0;
    int flags = 0;
    uint32_t speed_ms = 0;       // display time of one frame
    uint32_t first_frame = 0;    // offset of the first frame chunk
};

// Reads the header from the first kFlcHeaderSize bytes of data (more may follow).
FlcResult ParseFlcHeader(const uint8_t* data, size_t size, FlcHeader* out);

// Decodes an animation frame by frame into its own width x height frame and 256-colour palette.
class FlcDecoder {
public:
    FlcResult Open(const uint8_t* data, size_t size);
    const FlcHeader& Header() const { return header_; }
    int FrameCount() const { return header_.frames; }
    int Width() const { return header_.width; }
    int Height() const { return header_.height; }
    // Index of the frame now in Pixels(): -1 before the first.
    int Frame() const { return frame_; }

    // Decodes the next frame; kEnd once the last frame has been decoded. After an error every
    // further call returns that error.
    FlcResult Next();
    // Back to frame 0: through the ring frame when the last frame is shown and the file has one,
    // otherwise by clearing and decoding the first frame again.
    FlcResult Loop();
    // Before the first frame again: frame and palette cleared.
    void Rewind();

    const uint8_t* Pixels() const { return pixels_.data(); }  // rows from the top
    const uint8_t* Palette() const { return palette_; }       // 768 six-bit values
    // What the last decoded frame changed: a palette range, and rows y1..y2 (whole width).
    bool PaletteChanged(int* first, int* count) const;
    bool RowsChanged(int* y1, int* y2) const;

private:
    FlcResult DecodeFrameAt(size_t* pos);
    FlcResult DecodeChunk(uint16_t type, const uint8_t* p, size_t n);
    FlcResult Fail(FlcResult r) { error_ = r; return r; }

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    FlcHeader header_;
    std::vector<uint8_t> pixels_;
    uint8_t palette_[768] = {};
    size_t pos_ = 0;          // next frame chunk
    size_t second_pos_ = 0;   // frame chunk after frame 0, where a loop resumes
    int frame_ = -1;
    FlcResult error_ = FlcResult::kOk;
    int pal_lo_ = 256, pal_hi_ = -1;
    int row_lo_ = 1 << 30, row_hi_ = -1;
};

// Playback through the platform: the top-left corner is where the graphics cursor stood at
// Open. Each shown frame copies the rows it changed into the current target (clip region
// honoured, colour 0 drawn), sends a palette change to the DAC, and marks the visible page dirty
// when it is the target.
class FlcPlayer {
public:
    FlcResult Open(const uint8_t* data, size_t size);
    int FrameCount() const { return decoder_.FrameCount(); }
    int Frame() const { return decoder_.Frame(); }
    const FlcDecoder& Decoder() const { return decoder_; }
    uint32_t SpeedMs() const { return decoder_.Header().speed_ms; }
    void MoveTo(int x, int y) { x_ = x; y_ = y; }

    FlcResult ShowNext();  // decodes and shows the next frame
    FlcResult ShowLoop();  // shows frame 0 again (see FlcDecoder::Loop)
    void Rewind() { decoder_.Rewind(); }

private:
    void Show();
    FlcDecoder decoder_;
    int x_ = 0, y_ = 0;
};

enum class FlcStopKey { kNone, kEsc, kAnyKey };

// Plays the animation at the graphics cursor `times` times (at least once), each frame shown for
// the header's speed (plat::Delay). After each frame the keyboard is read without waiting when
// stop is not kNone; the stop key ends playback with kStopped. Returns kEnd when every frame was
// shown, or the error that stopped it. frames_shown, when given, counts the frames drawn.
// An event animation is PlayFlc(data, size, 1, FlcStopKey::kNone); the opening titles play with
// FlcStopKey::kEsc and take kStopped as the titles cut short.
FlcResult PlayFlc(const uint8_t* data, size_t size, int times, FlcStopKey stop, int* frames_shown = nullptr);

}  // namespace plat
