// The software mixer: sample voices and the music sequence summed into 16-bit stereo at one rate.
// Not thread-safe by itself; the audio layer serialises calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/xmidi.h"

namespace plat::audio {

class Synth;

enum class PlayState { Done, Playing, Paused };

constexpr int kMaxVolume = 127;

// Told when a voice or the music ends by itself or is stopped; frame is the mixer's frame count
// at that moment.
struct MixerListener {
    virtual ~MixerListener() = default;
    virtual void SampleEnded(int voice, uint64_t frame) = 0;
    virtual void MusicEnded(uint64_t frame) = 0;
};

struct Voice {
    bool allocated = false;
    std::vector<int16_t> pcm;  // interleaved stereo at the mixer's rate
    size_t pos = 0;            // next frame
    int volume = kMaxVolume;   // 0..127
    int loops = 1;             // 1 once, n times, 0 endlessly
    int loops_done = 0;
    PlayState state = PlayState::Done;
};

// Controller 116 opens a loop played data2 times (0: endlessly); controller 117 with data2 of
// 64 or more goes back to its start, below 64 leaves the loop. Loops nest four deep.
class MusicPlayer {
public:
    void Load(XmidiSequence seq);  // stops what plays; loop count 1, volume 127
    void Unload();
    void Start();                  // from the beginning
    void Stop();
    void Pause();
    void Resume();
    void SetLoops(int loops) { loops_ = loops < 0 ? 0 : loops; }
    void SetVolume(int volume);
    int volume() const { return volume_; }
    int loops() const { return loops_; }
    PlayState state() const { return state_; }
    bool loaded() const { return loaded_; }

    // Plays frames at rate: events go to synth (when there is one) whose output is added to acc.
    // Returns true when the sequence ended during these frames (at *end_offset).
    bool Render(Synth* synth, int* acc, size_t frames, int rate, size_t* end_offset);

private:
    struct LoopMark {
        size_t next;     // the event after the loop's start
        uint64_t frame;  // where the loop starts
        int left;        // passes still to play, -1 endlessly
    };
    // Handles a loop controller; true when it was one.
    bool LoopControl(const MidiEvent& e, uint64_t event_frame, Synth* synth);

    XmidiSequence seq_;
    std::vector<LoopMark> marks_;
    bool loaded_ = false;
    size_t next_ = 0;          // next event
    uint64_t frame_ = 0;       // frames played in the current pass
    int loops_ = 1, loops_done_ = 0;
    int volume_ = kMaxVolume;
    PlayState state_ = PlayState::Done;
    bool reset_synth_ = false;  // the synth needs a reset before the next output
    bool silence_synth_ = false;
};

class Mixer {
public:
    static constexpr int kVoices = 8;

    explicit Mixer(int rate) : rate_(rate) {}
    int rate() const { return rate_; }
    void SetSynth(Synth* synth) { synth_ = synth; }
    void SetListener(MixerListener* listener) { listener_ = listener; }
    uint64_t frames_mixed() const { return frames_; }

    int AllocateVoice();  // -1 when all are taken
    void ReleaseVoice(int v);
    Voice* voice(int v);  // nullptr for a bad or free handle
    void StartVoice(int v);
    void StopVoice(int v);
    int VoicesPlaying() const;
    MusicPlayer& music() { return music_; }
    void StopMusic();

    // Mixes frames of interleaved stereo into out; with out == nullptr the voices and the music
    // advance but nothing is synthesised (a virtual device that nobody hears).
    void Mix(int16_t* out, size_t frames);

private:
    void MixChunk(int16_t* out, size_t frames);

    int rate_;
    Voice voices_[kVoices];
    MusicPlayer music_;
    Synth* synth_ = nullptr;
    MixerListener* listener_ = nullptr;
    uint64_t frames_ = 0;
    std::vector<int> acc_;
};

}  // namespace plat::audio
