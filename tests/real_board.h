// Sets up the screen layer and a board of the real data set (catalogues, fonts, pages,
// sprites, map picture, territory files) the way the board set-up does, for screen tests.
#pragma once

#include <cstdio>
#include <cstring>

#include "core/shell/dispatch.h"

#include "core/state/datapaths.h"
#include "core/state/mapdata.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/routes.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "platform/files.h"
#include "platform/gif.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/video.h"
#include "trade/cards.h"
#include "trade/hands.h"
#include "ui/catalogs.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

namespace realboard {

// True when the data set the build produced is there.
inline bool DataSetPresent() { return plat::FileExists("qvrn.ct2") && plat::FileExists("terrflag.dat"); }

// Catalogues, fonts, pages and sprites; once per process.
inline bool SetUpScreenLayer() {
    static bool done = false;
    if (done) return true;
    plat::SetVideoMode();
    SetDataPaths();
    if (OpenCatalogs() != -1) return false;
    for (int f = 0; f < 3; ++f) LoadFont(f, CatalogueOf(1));
    SelectFont(FontNormal);
    bool map_failed = false;
    if (!Page1 && !AllocatePage1()) return false;
    if (!Page2 && !AllocateMapAndPage2(&map_failed)) return false;
    LoadOpeningSprites();
    LoadSprites();
    done = true;
    return true;
}

// A board of players nations, more than three when players > 3, with its mini-map.
inline bool SetUpBoard(int players) {
    if (!SetUpScreenLayer()) return false;
    PlayerCount = players;
    NationsInGame = players;
    Options.humans = static_cast<int8_t>(players);
    Options.computers = 0;
    Options.flags = players > 3 ? kOptMoreThanThree : 0;
    BoardVariant = ComputeBoardVariant(players, players > 3);
    ReadTerrFlagFile();
    LoadMapShapes();
    MapScrollMinX = ScrollMinXByVariant[BoardVariant];
    MapScrollMaxX = ScrollMaxXByVariant[BoardVariant];
    plat::SetTarget(Page1Handle);
    plat::MoveTo(0, 0);
    plat::ShowGifEntry(CatalogueOf(2), "minimap.gif", 3);
    static const int kMiniX[9] = {0, 0, 0, 0, 161, 0, 161, 0, 0};
    static const int kMiniY[9] = {0, 0, 0, 0, 0, 57, 57, 117, 117};
    GrabSprite(MiniMapSprite, kMiniX[players], kMiniY[players], 154, 51);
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

// The start of a screen program on a board of players nations: 0, or the program's exit status
// (2 without the platform, 3 without the data set, said on standard error under the program's name).
inline int StartScreenProgram(const char* name, int players, bool video = true) {
    InstallDispatcher();
    if (!plat::Startup() || plat::MouseInit() != 0) return 2;
    if (video) plat::SetVideoMode();
    if (!SetUpBoard(players)) {
        std::fprintf(stderr, "%s: the data set is missing\n", name);
        return 3;
    }
    return 0;
}

// The nations of the board in play as humans in TurnOrder, each with tokens on its first three
// starting territories (first + 0, + 1, + 2) and a city on the first when it is a city site.
// each_nation(n, k) runs after nation n (the k-th) is placed.
template <class F>
void PlaceHomeUnits(int first, F each_nation) {
    InitNationRecords();
    const NationSet& set = NationSets[NationSetRow(PlayerCount, PlayerCount > 3)];
    int k = 0;
    for (int i = 1; i < set.count && k < NationsInGame; ++i) {
        const int n = set.nations[i];
        Nations[n].player_kind = kHuman;
        TurnOrder[k++] = static_cast<int16_t>(n);
        int placed = 0;
        for (int p = 0; p < 157 && placed < 3; ++p) {
            if (StartNation(TerrFlag[p]) != n || !TerrInPlay[p]) continue;
            AddTokens(p, n, first + placed);
            if (placed == 0 && IsCitySite(TerrFlag[p])) AddCity(p, n);
            ++placed;
        }
        each_nation(n, k);
    }
    TurnOrderCount = static_cast<int16_t>(k);
    CurrentNation = TurnOrder[0];
}
inline void PlaceHomeUnits(int first) {
    PlaceHomeUnits(first, [](int, int) {});
}

// The game screen of CurrentNation on the board; outline_own puts the nation's territories in
// colour 15.
inline void ShowGameScreen(bool outline_own) {
    ScreenBackground = BgMapScreen;
    SetBackground(BgMapScreen);
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    ShowPhaseName();
    LabelNationTabs(GameScreenButtons, GameScreenFirstTab);
    DrawButtonSet(GameScreenButtons);
    DrawNationTabs(GameScreenButtons, GameScreenFirstTab);
    ShowPage1();
    DrawNationPanel(CurrentNation);
    if (outline_own)
        for (int p = 0; p < 157; ++p)
            if (Terr[p + 1].NumTok[CurrentNation - 1] > 0) SetTerrHighlight(p, 15);
    CentreMapOnNation(CurrentNation);
    ShowBottomPanel();
}

// Nation n's tokens in play counted on the map and its stock the rest of its tokens.
inline void MatchStockToMap(int n) {
    Nation& nat = Nations[n];
    nat.tokens_inplay = 0;
    for (int p = 0; p < 157; ++p) nat.tokens_inplay = static_cast<uint8_t>(nat.tokens_inplay + TerrAt(p).NumTok[n - 1]);
    nat.stock = static_cast<uint8_t>(TokensForPlayerCount(PlayerCount) - nat.tokens_inplay);
}

// Two persons (the first two of TurnOrder) and two computers (the others of a four-nation board),
// each kind listed in nation order.
struct PersonsAndComputers {
    int humans[2] = {}, computers[2] = {};
};
inline PersonsAndComputers TwoPersonsTwoComputers() {
    Options.humans = 2;
    Options.computers = 2;
    Nations[TurnOrder[2]].player_kind = kComputer;
    Nations[TurnOrder[3]].player_kind = kComputer;
    PersonsAndComputers p;
    for (int n = 1, h = 0, c = 0; n <= kLastPlayableNation; ++n) {
        if (Nations[n].player_kind == kHuman && h < 2) p.humans[h++] = n;
        if (Nations[n].player_kind == kComputer && c < 2) p.computers[c++] = n;
    }
    return p;
}

// The card from its draw pile (from the top down) into the nation's hand, so that every card
// stays in one place; false when the pile holds none.
inline bool GiveFromPile(int nation, int card) {
    CardStack& pile = TradingStock[StackOfCard(card)];
    for (int k = pile.count - 1; k >= 0; --k) {
        if (pile.cards[k] != card) continue;
        std::memmove(pile.cards + k, pile.cards + k + 1, static_cast<size_t>(pile.count - k - 1));
        --pile.count;
        Nation from{};
        from.id = kFromStack;
        AddCardToHand(card, Nations[nation], from);
        return true;
    }
    return false;
}

}  // namespace realboard
