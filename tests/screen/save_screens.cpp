// The save and restore dialogs over a piece of the map, with the fonts of the real data set: the
// save dialog, its editor with a typed description, the restore dialog listing that save and the
// restore screen. Runs in a temporary working directory holding a phase autosave.
#include <unistd.h>

#include <cstdio>

#include "core/shell/dispatch.h"
#include "core/shell/save_dialogs.h"
#include "core/state/datapaths.h"
#include "core/state/nation.h"
#include "core/state/savefile.h"
#include "core/state/territory.h"
#include "platform/gif.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/video.h"
#include "trade/trade_phases.h"
#include "ui/catalogs.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/text.h"

namespace {

// A small new game: four computer nations on a cleared board.
void SetUpGame() {
    PlayerCount = 4;
    NationsInGame = 4;
    Options = GameOptions{0, 4, 0, 0x62, static_cast<uint16_t>(0x0400 | kOptMoreThanThree)};
    Round = 3;
    ClearTerr();
    ClearCityBuilt();
    InitNationRecords();
    for (int n = 1; n <= 4; ++n) Nations[n].player_kind = kComputer;
    InitTradingCards();
}

}  // namespace

int main() {
    InstallDispatcher();
    if (!plat::Startup() || plat::MouseInit() != 0) return 2;
    plat::SetVideoMode();
    SetDataPaths();
    if (OpenCatalogs() != -1) {
        std::fprintf(stderr, "save_screens: the catalogues are missing\n");
        return 3;
    }
    for (int f = 0; f < 3; ++f) LoadFont(f, CatalogueOf(1));
    SelectFont(FontNormal);
    bool map_failed = false;
    if (!AllocatePage1() || !AllocateMapAndPage2(&map_failed)) return 4;
    char dir[] = "/tmp/qv_save_screens_XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) return 5;
    SetUpGame();
    if (!WriteGameFile("savgamea.dat", "AutoSaved after MOVEMENT - R3")) return 6;
    GameHasAutosave = true;

    // The game palette comes with the map; a piece of the map stands in for the backgrounds the
    // data set does not have yet (a missing background leaves the page as it was).
    plat::SetTarget(MapHandle);
    plat::MoveTo(0, 0);
    if (plat::ShowGifEntry(CatalogueOf(2), "map&pal.gif", 3) != 0) return 8;
    plat::SetTarget(plat::kScreen);
    plat::CopyRect(MapHandle, 400, 1039, 0, 479, Page2Handle, 0, 0);
    ShowPage2();
    CopyScreenToPage1();
    MarkMouseVisible();
    ShowMouse();
    SaveGameToSlot();
    if (RestoreGame() < 0) return 7;
    while (plat::KeyRead() != 27) {
    }
    plat::Shutdown();
    return 0;
}
