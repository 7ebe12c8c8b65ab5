// The sounds and animations of events: each calamity's sound and animation, the rare alternative
// sound of the earthquake and the volcano with its countdown kept in "qvrn.cfg", and the
// animations and pictures shown over the map window with a sound.
#pragma once

#include <cstdint>

struct EventMediaRow {
    int type;             // the calamity card id, 18 for an earthquake
    const char* sound;
    const char* rare_sound;  // nullptr when the event has none
    const char* animation;
};
// The row of an event type, nullptr for a type without media.
const EventMediaRow* EventMedia(int type);

extern int32_t LastEventSound, LastEventAnimation;  // the type whose media played last, -1 none
extern uint8_t RareSoundPlaying;

constexpr int kRareSoundQuiet = 51;  // ordinary sounds after the rare one
// How long the program waits at most for a sound to finish.
constexpr uint32_t kEventSoundWaitMs = 20000;

// The rare sound is chosen with a generator of its own, so that the game's random numbers advance
// the same whatever the sound settings. Tests seed it.
void SeedRareSoundGenerator(uint32_t seed);

// The sound an event plays: the ordinary one while the countdown runs (lowering it), otherwise
// the rare one about once in ten when the event has one (the countdown restarts). Every change
// of the countdown is written to "qvrn.cfg". *rare tells which was chosen.
const char* ChooseEventSound(const EventMediaRow& row, bool* rare);

void ResetEventMedia();
// That, no rare sound playing and the rare sound's generator not seeded: as the program starts.
void ResetEventMediaState();
void PlayEventSound(int type);
// The animation over the map window, centred, with the event's sound; the area under it is put
// back afterwards.
void PlayEventAnimation(int type);
// For the calamity being resolved: its animation when animations are on, else its sound unless
// mode is 1.
void PlayEventMedia(int calamity, int mode);

// The animation of the animation catalogue once over the map window with the sound, which is left
// playing.
void PlayFlcWithSound(const char* flc, const char* wav);
// The picture of the first catalogue over the map window with a sound ("" none). It stays on the
// screen until the composition page is next shown.
void ShowGifWithSound(const char* gif, const char* wav);

// The top-left corner of a width x height picture centred on the map window.
int MapWindowCornerX(int width);
int MapWindowCornerY(int height);
