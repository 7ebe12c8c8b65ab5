/*
 * Runs two modal settings dialogs built from mostly invisible click areas laid over separately
 * drawn captions, boxes and arrows. Each dialog is composed on Page1, pasted to the screen by
 * ShowDialog, and then loops on WaitForChoice until CONTINUE. A click takes effect at once: the
 * setting changes, the affected box or digit is redrawn straight on the screen, and sound settings
 * are passed on to the sound code. The configuration file is written once, after the loop, if
 * anything changed.
 */
#include "core/shell/settings.h"

#include <iterator>
#include "core/state/cmdline.h"
#include "core/state/config.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/input.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/sound.h"
#include "ui/sprites.h"
#include "ui/text.h"

const char* VolumeTestSound = "volcano.wav";

namespace {

// Ties a button to its setting: id goes into the button, code is the answer compared with the
// result of WaitForChoice, and bit is the flag to flip. The two numbers must belong to the same
// button.
struct ToggleRow {
    int id, code;
    const char* caption;
    ConfigBit bit;
};

// A row's place in the table sets its height on the screen, 90 + 20 * k. The tenth row lies at
// 270; an eleventh would land at 290, on top of CONTINUE.
constexpr ToggleRow kToggleRows[] = {
    {ButtonToggleRestartConfirm, -99, "Restart Confirmations", kCfgRestartConfirm},
    {ButtonToggleFinishConfirm, -127, "Movement Finished Confirmation", kCfgFinishConfirm},
    {ButtonToggleShowAiMoves, -128, "Show AI Movement", kCfgShowAiMoves},
    {ButtonToggleFastAiMoves, -135, "Speedup AI Movement", kCfgFastAiMoves},
    {ButtonTogglePauseShipMaint, -136, "Ship Maintenance AI Pause", kCfgPauseShipMaint},
    {ButtonTogglePauseShipBuild, -137, "Ship Construction AI Pause", kCfgPauseShipBuild},
    {ButtonTogglePauseCityBuild, -138, "City Construction AI Pause", kCfgPauseCityBuild},
    {ButtonTogglePauseCalamity, -139, "Calamity AI Pause", kCfgPauseCalamity},
    {ButtonTogglePauseCitySupport, -140, "City Support AI Pause", kCfgPauseCitySupport},
    {ButtonToggleAltAdvanceColours, -172, "Alternate Tool Acquisition Colors", kCfgAltAdvanceColours},
};
constexpr int kToggleCount = static_cast<int>(std::size(kToggleRows));

// The answers of the audio/visual dialog's buttons.
constexpr int kEffectsSwitched = -123, kMusicSwitched = -124, kAnimationsSwitched = -125;
constexpr int kEffectsUp = -131, kEffectsDown = -132, kMusicUp = -133, kMusicDown = -134;
// AudioVisualsCodes hands out this list, so an answer added to the switch in ShowAudioVisuals
// belongs here too.
constexpr int kAudioVisualsCodes[] = {ChoiceDone, kEffectsSwitched, kMusicSwitched, kAnimationsSwitched,
                                      kEffectsUp, kEffectsDown,     kMusicUp,       kMusicDown};

// The click areas in MakeAudioVisuals repeat these heights as plain numbers, so a row has to be
// moved in both places.
constexpr int kEffectsRowY = 90, kMusicRowY = 110, kAnimationsRowY = 130;

ButtonSet MakeToggles() {
    ButtonSet s{};
    // These areas have no caption of their own; ShowToggles draws the box and text of row k at the
    // matching height.
    for (int k = 0; k < kToggleCount; ++k)
        AppendButton(s, MakeButton(220, 91 + 20 * k, 200, 9, "", kToggleRows[k].id, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(265, 290, 110, 19, "CONTINUE", ButtonDone, StyleFramed, FontNormal));
    return s;
}

ButtonSet MakeAudioVisuals() {
    ButtonSet s{};
    AppendButton(s, MakeButton(220, 91, 100, 9, "", ButtonEffectsSwitch, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(220, 111, 100, 9, "", ButtonMusicSwitch, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(220, 131, 200, 9, "", ButtonAnimationsSwitch, StyleHotArea, FontNormal));
    // The down and up areas leave a gap between x 338 and 353, where DrawVolume puts its digit
    // box.
    AppendButton(s, MakeButton(327, 90, 11, 11, "", ButtonEffectsDown, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(353, 90, 11, 11, "", ButtonEffectsUp, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(327, 110, 11, 11, "", ButtonMusicDown, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(353, 110, 11, 11, "", ButtonMusicUp, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(265, 150, 110, 19, "CONTINUE", ButtonDone, StyleFramed, FontNormal));
    return s;
}

// Runs draw with the target set (the visible page with the cursor hidden).
template <class F>
void OnTarget(int target, F draw) {
    const bool screen = target == plat::kScreen;
    // The cursor is hidden before the visible page is touched and returns only after the drawing
    // is done, so the two do not overwrite each other.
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
        // The fresh box covers the old digit; without it the new number would be printed over the
        // previous one.
        DrawBevelBox(340, y - 1, 11, 12, 5);
        plat::SetColor(5);
        SelectFont(FontNormal);
        PrintNumberCentred(341, y, 11, v);
    });
}

// Draws set (keeping the screen's set current) and pastes the dialog's rows y1..y2.
void ShowDialog(ButtonSet& set, int y2) {
    // The dialog's set need not be current while it is open, because its loop passes the set to
    // WaitForChoice itself.
    ButtonSet* const under = CurrentButtonSet;
    DrawButtonSet(set);
    CurrentButtonSet = under;
    HideMouse();
    // Both corners are inclusive: x 210 to 429 is the 220-pixel box, and y2 is 80 plus the box
    // height less 1, so 319 for 240 rows and 179 for 100.
    plat::CopyRect(Page1Handle, 210, 429, 80, y2, plat::kScreen, 210, 80);
    RestoreMouse();
}

}  // namespace

// Both sets are built during static initialization; kToggleRows is constexpr and therefore ready
// by then.
ButtonSet TogglesButtons = MakeToggles();
ButtonSet AudioVisualsButtons = MakeAudioVisuals();

std::vector<int> TogglesCodes() {
    std::vector<int> codes = {ChoiceDone};
    // Taken from the table, so a new row's code is included without a change here.
    for (const ToggleRow& row : kToggleRows) codes.push_back(row.code);
    return codes;
}

std::vector<int> AudioVisualsCodes() { return {std::begin(kAudioVisualsCodes), std::end(kAudioVisualsCodes)}; }

void ResetSettingsButtons() {
    TogglesButtons = MakeToggles();
    AudioVisualsButtons = MakeAudioVisuals();
}

void ShowToggles() {
    OnTarget(Page1Handle, [] {
        DrawBevelBox(210, 80, 220, 240, 3);
        plat::SetColor(5);
        SelectFont(FontNormal);
        for (int k = 0; k < kToggleCount; ++k) PrintText(235, 90 + 20 * k, kToggleRows[k].caption);
    });
    for (int k = 0; k < kToggleCount; ++k)
        DrawCheckBox(Page1Handle, 90 + 20 * k, ConfigFlag(kToggleRows[k].bit));
    ShowDialog(TogglesButtons, 319);
    bool changed = false;
    // Starting from ChoiceNone makes the loop wait at least once; an answer that matches no row
    // changes nothing.
    for (int r = ChoiceNone; r != ChoiceDone;) {
        r = WaitForChoice(TogglesButtons, 0);
        for (int k = 0; k < kToggleCount; ++k) {
            if (r != kToggleRows[k].code) continue;
            FlipConfigFlag(kToggleRows[k].bit);
            DrawCheckBox(plat::kScreen, 90 + 20 * k, ConfigFlag(kToggleRows[k].bit));
            // Stays set even when a second click flips the flag back, so the file is then
            // rewritten with the same value.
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
    DrawCheckBox(Page1Handle, kEffectsRowY, ConfigFlag(kCfgSoundEffects));
    DrawCheckBox(Page1Handle, kMusicRowY, ConfigFlag(kCfgMusic));
    DrawCheckBox(Page1Handle, kAnimationsRowY, ConfigFlag(kCfgAnimations));
    ShowDialog(AudioVisualsButtons, 179);

    bool changed = false;
    // The box is redrawn from the flag after the flip, and the cases below that test the flag
    // likewise see its new value.
    auto flip = [&](ConfigBit bit, int row_y) {
        FlipConfigFlag(bit);
        DrawCheckBox(plat::kScreen, row_y, ConfigFlag(bit));
        changed = true;
    };
    for (int r = ChoiceNone; r != ChoiceDone;) {
        r = WaitForChoice(AudioVisualsButtons, 0);
        const int effects = EffectsVolume(), music = MusicVolume();
        switch (r) {
            case kEffectsSwitched:
                // With LowMemory set, the effects and animation switches and the effects volume
                // ignore clicks; the music controls still work.
                if (LowMemory) break;
                flip(kCfgSoundEffects, kEffectsRowY);
                if (!ConfigFlag(kCfgSoundEffects) && AnySamplePlaying()) {
                    EndEffectSample(0);
                    EndEffectSample(2);  // the looping market sound too
                }
                break;
            case kMusicSwitched:
                flip(kCfgMusic, kMusicRowY);
                if (ConfigFlag(kCfgMusic))
                    ResumeMusic();
                else
                    PauseMusic();
                break;
            case kAnimationsSwitched:
                if (!LowMemory) flip(kCfgAnimations, kAnimationsRowY);
                break;
            case kEffectsDown:
            case kEffectsUp:
                if (LowMemory || !ConfigFlag(kCfgSoundEffects)) break;
                // Keeps the volume within 0 to 9: 8 may still go up to 9, but up is refused at 9
                // and down at 0.
                if (r == kEffectsDown ? effects <= 0 : effects > 8) break;
                SetEffectsVolume(effects + (r == kEffectsDown ? -1 : 1));
                DrawVolume(plat::kScreen, kEffectsRowY, EffectsVolume());
                // Plays the test sound at the level just set, so the user hears the new volume.
                LoadEffect(1, VolumeTestSound);
                StartEffect(1, SoundLevel(EffectsVolume()), 1);
                changed = true;
                break;
            case kMusicDown:
            case kMusicUp:
                if (!ConfigFlag(kCfgMusic)) break;
                if (r == kMusicDown ? music <= 0 : music >= 9) break;
                SetMusicVolume(music + (r == kMusicDown ? -1 : 1));
                DrawVolume(plat::kScreen, kMusicRowY, MusicVolume());
                // Applies the new level to the music at once, which serves as its own test sound.
                SetMusicLevel(SoundLevel(MusicVolume()));
                changed = true;
                break;
            default:
                break;
        }
    }
    // Slot 1 was borrowed for the test sound, so it is stopped here; slot 0 takes the chosen
    // effects level. This runs even when nothing was changed.
    if (DigitalSoundPresent) {
        EndEffectSample(1);
        LoadEffect(1, "");
        SetEffectVolume(0, SoundLevel(EffectsVolume()));
    }
    if (changed) SaveConfig();
}
