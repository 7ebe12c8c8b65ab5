/*
 * Keeps the system menu as one shared button set and shows it as a box over whatever screen is
 * current. The set is adjusted in place, so an enable state changed between two showings still
 * counts at the next one. A showing disables the screen's own buttons, keeps the picture on page
 * 2, waits for the menu to finish, then brings back picture and buttons.
 */
#include "core/shell/system_menu.h"

#include "core/state/territory.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/input.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/text.h"

namespace {

ButtonSet MakeSystemMenu() {
    ButtonSet s{};
    const struct {
        int id;
        const char* caption;
        int x, y;
    } rows[] = {
        {ButtonSaveGame, "SAVE GAME", 200, 90},
        {ButtonRestoreGame, "RESTORE GAME", 200, 115},
        {ButtonStartNewGame, "START NEW GAME", 200, 140},
        {ButtonScoring, "SCORING", 200, 165},
        {ButtonAudioVisuals, "AUDIO/VISUALS", 330, 90},
        {ButtonToggles, "TOGGLES", 330, 115},
        {ButtonHelp, "HELP", 330, 140},
        {ButtonQuitToDos, "QUIT TO DOS", 330, 165},
        {ButtonDone, "CANCEL", 265, 190},
        {ButtonShowPbem, "SHOW PBEM", 200, 190},
    };
    for (const auto& r : rows) AppendButton(s, MakeButton(r.x, r.y, 110, 19, r.caption, r.id, StyleFramed, FontNormal));
    return s;
}

// The menu's state for the game in play: saving only outside play-by-email games, SHOW PBEM
// only inside them (elsewhere a disabled hot area that shows nothing), CANCEL beside it.
void PrepareMenu() {
    const bool pbem = (Options.flags & kOptPbem) != 0;
    // SAVE GAME's present state is read back, so a screen that disabled it keeps it disabled. In a
    // PBEM game both buttons go to 0 and stay there until SetSavingAllowed(true) or
    // ResetSystemMenu.
    const int saving = !pbem && GetButtonEnabled(SystemMenuButtons, ButtonSaveGame) ? 1 : 0;
    SetButtonEnabled(SystemMenuButtons, ButtonSaveGame, saving);
    SetButtonEnabled(SystemMenuButtons, ButtonRestoreGame, saving);
    // SHOW PBEM covers x 200 to 309, so CANCEL must leave 265 when both are shown.
    SetButtonX(SystemMenuButtons, ButtonDone, pbem ? 330 : 265);
    SetButtonStyle(SystemMenuButtons, ButtonShowPbem, pbem ? StyleFramed : StyleHotArea);
    SetButtonEnabled(SystemMenuButtons, ButtonShowPbem, pbem ? 1 : 0);
}

}  // namespace

ButtonSet SystemMenuButtons = MakeSystemMenu();

void ResetSystemMenu() { SystemMenuButtons = MakeSystemMenu(); }

void SetSavingAllowed(bool allowed) {
    SetButtonEnabled(SystemMenuButtons, ButtonSaveGame, allowed ? 1 : 0);
    SetButtonEnabled(SystemMenuButtons, ButtonRestoreGame, allowed ? 1 : 0);
}

void ShowSystemMenu() {
    ButtonSet* const screen = CurrentButtonSet;
    if (screen) SaveAndDisableButtonsOnScreen(*screen);
    CopyScreenToPage2();
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    DrawBevelBox(190, 80, 260, 140, 3);
    plat::SetTarget(old);
    PrepareMenu();
    DrawButtonSet(SystemMenuButtons);
    CurrentButtonSet = screen;
    HideMouse();
    // Both ends are inclusive: 190 + 260 - 1 = 449 and 80 + 140 - 1 = 219, exactly the bevelled
    // box.
    plat::CopyRect(Page1Handle, 190, 449, 80, 219, plat::kScreen, 190, 80);
    RestoreMouse();
    while (WaitForChoice(SystemMenuButtons, 0) != ChoiceDone) {
    }
    CurrentButtonSet = screen;
    ShowPage2();
    if (screen) RestoreButtonsEnabledOnScreen(*screen);
    CopyScreenToPage1();
}
