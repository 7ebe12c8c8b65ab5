// Mixing of the sample voices and the music sequence.
#include "platform/mixer.h"

#include <algorithm>

#include "platform/synth.h"

namespace plat::audio {

// --- music ------------------------------------------------------------------------------------

void MusicPlayer::Load(XmidiSequence seq) {
    Stop();
    seq_ = std::move(seq);
    loaded_ = true;
    loops_ = 1;
    volume_ = kMaxVolume;
}

void MusicPlayer::Unload() {
    Stop();
    seq_ = XmidiSequence{};
    loaded_ = false;
}

// Only rewinds and sets flags; the synth itself is touched in the next Render, which does the
// reset before any event is sent.
void MusicPlayer::Start() {
    if (!loaded_) return;
    marks_.clear();
    next_ = 0;
    frame_ = 0;
    loops_done_ = 0;
    state_ = PlayState::Playing;
    reset_synth_ = true;
}

void MusicPlayer::Stop() {
    if (state_ != PlayState::Done) silence_synth_ = true;
    state_ = PlayState::Done;
}

// Position and loop marks are kept, so Resume carries on from the same frame. Notes cut off here
// are not struck again.
void MusicPlayer::Pause() {
    if (state_ != PlayState::Playing) return;
    state_ = PlayState::Paused;
    silence_synth_ = true;
}

void MusicPlayer::Resume() {
    if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

void MusicPlayer::SetVolume(int volume) { volume_ = std::clamp(volume, 0, kMaxVolume); }

// Render has already stepped next_ past this event, so a mark points at the first event inside the
// loop. With data2 = 2, the first 117 lowers left to 1 and jumps back, the second lowers it to 0
// and drops the mark: two passes in all.
bool MusicPlayer::LoopControl(const MidiEvent& e, uint64_t event_frame, Synth* synth) {
    if ((e.status & 0xF0) != 0xB0 || (e.data1 != 116 && e.data1 != 117)) return false;
    if (e.data1 == 116) {
        if (marks_.size() < 4) marks_.push_back({next_, event_frame, e.data2 == 0 ? -1 : e.data2});
        return true;
    }
    if (marks_.empty()) return true;
    LoopMark& m = marks_.back();
    // A loop of no length is left at once, or it would never let time pass.
    if (e.data2 >= 64 && event_frame > m.frame && (m.left < 0 || --m.left > 0)) {
        // Both must go back together, as event times are absolute and are compared with frame_.
        next_ = m.next;
        frame_ = m.frame;
        if (synth) synth->NotesOff();
    } else {
        marks_.pop_back();
    }
    return true;
}

// Alternates between sending the events that are due and rendering up to the next event or the end
// of the pass. Without a synth the position, loops and end still advance as they would with one.
bool MusicPlayer::Render(Synth* synth, int* acc, size_t frames, int rate, size_t* end_offset) {
    if (synth && reset_synth_) synth->Reset();
    if (synth && silence_synth_ && !reset_synth_) synth->NotesOff();
    reset_synth_ = silence_synth_ = false;
    const float gain = static_cast<float>(volume_) / kMaxVolume;
    size_t done = 0;
    bool ended = false;
    while (state_ == PlayState::Playing && done < frames) {
        const uint64_t length_frame = static_cast<uint64_t>(seq_.length) * rate / kXmidiTicksPerSecond;
        while (next_ < seq_.events.size()) {
            const MidiEvent& e = seq_.events[next_];
            // Computed from the absolute tick each time, so rounding errors do not add up over the
            // sequence.
            const uint64_t at = static_cast<uint64_t>(e.tick) * rate / kXmidiTicksPerSecond;
            if (at > frame_) break;
            // Must come before LoopControl, which stores next_ in a mark or overwrites it to jump
            // back.
            ++next_;
            if (!LoopControl(e, at, synth) && synth) synth->Send(e);
        }
        if (frame_ >= length_frame) {
            ++loops_done_;
            // A sequence of length 0 ends even when set to loop endlessly; otherwise this loop
            // would spin without any frame being rendered.
            if (seq_.length == 0 || (loops_ != 0 && loops_done_ >= loops_)) {
                state_ = PlayState::Done;
                ended = true;
                if (end_offset) *end_offset = done;
                if (synth) synth->NotesOff();
                break;
            }
            next_ = 0;
            frame_ = 0;
            marks_.clear();
            if (synth) synth->NotesOff();
            continue;
        }
        // Everything due has been sent and the pass is not over, so until lies beyond frame_ and
        // each round renders at least one frame.
        uint64_t until = length_frame;
        if (next_ < seq_.events.size())
            until = std::min<uint64_t>(until, static_cast<uint64_t>(seq_.events[next_].tick) * rate /
                                                  kXmidiTicksPerSecond);
        const size_t n = static_cast<size_t>(std::min<uint64_t>(until - frame_, frames - done));
        if (synth && acc) synth->RenderAdd(acc + done * 2, n, gain);
        frame_ += n;
        done += n;
    }
    // Released notes ring on after a stop or pause.
    if (synth && acc && done < frames) synth->RenderAdd(acc + done * 2, frames - done, gain);
    return ended;
}

// --- voices -----------------------------------------------------------------------------------

int Mixer::AllocateVoice() {
    for (int v = 0; v < kVoices; ++v)
        if (!voices_[v].allocated) {
            voices_[v] = Voice{};
            voices_[v].allocated = true;
            return v;
        }
    return -1;
}

void Mixer::ReleaseVoice(int v) {
    if (!voice(v)) return;
    // Stopping comes before the wipe, so that the listener still hears of a voice that was
    // playing.
    StopVoice(v);
    voices_[v] = Voice{};
}

Voice* Mixer::voice(int v) {
    if (v < 0 || v >= kVoices || !voices_[v].allocated) return nullptr;
    return &voices_[v];
}

void Mixer::StartVoice(int v) {
    Voice* s = voice(v);
    if (!s) return;
    s->pos = 0;
    s->loops_done = 0;
    // An empty sample must not enter Playing: with a length of 0, the loop in MixChunk would never
    // move forward.
    s->state = s->pcm.empty() ? PlayState::Done : PlayState::Playing;
}

void Mixer::StopVoice(int v) {
    Voice* s = voice(v);
    // A voice that is already done reports nothing, so one playback gives one SampleEnded.
    if (!s || s->state == PlayState::Done) return;
    s->state = PlayState::Done;
    if (listener_) listener_->SampleEnded(v, frames_);
}

void Mixer::StopMusic() {
    // Read before Stop, which overwrites the state.
    const bool was = music_.state() != PlayState::Done;
    music_.Stop();
    if (was && listener_) listener_->MusicEnded(frames_);
}

int Mixer::VoicesPlaying() const {
    int n = 0;
    for (const Voice& s : voices_) n += s.allocated && s.state == PlayState::Playing;
    return n;
}

// Working in chunks bounds the size of acc_: 2500 frames are mixed as 1024, 1024 and 452.
void Mixer::Mix(int16_t* out, size_t frames) {
    constexpr size_t kChunk = 1024;
    while (frames) {
        const size_t n = std::min(frames, kChunk);
        MixChunk(out, n);
        if (out) out += n * 2;
        frames -= n;
    }
}

// frames_ stays at the chunk's start until the last line, so adding an offset within the chunk
// gives listeners the exact frame of an end.
void Mixer::MixChunk(int16_t* out, size_t frames) {
    int* acc = nullptr;
    if (out) {
        // Sums are kept in int and clipped once at the end, so loud voices can cancel each other
        // out before any clipping.
        acc_.assign(frames * 2, 0);
        acc = acc_.data();
    }
    for (int v = 0; v < kVoices; ++v) {
        Voice& s = voices_[v];
        if (!s.allocated || s.state != PlayState::Playing) continue;
        const size_t length = s.pcm.size() / 2;
        size_t done = 0;
        while (done < frames) {
            // A short sample wraps within the chunk: with length 100, pos 90 and 30 frames wanted,
            // it takes 10, restarts and takes 20.
            const size_t n = std::min(frames - done, length - s.pos);
            if (acc) {
                const int16_t* src = s.pcm.data() + s.pos * 2;
                int* dst = acc + done * 2;
                for (size_t i = 0; i < n * 2; ++i) dst[i] += src[i] * s.volume / kMaxVolume;
            }
            s.pos += n;
            done += n;
            if (s.pos >= length) {
                s.pos = 0;
                ++s.loops_done;
                if (s.loops != 0 && s.loops_done >= s.loops) {
                    s.state = PlayState::Done;
                    if (listener_) listener_->SampleEnded(v, frames_ + done);
                    break;
                }
            }
        }
    }
    size_t end_offset = 0;
    // Runs after the voices and adds to the same acc; with no output it gets no synth and only
    // keeps time.
    if (music_.Render(out ? synth_ : nullptr, acc, frames, rate_, &end_offset) && listener_)
        listener_->MusicEnded(frames_ + end_offset);
    if (out)
        for (size_t i = 0; i < frames * 2; ++i) out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
    frames_ += frames;
}

}  // namespace plat::audio
