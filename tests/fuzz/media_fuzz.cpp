// Fuzzes the sound readers: the first byte chooses the WAV reader or the XMIDI reader. Bad data
// must be refused with a message, never read out of bounds; what is accepted must be consistent.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/wav.h"
#include "platform/xmidi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string error;
    if (data[0] & 1) {
        plat::audio::WavFormat f;
        std::vector<int16_t> pcm;
        if (plat::audio::ParseWav(data + 1, size - 1, &f, &pcm, &error)) {
            if (pcm.size() != f.frames * 2) __builtin_trap();
            const auto out = plat::audio::ResampleStereo(pcm, f.rate, 44100);
            if (!pcm.empty() && out.empty()) __builtin_trap();
        } else if (error.empty()) {
            __builtin_trap();
        }
    } else {
        std::vector<plat::audio::XmidiSequence> seqs;
        if (plat::audio::ParseXmidi(data + 1, size - 1, &seqs, &error)) {
            for (const auto& s : seqs)
                for (size_t i = 0; i < s.events.size(); ++i)
                    if (s.events[i].tick > s.length || (i && s.events[i].tick < s.events[i - 1].tick) ||
                        plat::audio::MidiDataBytes(s.events[i].status) == 0)
                        __builtin_trap();
        } else if (error.empty()) {
            __builtin_trap();
        }
    }
    return 0;
}
