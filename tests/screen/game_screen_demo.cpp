// The game screen of a five-nation board in round 1, from the real data set: map, tokens,
// ships, cities, limit markers, highlights, the nation panel, the mini-map and the tabs. Then
// it waits on the screen's buttons, so a script can scroll, click and take shots; a click on the
// map outside the buttons asks a yes/no question, Esc ends it.
#include <cstdio>
#include <cstring>

#include "core/button_codes.h"
#include "core/datapaths.h"
#include "core/mapdata.h"
#include "core/nation.h"
#include "core/nation_panel.h"
#include "core/primitives.h"
#include "core/routes.h"
#include "core/terrflag.h"
#include "core/territory.h"
#include "platform/gif.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/video.h"
#include "ui/catalogs.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

namespace {

bool SetUpBoard(int players) {
    PlayerCount = players;
    NationsInGame = players;
    Options.humans = static_cast<int8_t>(players);
    Options.computers = 0;
    Options.flags = kOptMoreThanThree;
    BoardVariant = ComputeBoardVariant(players, true);
    ReadTerrFlagFile();
    LoadMapShapes();
    MapScrollMinX = ScrollMinXByVariant[BoardVariant];
    MapScrollMaxX = ScrollMaxXByVariant[BoardVariant];
    plat::SetTarget(MapHandle);
    plat::MoveTo(0, 0);
    if (plat::ShowGifEntry(CatalogueOf(2), "map&pal.gif", 3) != 0) return false;
    SelectTerritoriesInPlay();
    LoadAdjacencyAndRoutes();
    DarkenTerritoriesOutOfPlay();
    plat::SetTarget(plat::kScreen);
    ApplyNationVariant();
    SetupNationTabs(NationsInGame);
    return true;
}

// A few units of each nation near its home, found from the starting territories.
void PlaceUnits() {
    InitNationRecords();
    const NationSet& set = NationSets[NationSetRow(PlayerCount, true)];
    int k = 0;
    for (int i = 1; i < set.count && k < NationsInGame; ++i) {
        const int n = set.nations[i];
        Nations[n].player_kind = kHuman;
        TurnOrder[k++] = static_cast<int16_t>(n);
        int placed = 0;
        for (int p = 0; p < 157 && placed < 3; ++p) {
            if (StartNation(TerrFlag[p]) != n || !TerrInPlay[p]) continue;
            AddTokens(p, n, placed + 1);
            if (placed == 0 && IsCitySite(TerrFlag[p])) AddCity(p, n);
            ++placed;
        }
    }
    TurnOrderCount = static_cast<int16_t>(k);
    CurrentNation = TurnOrder[0];
}

void ShowGameScreen() {
    ScreenBackground = BgMapScreen;
    SetBackground(BgMapScreen);
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    ShowPhaseName();
    LabelNationTabs(GameScreenButtons, GameScreenFirstTab);
    DrawButtonSet(GameScreenButtons);
    DrawNationTabs(GameScreenButtons, GameScreenFirstTab);
    ShowPage1();
    DrawNationPanel(CurrentNation);
    for (int p = 0; p < 157; ++p)
        if (Terr[p + 1].NumTok[CurrentNation - 1] > 0) SetTerrHighlight(p, 15);
    CentreMapOnNation(CurrentNation);
    ShowBottomPanel();
}

}  // namespace

int main() {
    if (!plat::Startup() || plat::MouseInit() != 0) return 2;
    plat::SetVideoMode();
    SetDataPaths();
    if (OpenCatalogs() != -1) {
        std::fprintf(stderr, "game_screen_demo: the catalogues are missing\n");
        return 3;
    }
    for (int f = 0; f < 3; ++f) LoadFont(f, CatalogueOf(1));
    SelectFont(FontNormal);
    bool map_failed = false;
    if (!AllocatePage1() || !AllocateMapAndPage2(&map_failed)) return 4;
    LoadOpeningSprites();
    LoadSprites();
    plat::SetTarget(Page1Handle);
    plat::MoveTo(0, 0);
    plat::ShowGifEntry(CatalogueOf(2), "minimap.gif", 3);
    GrabSprite(MiniMapSprite, 0, 57, 154, 51);
    plat::SetTarget(plat::kScreen);
    if (!SetUpBoard(5)) return 5;
    PlaceUnits();
    Round = 1;
    Phase = 0;
    ShowGameScreen();
    MarkMouseVisible();
    ShowMouse();
    for (;;) {
        const int r = WaitForChoice(GameScreenButtons, 0);
        if (r == ChoiceNone && MouseY < 325) {
            ShowMessageContinue("A message over the game screen.");
            if (AskYesNo("Shall the demonstration end now?") == ChoiceYes) break;
        }
    }
    FreeSprites();
    FreeMapData();
    plat::Shutdown();
    return 0;
}
