/*
 * Presents game messages and asks for answers, either as a message screen over the map or as a
 * pop-up box in the middle of the display. ShowEventMessage composes background, panel, buttons,
 * text and map, shows the result, plays the media and then waits as its wait code says. The boxes
 * go through RunBox, which saves what they will cover and draws the frame in Page1; a callback
 * places the buttons, pastes the box, waits and calls CloseBox. All paths share CurrentButtonSet,
 * GameScreenButtons and MessageRect, and hand them back in their earlier state.
 */
#include "ui/messages.h"

#include "core/state/config.h"
#include "platform/clock.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/event_media.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/mouse.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"
#include "ui/screen_save.h"
#include "ui/text.h"

namespace {

ButtonSet OneButton(const Button& b) {
    ButtonSet s{};
    AppendButton(s, b);
    return s;
}

// Positions are 0 because AskYesNo sets them for each box. It also addresses the buttons by index,
// so YES must stay first and NO second.
ButtonSet MakeYesNo() {
    ButtonSet s{};
    AppendButton(s, MakeButton(0, 0, 160, 19, "YES", ButtonYes, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(0, 0, 160, 19, "NO", ButtonNo, StyleFramed, FontNormal));
    return s;
}

// The box of the two standard boxes: saved, drawn in Page1 and pasted, answered, put back.
struct BoxFrame {
    int x, y, w, h;
};

// CopyRect takes inclusive edges, hence the - 1. The cursor is hidden so that the paste does not
// run over it.
void PasteBox(const BoxFrame& f) {
    HideMouse();
    plat::CopyRect(Page1Handle, f.x, f.x + f.w - 1, f.y, f.y + f.h - 1, plat::kScreen, f.x, f.y);
    RestoreMouse();
}

// Draws the frame and text, then returns whatever wait returns. wait must finish with CloseBox, or
// the saved area stays on the stack and the buttons of the screen below stay disabled.
template <class Wait>
int RunBox(const char* text, int extra_height, ButtonSet& buttons, Wait wait) {
    BoxFrame f{};
    f.w = StandardBoxWidth(text);
    int ignored;
    // The text height is needed first, since the box height, its centring and the area to save all
    // follow from it. A height of 40 with extra_height 65 gives a box of 105 rows starting at y =
    // (480 - 105) / 2 = 187.
    const int th = DrawWrappedText(0, 0, f.w - 20, 0, text, &ignored, 0);
    f.h = th + extra_height;
    f.x = (640 - f.w) / 2;
    f.y = (480 - f.h) / 2;
    // Saved before the buttons below are disabled on the screen, so the saved pixels show them as
    // they were.
    SaveScreenArea(f.x, f.y, f.x + f.w - 1, f.y + f.h - 1);
    ButtonSet* under = CurrentButtonSet;
    if (under) SaveAndDisableButtonsOnScreen(*under);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    DrawBevelBox(f.x, f.y, f.w, f.h, 3);
    plat::SetColor(5);
    DrawWrappedText(f.x + 10, f.y + 10, f.w - 20, 2, text, &ignored, 1);
    plat::SetTarget(old);
    return wait(f, under);
}

ButtonSet MakeContinueButton() {
    return OneButton(MakeButton(265, 450, 110, 19, "CONTINUE", ButtonDone, StyleFramed, FontNormal));
}
ButtonSet MakeContinueBoxButton() { return OneButton(MakeButton(0, 0, 110, 19, "CONTINUE", ButtonDone, StyleFramed, FontNormal)); }

// The saved pixels go back after the buttons are enabled, so they have the last word inside the
// box area. Page1 still holds the box at that point, and the copy from the screen removes it there
// too.
void CloseBox(const BoxFrame& f, ButtonSet* under) {
    CurrentButtonSet = under;
    if (under) RestoreButtonsEnabledOnScreen(*under);
    RestoreScreenArea(plat::kScreen, f.x, f.y);
    CopyScreenToPage1();
}

}  // namespace

ButtonSet ContinueButton = MakeContinueButton();
ButtonSet ContinueBoxButton = MakeContinueBoxButton();
ButtonSet YesNoButtons = MakeYesNo();

void ResetMessageButtons() {
    ContinueButton = MakeContinueButton();
    ContinueBoxButton = MakeContinueBoxButton();
    YesNoButtons = MakeYesNo();
}

// The barbarian picture comes before the test of the animation setting, so it is shown even with
// animations switched off.
void PlayMessageMedia(int media) {
    if (media == MediaBarbarians) {
        ShowGifWithSound("brpc.gif", "");
    } else if (!ConfigFlag(kCfgAnimations)) {
        return;
    } else if (media == MediaZeus) {
        PlayFlcWithSound("zeus.flc", "zeus.wav");
    } else {
        PlayEventAnimation(media);
    }
}

int StandardBoxWidth(const char* text) {
    int w = TextWidth(text) + 10;
    // The lower limit of 180 leaves a margin of 10 on both sides of the 160 wide YES and NO
    // buttons. A text 100 wide asks for 110 and gets 180.
    if (w < 180) w = 180;
    if (w - 20 > 350) w = 350;
    return w;
}

// A wait of 0 or more is a delay passed to plat::Delay. A focus below 160 in size is a territory:
// a positive one clears the old highlights first, a negative one adds its territory to those
// already set.
void ShowEventMessage(int wait, int nation, int focus, const char* text, int media) {
    const int16_t saved_y = MessageRect.y, saved_h = MessageRect.h;
    MessageRect.y = 332;
    MessageRect.h = 123;
    if (wait == WaitTextOnly) {
        ClearBottomPanel();
    } else {
        SetBackground(BgMapScreen);
        ScreenBackground = BgMapScreen;
        // The map window is drawn over below whenever the focus brings a draw of the map view.
        const int p = focus >= 0 ? focus : -focus;
        // The special focus codes are tested by name because their sizes, 200 and up, would fail p
        // < 160. Skipping the window in the copy is right only if a map draw follows, so this
        // condition must agree with the focus branches further down.
        const bool map_drawn = focus == FocusNation || focus == FocusNone || focus == FocusNoneNoPanel || p < 160;
        if (map_drawn && MapViewCoversWindow())
            CopyAroundMapWindow(Page2Handle, Page1Handle);
        else
            plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
        ShowPhaseName();
    }
    if (focus != FocusNoneNoPanel && wait != WaitTextOnly) DrawNationPanel(nation);
    int continue_index = -1;
    if (wait != WaitContinue) {
        // Drawn disabled just below, unless only the text changes.
        if (wait != WaitTextOnly) SaveAndDisableButtonsUndrawn(GameScreenButtons);
        else SaveAndDisableButtons(GameScreenButtons);
    } else {
        // The index of the entry about to be appended. It is kept so that the same entry can be
        // moved into place now and taken out after the wait.
        continue_index = GameScreenButtons.count;
        AddGameScreenButtons(ContinueButton);
        GameScreenButtons.buttons[continue_index].x = 265;
        GameScreenButtons.buttons[continue_index].y = 428;
    }
    if (wait != WaitTextOnly) DrawButtonSet(GameScreenButtons);
    if (text && text[0]) ShowMessage(text);
    if (wait != WaitTextOnly) {
        if (focus == FocusNation) {
            ClearTerrHighlights();
            CentreMapOnNation(nation);
        } else if (focus == FocusNone || focus == FocusNoneNoPanel) {
            DrawMapView(0, 0);
        } else {
            const int p = focus >= 0 ? focus : -focus;
            if (focus >= 0) ClearTerrHighlights();
            SetTerrHighlight(p, 15);
            CentreMapOnTerritory(p);
        }
    }
    // The map window ends at row 6 + 319 - 1 = 324, so the rows from 325 down are what is still to
    // be brought from Page1 to the screen.
    ShowBottomPanel();
    if (media != MediaNone) PlayMessageMedia(media);
    if (wait == WaitNone) {
        RestoreButtonsEnabled(GameScreenButtons);
    } else if (wait == WaitContinue) {
        for (int r = ChoiceNone; r != ChoiceDone;) {
            // With automatic continuing on, a pause of one second takes the place of the click.
            // Otherwise any result but ChoiceDone is dropped and the wait goes on.
            if (CheckAutoContinue()) {
                plat::Delay(1000);
                r = ChoiceDone;
            } else {
                r = WaitForChoice(GameScreenButtons, 0);
            }
        }
        // Take out the button appended here, even when the screen has a ButtonDone of its own.
        ButtonSet& g = GameScreenButtons;
        if (continue_index < g.count && g.buttons[continue_index].id == ButtonDone) {
            for (int i = continue_index; i + 1 < g.count; ++i) g.buttons[i] = g.buttons[i + 1];
            --g.count;
        }
    } else {
        if (wait >= 0) plat::Delay(static_cast<uint32_t>(wait));
        RestoreButtonsEnabled(GameScreenButtons);
    }
    MessageRect.y = saved_y;
    MessageRect.h = saved_h;
}

int AskYesNo(const char* text) {
    return RunBox(text, 65, YesNoButtons, [&](const BoxFrame& f, ButtonSet* under) {
        // For a box 105 high the text starts at row 10, NO lies at row 56 and YES at row 76. With
        // a text height of 40 that leaves 6 rows between text and NO, and 10 below YES.
        const int left = f.x + (f.w - 160) / 2;
        Button* no = &YesNoButtons.buttons[1];
        Button* yes = &YesNoButtons.buttons[0];
        no->x = static_cast<int16_t>(left);
        no->y = static_cast<int16_t>(f.y + f.h - 49);
        yes->x = static_cast<int16_t>(left);
        yes->y = static_cast<int16_t>(f.y + f.h - 29);
        DrawButtonSet(YesNoButtons);
        PasteBox(f);
        int r;
        do r = WaitForChoice(YesNoButtons, 0);
        while (r != ChoiceYes && r != ChoiceNo);
        CloseBox(f, under);
        return r;
    });
}

void ShowMessageContinue(const char* text) {
    RunBox(text, 45, ContinueBoxButton, [&](const BoxFrame& f, ButtonSet* under) {
        Button& b = ContinueBoxButton.buttons[0];
        b.x = static_cast<int16_t>(f.x + (f.w - 110) / 2);
        // The extra height of 45 covers 10 rows above the text, a gap of 6, the 19 rows of the
        // button and 10 below it.
        b.y = static_cast<int16_t>(f.y + f.h - 29);
        DrawButtonSet(ContinueBoxButton);
        PasteBox(f);
        for (int r = ChoiceNone; r != ChoiceDone;) {
            if (CheckAutoContinue()) {
                plat::Delay(1000);
                r = ChoiceDone;
            } else {
                r = WaitForChoice(ContinueBoxButton, 0);
            }
        }
        CloseBox(f, under);
        return 0;
    });
}
