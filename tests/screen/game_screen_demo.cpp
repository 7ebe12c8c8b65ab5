// The game screen of a five-nation board in round 1, from the real data set: map, tokens,
// ships, cities, limit markers, highlights, the nation panel, the mini-map and the tabs. Then
// it waits on the screen's buttons, so a script can scroll, click and take shots; a click on the
// map outside the buttons asks a yes/no question, Esc ends it.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/shell/dispatch.h"
#include "core/state/datapaths.h"
#include "core/state/mapdata.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "core/state/routes.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "platform/gif.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/video.h"
#include "tests/real_board.h"
#include "ui/button_codes.h"
#include "ui/catalogs.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/mouse.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"
#ifdef QUORVANE_HAVE_SDL
#include "platform/clock.h"
#include "platform/sdl_backend.h"
#include "tests/screen/window_shot.h"
#endif

int main() {
    InstallDispatcher();
#ifdef QUORVANE_HAVE_SDL
    plat::RegisterSdlBackend();
#endif
    if (!plat::Startup() || plat::MouseInit() != 0) return 2;
    plat::SetVideoMode();
    if (!realboard::SetUpBoard(5)) {
        std::fprintf(stderr, "game_screen_demo: the data set is missing\n");
        return 3;
    }
    realboard::PlaceHomeUnits(1);
    Round = 1;
    Phase = PhaseTaxation;
    realboard::ShowGameScreen(true);
#ifdef QUORVANE_HAVE_SDL
    // With QUORVANE_WINDOW_SHOT the window's content is written out (no cursor yet) and it ends.
    const std::string window_shot = plat::Env("QUORVANE_WINDOW_SHOT");
    if (!window_shot.empty() && !plat::Headless()) {
        plat::Delay(100);
        const bool ok = screenshot::WriteWindowShot(window_shot);
        plat::Shutdown();
        return ok ? 0 : 1;
    }
#endif
    MarkMouseVisible();
    ShowMouse();
    for (;;) {
        const int r = WaitForChoice(GameScreenButtons, 0);
        const bool on_map = MouseX >= 8 && MouseX <= 631 && MouseY >= 6 && MouseY <= 324;
        if (r == ChoiceNone && on_map) {
            ShowMessageContinue("A message over the game screen.");
            if (AskYesNo("Shall the demonstration end now?") == ChoiceYes) break;
        }
    }
    FreeSprites();
    FreeMapData();
    plat::Shutdown();
    return 0;
}
