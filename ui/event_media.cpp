/*
 * Finds a calamity's files in a fixed table, loads its sound into effect slot 0 and plays its
 * animation over the middle of the map window, then puts back what that covered. PlayEventMedia
 * picks the animation or the sound alone by the settings; both paths ask ChooseEventSound which
 * sound to use and skip a type that was the last one played. PlayFlcWithSound and ShowGifWithSound
 * take file names instead and may repeat.
 */
#include "ui/event_media.h"

#include <cstring>
#include <vector>

#include "core/state/config.h"
#include "platform/catalog.h"
#include "platform/clock.h"
#include "platform/flc.h"
#include "platform/gif.h"
#include "platform/video.h"
#include "ui/catalogs.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/screen_save.h"
#include "ui/sound.h"

// The play functions set both together, so an event shown with its animation is not followed by
// its sound alone, nor the other way round. -1 matches no type in the table.
int32_t LastEventSound = -1, LastEventAnimation = -1;
uint8_t RareSoundPlaying = 0;

namespace {

constexpr EventMediaRow kEventMedia[] = {
    {18, "earthquk.wav", "kaboom3.wav", "earthquk.flc"}, {19, "volcano.wav", "kaboom3.wav", "volcano.flc"},
    {20, "treach.wav", nullptr, "treach.flc"},           {21, "famine.wav", nullptr, "famine.flc"},
    {22, "superstn.wav", nullptr, "superstn.flc"},       {23, "civilwar.wav", nullptr, "civilwar.flc"},
    {24, "slavervt.wav", nullptr, "slavervt.flc"},       {25, "flood.wav", nullptr, "flood.flc"},
    {26, "barbarns.wav", nullptr, "barbarns.flc"},       {27, "epidemic.wav", nullptr, "epidemic.flc"},
    {28, "civildis.wav", nullptr, "civildis.flc"},       {29, "iconclsm.wav", nullptr, "iconclsm.flc"},
    {30, "piracy.wav", nullptr, "piracy.flc"},
};

// The map window: x 8..631, y 6..324.
constexpr int kMapWindowX = 8, kMapWindowY = 6, kMapWindowW = 624, kMapWindowH = 319;

struct RareGenerator {
    uint32_t state = 0;
    bool seeded = false;
};
RareGenerator g_rare;

// The state wraps modulo 2^32. Bits 16 to 30 are returned because the low bits of such a generator
// repeat after short cycles.
int RareDraw() {  // 0..32767
    if (!g_rare.seeded) SeedRareSoundGenerator(plat::Millis() * 2654435761u + 12345u);
    g_rare.state = g_rare.state * 1103515245u + 12345u;
    return static_cast<int>((g_rare.state >> 16) & 0x7FFF);
}

bool EffectsOn() { return DigitalSoundPresent && ConfigFlag(kCfgSoundEffects); }

// After a sound that must be heard to its end: bounded, and nothing to wait for when it is silent.
void WaitForRareSound() {
    if (EffectsOn()) WaitForEffect(0, kEventSoundWaitMs);
    RareSoundPlaying = 0;
}

// Plays an animation from memory once at (x, y) on the visible page and puts back what it
// covered.
void PlayOverMap(const std::vector<uint8_t>& flc, const plat::FlcHeader& header, bool start_sound) {
    const int x = MapWindowCornerX(header.width), y = MapWindowCornerY(header.height);
    HideMouse();
    // Must come before the first frame, as this is what RestoreScreenArea puts back.
    SaveScreenArea(x, y, x + header.width - 1, y + header.height - 1);
    if (start_sound) StartEffect(0);
    const int old = plat::Target();
    plat::SetTarget(plat::kScreen);
    plat::MoveTo(x, y);
    plat::PlayFlc(flc.data(), flc.size(), 1, plat::FlcStopKey::kNone);
    RestoreScreenArea(plat::kScreen, x, y);
    plat::SetTarget(old);
    RestoreMouse();
}

// On false the header must not be used: it may not have been filled at all.
bool ReadAnimation(const char* name, std::vector<uint8_t>& flc, plat::FlcHeader* header) {
    if (!CatalogueOf(4) || plat::CatalogReadEntry(CatalogueOf(4), name, flc) != plat::kCatOk) return false;
    return plat::ParseFlcHeader(flc.data(), flc.size(), header) == plat::FlcResult::kOk;
}

}  // namespace

const EventMediaRow* EventMedia(int type) {
    for (const EventMediaRow& row : kEventMedia)
        if (row.type == type) return &row;
    return nullptr;
}

// A 320 x 200 picture lands at x = 8 + 304 / 2 = 160 and y = 6 + 119 / 2 = 65. One wider than the
// window starts left of it: 640 gives 8 - 16 / 2 = 0.
int MapWindowCornerX(int width) { return kMapWindowX + (kMapWindowW - width) / 2; }
int MapWindowCornerY(int height) { return kMapWindowY + (kMapWindowH - height) / 2; }

void SeedRareSoundGenerator(uint32_t seed) {
    g_rare.state = seed;
    g_rare.seeded = true;
}

const char* ChooseEventSound(const EventMediaRow& row, bool* rare) {
    *rare = false;
    // The countdown also falls for events without a rare sound and with effects off. From 51 it
    // takes 51 calls to reach 0, and the next call is the first that may choose the rare sound.
    const int countdown = RareSoundCountdown();
    if (countdown != 0) {
        SetRareSoundCountdown(countdown - 1);
        SaveConfig();
        return row.sound;
    }
    // Draws 0 to 3276 give 0, while 3277 gives 32770 / 32768 = 1, so about one in ten passes. The
    // draw comes before the null test, so the generator advances for events without a rare sound
    // too.
    if (RareDraw() * 10 / 32768 != 0 || row.rare_sound == nullptr) return row.sound;
    SetRareSoundCountdown(kRareSoundQuiet);
    RareSoundPlaying = 1;
    SaveConfig();
    *rare = true;
    return row.rare_sound;
}

void ResetEventMedia() { LastEventSound = LastEventAnimation = -1; }

void ResetEventMediaState() {
    ResetEventMedia();
    RareSoundPlaying = 0;
    g_rare = RareGenerator{};
}

void PlayEventSound(int type) {
    const EventMediaRow* row = EventMedia(type);
    if (row == nullptr || LastEventSound == type) return;
    LastEventSound = LastEventAnimation = type;
    bool rare = false;
    const char* sound = ChooseEventSound(*row, &rare);
    LoadEffect(0, sound);
    if (EffectsOn()) StartEffect(0);
    if (rare) WaitForRareSound();
}

void PlayEventAnimation(int type) {
    const EventMediaRow* row = EventMedia(type);
    if (row == nullptr || LastEventAnimation == type) return;
    LastEventSound = LastEventAnimation = type;
    std::vector<uint8_t> flc;
    plat::FlcHeader header;
    const bool shown = ConfigFlag(kCfgAnimations) && ReadAnimation(row->animation, flc, &header);
    bool rare = false;
    const char* sound = ChooseEventSound(*row, &rare);
    LoadEffect(0, sound);
    if (shown)
        PlayOverMap(flc, header, EffectsOn());
    else if (EffectsOn())
        StartEffect(0);
    // ChooseEventSound may have set the flag, and the wait that clears it is not reached from
    // here.
    if (!DigitalSoundPresent) {
        RareSoundPlaying = 0;
        return;
    }
    if (!rare) {
        EndEffectSample(0);  // it lasts no longer than the animation
        return;
    }
    WaitForRareSound();
    // Leaves slot 0 holding the ordinary sound, loaded but not started.
    LoadEffect(0, row->sound);
}

// Mode 1 holds back only the sound-alone path; with animations on it is not looked at.
void PlayEventMedia(int calamity, int mode) {
    if (ConfigFlag(kCfgAnimations))
        PlayEventAnimation(calamity);
    else if (mode != 1)
        PlayEventSound(calamity);
}

void PlayFlcWithSound(const char* flc_name, const char* wav) {
    std::vector<uint8_t> flc;
    plat::FlcHeader header;
    LoadEffect(0, wav);
    if (ReadAnimation(flc_name, flc, &header))
        PlayOverMap(flc, header, EffectsOn());
    else if (EffectsOn())
        StartEffect(0);
}

void ShowGifWithSound(const char* gif, const char* wav) {
    plat::GifInfo info;
    const bool found = CatalogueOf(1) && plat::ReadGifInfoEntry(CatalogueOf(1), gif, &info) == 0 && info.image_found;
    if (!found) {
        LoadEffect(0, wav);
        if (EffectsOn() && wav[0]) StartEffect(0);
        return;
    }
    const int w = info.image_width, h = info.image_height;
    const int x = MapWindowCornerX(w), y = MapWindowCornerY(h);
    const int old = plat::Target();
    HideMouse();
    plat::SetTarget(Page1Handle);
    std::vector<uint8_t> under(static_cast<size_t>(w) * h);
    // Read before the picture is drawn, since Page1 serves only as the place to compose it and is
    // put back below.
    plat::ReadBlock(x, y, w, h, under.data());
    LoadEffect(0, wav);
    plat::MoveTo(x, y);
    plat::ShowGifEntry(CatalogueOf(1), gif, plat::kGifAtCursor);
    if (EffectsOn() && wav[0]) StartEffect(0);
    plat::CopyRect(Page1Handle, x, x + w - 1, y, y + h - 1, plat::kScreen, x, y);
    // Back into the composition page byte for byte (colour 0 included).
    uint8_t* page = plat::BufferPixels(Page1Handle);
    // The corner can be negative: a width of 656 gives x = 8 - 32 / 2 = -8, and the first 8
    // columns are then skipped.
    const int pw = plat::BufferWidth(Page1Handle), ph = plat::BufferHeight(Page1Handle);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            if (x + col >= 0 && x + col < pw && y + row >= 0 && y + row < ph)
                page[(y + row) * pw + x + col] = under[static_cast<size_t>(row) * w + col];
    plat::SetTarget(old);
    RestoreMouse();
}
