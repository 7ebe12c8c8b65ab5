// Decoding and encoding an animation the size of the map window.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/flc.h"
#include "platform/flc_write.h"

namespace {

// Times the FLC writer and the decoder separately on synthetic frames built outside the timed
// loops. Decoding reads one encoded stream again and again; encoding repeats the whole writing,
// palette included. Both report throughput in frames.
constexpr int kW = 624, kH = 319, kFrames = 30;

std::vector<std::vector<uint8_t>> Frames() {
    std::vector<std::vector<uint8_t>> frames;
    for (int f = 0; f < kFrames; ++f) {
        std::vector<uint8_t> p(kW * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) p[y * kW + x] = static_cast<uint8_t>((x / 16 + y / 16) & 7);
        // The box moves 10 pixels right per frame and its colours depend on x and y alone, so
        // between frames only 10 columns at each side change: 2 * 10 * 80 = 1600 of 199056 pixels.
        for (int y = 40; y < 120; ++y)
            for (int x = 10 * f; x < 10 * f + 90; ++x) p[y * kW + x] = static_cast<uint8_t>(100 + (x ^ y) % 20);
        frames.push_back(std::move(p));
    }
    return frames;
}

std::vector<uint8_t> Encode(const std::vector<std::vector<uint8_t>>& frames) {
    std::vector<uint8_t> pal(768);
    for (int i = 0; i < 768; ++i) pal[i] = static_cast<uint8_t>(i);
    plat::FlcWriter w(kW, kH, 70);
    for (const auto& f : frames) w.AddFrame(f.data(), pal.data());
    return w.Finish();
}

void BM_FlcDecode(benchmark::State& state) {
    const std::vector<uint8_t> flc = Encode(Frames());
    plat::FlcDecoder dec;
    for (auto _ : state) {
        // Opening again lets the one decoder start from the first frame in each iteration.
        dec.Open(flc.data(), flc.size());
        while (dec.Next() == plat::FlcResult::kOk) {
        }
        benchmark::DoNotOptimize(dec.Pixels()[0]);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_FlcDecode);

void BM_FlcEncode(benchmark::State& state) {
    const auto frames = Frames();
    for (auto _ : state) benchmark::DoNotOptimize(Encode(frames).size());
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_FlcEncode);

}  // namespace
