// Showing the map picture and a background page, and saving a box area, as GIF.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/gif.h"
#include "platform/video.h"

namespace {

// Makes a synthetic picture of xor blocks with scattered specks, colours 0 to 40, for timing the
// GIF display and the GIF encoder. The display benchmark encodes once, then shows the result
// repeatedly in an off-screen page of the picture's size; the encode benchmark repeats only the
// encoding. Both count throughput in unpacked pixels, one byte each.
std::vector<uint8_t> Picture(int w, int h) {
    std::vector<uint8_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[y * w + x] = static_cast<uint8_t>(((x / 12) ^ (y / 9)) % 40 + ((x * y) % 97 == 0));
    return p;
}

void BM_GifShow(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::vector<uint8_t> pal(768);
    for (int i = 0; i < 768; ++i) pal[i] = static_cast<uint8_t>(i % 64);
    const std::vector<uint8_t> gif = plat::EncodeGif(Picture(w, h).data(), w, h, pal.data());
    std::vector<uint8_t> page(static_cast<size_t>(w) * h);
    const int handle = plat::DefineBuffer(page.data(), w, h);
    plat::SetTarget(handle);
    plat::MoveTo(0, 0);
    for (auto _ : state) benchmark::DoNotOptimize(plat::ShowGifMemory(gif.data(), gif.size(), 3));
    // The screen becomes the target again before the handle is released, so the target is not left
    // on a released buffer. The handle is defined over page's memory, so page must outlive it.
    plat::SetTarget(plat::kScreen);
    plat::ReleaseBuffer(handle);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(w) * h);
}
BENCHMARK(BM_GifShow)->Args({1716, 568})->Args({640, 480});

void BM_GifEncode(benchmark::State& state) {
    const int w = 350, h = 120;
    const std::vector<uint8_t> pic = Picture(w, h);
    const std::vector<uint8_t> pal(768, 0);
    for (auto _ : state) {
        std::vector<uint8_t> out = plat::EncodeGif(pic.data(), w, h, pal.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(w) * h);
}
BENCHMARK(BM_GifEncode);

}  // namespace
