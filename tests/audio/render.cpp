// Plays an event sound or music through the SDL sound device for a while, so that the disk
// driver (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=PATH) writes the mixed output to a file.
//   qv_audio_render sound|music VOLUME MILLISECONDS [FILE]
// Without FILE the sound is a made-up rumble of whole periods, looped so that it fills the time,
// and the music a short phrase of our own; with FILE it is that WAV or XMIDI file (sequence 0).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/audio.h"
#include "platform/sdl_backend.h"
#include "platform/xmidi_write.h"
#include "tests/audio_fixture.h"

namespace {

std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> Phrase() {
    using plat::audio::ScoreEvent;
    std::vector<ScoreEvent> score = {{0, 0xC0, 48, 0, 0}, {0, 0xC1, 32, 0, 0}};  // strings, bass
    const uint8_t melody[] = {62, 65, 69, 67, 65, 64, 62, 57};
    for (int i = 0; i < 8; ++i) {
        score.push_back({static_cast<uint32_t>(i * 30), 0x90, melody[i], 100, 28});
        if (i % 2 == 0) score.push_back({static_cast<uint32_t>(i * 30), 0x91, 38, 90, 58});
    }
    return plat::audio::WriteXmidi({score});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: qv_audio_render sound|music VOLUME MILLISECONDS [FILE]\n");
        return 2;
    }
    const std::string what = argv[1];
    const int volume = std::atoi(argv[2]);
    const int ms = std::atoi(argv[3]);
    setenv("QUORVANE_AUDIO", "device", 1);
    plat::RegisterSdlAudio();
    const plat::AudioDrivers d = plat::AudioStartup();
    std::vector<uint8_t> image;
    if (what == "sound") {
        if (!d.digital) return std::fprintf(stderr, "no digital driver\n"), 1;
        image = argc > 4 ? ReadFile(argv[4]) : audio_fixture::ToneWav(22050, 11025, 110, 12000);
        const int h = plat::AllocateSample();
        if (!plat::SetSampleWav(h, image.data(), image.size(), "sound"))
            return std::fprintf(stderr, "%s\n", plat::AudioLastError().c_str()), 1;
        plat::SetSampleVolume(h, volume);
        plat::SetSampleLoopCount(h, 0);
        plat::StartSample(h);
    } else {
        if (!d.midi) return std::fprintf(stderr, "no MIDI driver\n"), 1;
        image = argc > 4 ? ReadFile(argv[4]) : Phrase();
        const int q = plat::AllocateSequence();
        if (!plat::InitSequence(q, image.data(), image.size(), 0, "music"))
            return std::fprintf(stderr, "%s\n", plat::AudioLastError().c_str()), 1;
        plat::SetSequenceVolume(q, volume);
        plat::StartSequence(q);
        plat::SetSequenceLoopCount(q, 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    plat::AudioShutdown();
    return 0;
}
