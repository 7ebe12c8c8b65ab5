// The mixer's cost per device buffer: three effects (the most the game plays at once) and the
// resampling of an effect when it is loaded.
#include <benchmark/benchmark.h>

#include "platform/mixer.h"
#include "platform/wav.h"

namespace {

void BM_MixThreeVoices(benchmark::State& state) {
    plat::audio::Mixer m(44100);
    for (int i = 0; i < 3; ++i) {
        const int v = m.AllocateVoice();
        plat::audio::Voice* s = m.voice(v);
        s->pcm.resize(44100 * 2);
        for (size_t j = 0; j < s->pcm.size(); ++j) s->pcm[j] = static_cast<int16_t>((j * 37 + i * 1000) % 20000 - 10000);
        s->volume = 100;
        s->loops = 0;
        m.StartVoice(v);
    }
    std::vector<int16_t> out(1024 * 2);
    for (auto _ : state) {
        m.Mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixThreeVoices);

void BM_ResampleOneSecond(benchmark::State& state) {
    std::vector<int16_t> in(22050 * 2);
    for (size_t j = 0; j < in.size(); ++j) in[j] = static_cast<int16_t>(j * 13 % 30000);
    for (auto _ : state) benchmark::DoNotOptimize(plat::audio::ResampleStereo(in, 22050, 44100));
}
BENCHMARK(BM_ResampleOneSecond);

}  // namespace
