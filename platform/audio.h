// Sound: sample handles for WAV effects and one music sequence handle for XMIDI music, mixed in
// software and played through the audio backend.
//
// QUORVANE_AUDIO chooses the backend: "none" plays nothing (no drivers); "record" plays into a
// virtual device on the platform clock and records every start and end (see AudioRecords);
// "device" (the default when the program registered the SDL backend and the video is not
// headless) opens the sound device. With SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILE=PATH the
// device writes the mixed output to PATH as raw 16-bit signed native-endian stereo at the device
// rate (44100 unless "DIG.INI" says otherwise).
//
// "DIG.INI" and "MDI.INI" (working directory, else data directory) are key=value text files:
//   driver=NAME      the driver's file name; "none" installs no driver of that kind
//   rate=N           (DIG.INI) the mixing rate, 8000..96000
//   device=NAME      (DIG.INI) the sound device by name, default the system's
//   soundfont=PATH   (MDI.INI) a General MIDI soundfont tried before the usual places
// QUORVANE_SOUNDFONT names the soundfont and overrides the search. Without a soundfont the MIDI
// driver is not installed and one message on stderr says why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace plat {

struct AudioDrivers {
    bool digital = false;  // samples can be played
    bool midi = false;     // the music sequence can be played
};

// Starts the sound layer and reports the drivers installed. Safe to call again (no change).
AudioDrivers AudioStartup();
void AudioShutdown();
AudioDrivers AudioInstalled();
const char* AudioBackendName();  // "none", "record" or the device backend's name
int AudioRate();                 // frames a second of the mixer; 0 before start-up
const std::string& AudioLastError();

enum class SoundStatus { Done, Playing, Paused };

// --- samples ----------------------------------------------------------------------------------
// A handle is a small number, -1 for none. Functions given a bad handle do nothing.

int AllocateSample();  // -1 without a digital driver or when every handle is taken
// Back to the defaults: nothing attached, volume 127, played once, done.
void InitSample(int sample);
void ReleaseSample(int sample);
// Attaches a WAV image (copied and converted: the caller may free it). name is what records and
// logs show. Returns false, with AudioLastError, when the image is not a PCM WAV file.
bool SetSampleWav(int sample, const uint8_t* data, size_t size, const std::string& name);
void SetSampleVolume(int sample, int volume);  // 0..127
int SampleVolume(int sample);
void SetSampleLoopCount(int sample, int loops);  // 1 once, n times, 0 endlessly
void StartSample(int sample);                   // from the beginning
void EndSample(int sample);                     // stops it; its status becomes done
SoundStatus SampleStatus(int sample);           // never started: done
int SamplesPlaying();
// Waits, keeping the window alive, until the sample is done or limit_ms have passed. Returns
// true when it is done.
bool WaitForSample(int sample, uint32_t limit_ms);

// --- the music sequence -----------------------------------------------------------------------

int AllocateSequence();  // -1 without a MIDI driver or when the handle is taken
void ReleaseSequence(int sequence);
// Makes sequence number (0 the first) of an XMIDI image current, stopping what played. Returns
// false, with AudioLastError, for a damaged image or a missing number.
bool InitSequence(int sequence, const uint8_t* data, size_t size, int number, const std::string& name);
void StartSequence(int sequence);  // from the beginning
void EndSequence(int sequence);
void PauseSequence(int sequence);
void ResumeSequence(int sequence);
void SetSequenceLoopCount(int sequence, int loops);  // 1 once, n times, 0 endlessly
void SetSequenceVolume(int sequence, int volume);    // 0..127, heard at once
int SequenceVolume(int sequence);
SoundStatus SequenceStatus(int sequence);
std::string SequenceName(int sequence);  // the name given to InitSequence, "" when none

// --- settings files ---------------------------------------------------------------------------

struct AudioIni {
    std::string driver;                         // value of "driver", "" when absent
    std::map<std::string, std::string> values;  // every key in lower case
};
// Reads a key=value settings file by DOS name. false when it cannot be read.
bool ReadAudioIni(const std::string& dos_name, AudioIni* ini);
// The settings in the bytes of such a file: blank lines, comments (# or ;) and section lines
// ([...]) are passed over, and so is any line without '='; keys and values are trimmed.
AudioIni ParseAudioIni(const uint8_t* data, size_t size);
// The music set letter for a MIDI driver name: 'f' for adlib.mdi and sblaster.mdi, 's' for
// sbpro1.mdi and sbpro2.mdi (ignoring case), 'g' for anything else.
char MusicSetLetter(const std::string& driver);

// --- the recording backend --------------------------------------------------------------------
// Every start of a sample or the sequence, on the platform clock. With QUORVANE_AUDIO_LOG=PATH
// each start, change and end is also written to PATH as a line of text.

struct AudioRecord {
    bool music = false;
    int handle = -1;
    std::string name;
    int volume = 0;          // at the start
    int last_volume = 0;     // the last volume set while it played
    int loops = 1;           // the last loop count set while it played
    uint32_t start_ms = 0;   // platform clock
    int64_t played_ms = -1;  // from start to end; -1 while it plays
};

std::vector<AudioRecord> AudioRecords();
void ClearAudioRecords();

}  // namespace plat
