// The recording backend's log.
#include "platform/audio_record.h"

#include <cstdarg>

namespace plat::audio {
namespace {
// Keeps one record for each start and, when a log is open, writes a line of text for each event.
// Started appends a record; later changes and ends reach it through Open, and Ended closes it by
// filling in played_ms. Begin has to run first, because the times are worked out from its rate and
// base.
const char* Kind(bool music) { return music ? "sequence" : "sample"; }
}  // namespace

void Recorder::Begin(int rate, uint32_t base_ms, const std::string& log_path) {
    rate_ = rate;
    base_ms_ = base_ms;
    records.clear();
    if (!log_path.empty()) {
        log_ = std::fopen(log_path.c_str(), "w");
        // A log that cannot be opened is not fatal: log_ stays null, Log returns at once, and the
        // records are still kept.
        if (!log_) std::fprintf(stderr, "audio: cannot write the log %s\n", log_path.c_str());
    }
}

void Recorder::End() {
    if (log_) std::fclose(log_);
    log_ = nullptr;
}

// The product is taken in 64 bits and the division rounds down: at rate 44100 with base 200, frame
// 66150 gives 200 + 1500 = 1700.
uint32_t Recorder::Ms(uint64_t frame) const { return base_ms_ + static_cast<uint32_t>(frame * 1000 / rate_); }

void Recorder::Log(const char* format, ...) {
    if (!log_) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(log_, format, args);
    va_end(args);
    std::fputc('\n', log_);
    // Flushed after every line, so the file is up to date while the program runs.
    std::fflush(log_);
}

AudioRecord* Recorder::Open(bool music, int handle) {
    // Only the newest record of a handle counts. If that one has ended, the result is null and
    // older ones are not looked at.
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (it->music == music && it->handle == handle) return it->played_ms < 0 ? &*it : nullptr;
    return nullptr;
}

void Recorder::Started(bool music, int handle, const std::string& name, int volume, int loops, uint64_t frame) {
    AudioRecord r;
    r.music = music;
    r.handle = handle;
    r.name = name;
    r.volume = r.last_volume = volume;
    r.loops = loops;
    r.start_ms = Ms(frame);
    records.push_back(r);
    Log("%u start %s %d \"%s\" volume %d loops %d", r.start_ms, Kind(music), handle, name.c_str(), volume, loops);
}

void Recorder::VolumeSet(bool music, int handle, int volume, uint64_t frame) {
    if (AudioRecord* r = Open(music, handle)) {
        r->last_volume = volume;
        Log("%u volume %s %d \"%s\" %d", Ms(frame), Kind(music), handle, r->name.c_str(), volume);
    }
}

void Recorder::LoopsSet(bool music, int handle, int loops, uint64_t frame) {
    if (AudioRecord* r = Open(music, handle)) {
        r->loops = loops;
        Log("%u loops %s %d \"%s\" %d", Ms(frame), Kind(music), handle, r->name.c_str(), loops);
    }
}

void Recorder::Note(const char* what, bool music, int handle, uint64_t frame) {
    // Writes a line only; the record itself stays as it was.
    if (AudioRecord* r = Open(music, handle))
        Log("%u %s %s %d \"%s\"", Ms(frame), what, Kind(music), handle, r->name.c_str());
}

void Recorder::Ended(bool music, int handle, uint64_t frame) {
    if (AudioRecord* r = Open(music, handle)) {
        // A value of 0 or more marks the record as ended, so a second end for the same start finds
        // nothing open and is ignored.
        r->played_ms = Ms(frame) - r->start_ms;
        Log("%u end %s %d \"%s\" after %lld ms", Ms(frame), Kind(music), handle, r->name.c_str(),
            static_cast<long long>(r->played_ms));
    }
}

void Recorder::SampleEnded(int voice, uint64_t frame) { Ended(false, voice, frame); }
// The sequence is looked up under handle 0, so its start must be recorded with 0 too.
void Recorder::MusicEnded(uint64_t frame) { Ended(true, 0, frame); }

}  // namespace plat::audio
