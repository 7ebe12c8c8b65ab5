#include "core/shell/settings.h"

#include "ui/button_codes.h"
#include "core/state/cmdline.h"
#include "core/state/config.h"
#include "platform/video.h"
#include "ui/input.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/sound.h"
#include "ui/sprites.h"
#include "ui/text.h"

const char* VolumeTestSound = "volcano.wav";

namespace {

struct ToggleRow {
    int id, code;
    const char* caption;
    int byte;
    uint8_t mask;
};

constexpr ToggleRow kToggleRows[10] = {
    {65, -99, "Restart Confirmations", 0, kCfgRestartConfirm},
    {109, -127, "Movement Finished Confirmation", 0, kCfgFinishConfirm},
    {110, -128, "Show AI Movement", 0, kCfgShowAiMoves},
    {227, -135, "Speedup AI Movement", 1, kCfgFastAiMoves},
    {228, -136, "Ship Maintenance AI Pause", 3, kCfgPauseShipMaint},
    {229, -137, "Ship Construction AI Pause", 3, kCfgPauseShipBuild},
    {230, -138, "City Construction AI Pause", 4, kCfgPauseCityBuild},
    {231, -139, "Calamity AI Pause", 4, kCfgPauseCalamity},
    {232, -140, "City Support AI Pause", 4, kCfgPauseCitySupport},
    {233, -172, "Alternate Tool Acquisition Colors", 5, kCfgAltAdvanceColours},
};

constexpr int kEffectsRowY = 90, kMusicRowY = 110, kAnimationsRowY = 130;

ButtonSet MakeToggles() {
    ButtonSet s{};
    for (int k = 0; k < 10; ++k)
        AppendButton(s, MakeButton(220, 91 + 20 * k, 200, 9, "", kToggleRows[k].id, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(265, 290, 110, 19, "CONTINUE", 42, StyleFramed, FontNormal));
    return s;
}

ButtonSet MakeAudioVisuals() {
    ButtonSet s{};
    AppendButton(s, MakeButton(220, 91, 100, 9, "", 105, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(220, 111, 100, 9, "", 106, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(220, 131, 200, 9, "", 107, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(327, 90, 11, 11, "", 223, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(353, 90, 11, 11, "", 222, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(327, 110, 11, 11, "", 225, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(353, 110, 11, 11, "", 224, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(265, 150, 110, 19, "CONTINUE", 42, StyleFramed, FontNormal));
    return s;
}

// Runs draw with the target set (the visible page with the cursor hidden).
template <class F>
void OnTarget(int target, F draw) {
    const bool screen = target == plat::kScreen;
    if (screen) HideMouse();
    const int old = plat::Target();
    plat::SetTarget(target);
    draw();
    plat::SetTarget(old);
    if (screen) RestoreMouse();
}

void DrawCheckBox(int target, int row_y, bool on) {
    OnTarget(target, [&] { DrawSprite(ToggleBoxSprite[on ? 0 : 1], 220, row_y + 1); });
}

void DrawVolume(int target, int y, int v) {
    OnTarget(target, [&] {
        DrawBevelBox(340, y - 1, 11, 12, 5);
        plat::SetColor(5);
        SelectFont(FontNormal);
        PrintNumberCentred(341, y, 11, v);
    });
}

// Draws set (keeping the screen's set current) and pastes the dialog's rows y1..y2.
void ShowDialog(ButtonSet& set, int y2) {
    ButtonSet* const under = CurrentButtonSet;
    DrawButtonSet(set);
    CurrentButtonSet = under;
    HideMouse();
    plat::CopyRect(Page1Handle, 210, 429, 80, y2, plat::kScreen, 210, 80);
    RestoreMouse();
}

}  // namespace

ButtonSet TogglesButtons = MakeToggles();
ButtonSet AudioVisualsButtons = MakeAudioVisuals();

void ResetSettingsButtons() {
    TogglesButtons = MakeToggles();
    AudioVisualsButtons = MakeAudioVisuals();
}

void ShowToggles() {
    OnTarget(Page1Handle, [] {
        DrawBevelBox(210, 80, 220, 240, 3);
        plat::SetColor(5);
        SelectFont(FontNormal);
        for (int k = 0; k < 10; ++k) PrintText(235, 90 + 20 * k, kToggleRows[k].caption);
    });
    for (int k = 0; k < 10; ++k)
        DrawCheckBox(Page1Handle, 90 + 20 * k, ConfigFlag(kToggleRows[k].byte, kToggleRows[k].mask));
    ShowDialog(TogglesButtons, 319);
    bool changed = false;
    for (int r = ChoiceNone; r != -1;) {
        r = WaitForChoice(TogglesButtons, 0);
        for (int k = 0; k < 10; ++k) {
            if (r != kToggleRows[k].code) continue;
            FlipConfigFlag(kToggleRows[k].byte, kToggleRows[k].mask);
            DrawCheckBox(plat::kScreen, 90 + 20 * k, ConfigFlag(kToggleRows[k].byte, kToggleRows[k].mask));
            changed = true;
        }
    }
    if (changed) SaveConfig();
}

void ShowAudioVisuals() {
    OnTarget(Page1Handle, [] {
        DrawBevelBox(210, 80, 220, 100, 3);
        plat::SetColor(5);
        SelectFont(FontNormal);
        PrintText(235, kEffectsRowY, "Sound effects");
        PrintText(365, kEffectsRowY, "Volume");
        PrintText(235, kMusicRowY, "Music");
        PrintText(365, kMusicRowY, "Volume");
        PrintText(235, kAnimationsRowY, "Animations");
        for (int y : {kEffectsRowY, kMusicRowY}) {
            DrawSprite(SmallArrowSprite[0], 333, y);
            DrawSprite(SmallArrowSprite[1], 353, y);
        }
    });
    DrawVolume(Page1Handle, kEffectsRowY, EffectsVolume());
    DrawVolume(Page1Handle, kMusicRowY, MusicVolume());
    DrawCheckBox(Page1Handle, kEffectsRowY, ConfigFlag(0, kCfgSoundEffects));
    DrawCheckBox(Page1Handle, kMusicRowY, ConfigFlag(0, kCfgMusic));
    DrawCheckBox(Page1Handle, kAnimationsRowY, ConfigFlag(0, kCfgAnimations));
    ShowDialog(AudioVisualsButtons, 179);

    bool changed = false;
    auto flip = [&](uint8_t mask, int row_y) {
        FlipConfigFlag(0, mask);
        DrawCheckBox(plat::kScreen, row_y, ConfigFlag(0, mask));
        changed = true;
    };
    for (int r = ChoiceNone; r != -1;) {
        r = WaitForChoice(AudioVisualsButtons, 0);
        const int effects = EffectsVolume(), music = MusicVolume();
        switch (r) {
            case -123:
                if (LowMemory) break;
                flip(kCfgSoundEffects, kEffectsRowY);
                if (!ConfigFlag(0, kCfgSoundEffects) && AnySamplePlaying()) {
                    EndEffectSample(0);
                    EndEffectSample(2);  // the looping market sound too
                }
                break;
            case -124:
                flip(kCfgMusic, kMusicRowY);
                if (ConfigFlag(0, kCfgMusic))
                    ResumeMusic();
                else
                    PauseMusic();
                break;
            case -125:
                if (!LowMemory) flip(kCfgAnimations, kAnimationsRowY);
                break;
            case -132:  // effects down
            case -131:  // effects up
                if (LowMemory || !ConfigFlag(0, kCfgSoundEffects)) break;
                if (r == -132 ? effects <= 0 : effects > 8) break;
                SetEffectsVolume(effects + (r == -132 ? -1 : 1));
                DrawVolume(plat::kScreen, kEffectsRowY, EffectsVolume());
                LoadEffect(1, VolumeTestSound);
                StartEffect(1, SoundLevel(EffectsVolume()), 1);
                changed = true;
                break;
            case -134:  // music down
            case -133:  // music up
                if (!ConfigFlag(0, kCfgMusic)) break;
                if (r == -134 ? music <= 0 : music >= 9) break;
                SetMusicVolume(music + (r == -134 ? -1 : 1));
                DrawVolume(plat::kScreen, kMusicRowY, MusicVolume());
                SetMusicLevel(SoundLevel(MusicVolume()));
                changed = true;
                break;
            default:
                break;
        }
    }
    if (DigitalSoundPresent) {
        EndEffectSample(1);
        LoadEffect(1, "");
        SetEffectVolume(0, SoundLevel(EffectsVolume()));
    }
    if (changed) SaveConfig();
}
