// Internal: the recording backend's log of starts, changes and ends.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/mixer.h"

namespace plat::audio {

// Gathers starts and changes from direct calls and ends from the MixerListener overrides, all
// timed in mixer frames, into a list of records and an optional text log.
class Recorder : public MixerListener {
public:
    void Begin(int rate, uint32_t base_ms, const std::string& log_path);
    void End();
    void Started(bool music, int handle, const std::string& name, int volume, int loops, uint64_t frame);
    void VolumeSet(bool music, int handle, int volume, uint64_t frame);
    void LoopsSet(bool music, int handle, int loops, uint64_t frame);
    void Note(const char* what, bool music, int handle, uint64_t frame);  // pause, resume
    void SampleEnded(int voice, uint64_t frame) override;
    void MusicEnded(uint64_t frame) override;

    // In order of starting, which Open relies on; End leaves it readable and Begin empties it.
    std::vector<AudioRecord> records;

private:
    // The pointer goes into records, so the next Started may invalidate it.
    AudioRecord* Open(bool music, int handle);
    uint32_t Ms(uint64_t frame) const;
    // The implicit this counts as argument 1, hence 2 and 3.
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Ended(bool music, int handle, uint64_t frame);

    int rate_ = 1;
    uint32_t base_ms_ = 0;
    FILE* log_ = nullptr;
};

}  // namespace plat::audio
