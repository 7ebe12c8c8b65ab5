// The off-screen pages, background pictures, palette fades and the bevelled box.
#pragma once

#include <cstdint>

extern uint8_t* Page1;  // the composition page, 640 x 480
extern uint8_t* Page2;  // the background page, 640 x 480
extern uint8_t* Map;    // the whole map picture, 1716 x 568 (kMapPictureWidth x kMapPictureHeight)
extern int Page1Handle, Page2Handle, MapHandle;
constexpr int kMapPictureWidth = 1716;
constexpr int kMapPictureHeight = 568;

enum BackgroundImage : uint8_t {
    BgNone, BgPlain, BgShips, BgMapScreen, BgAstChart, BgCensus, BgChooseNation, BgPartha, BgChariot,
    BgTradeOffer, BgTradeDraw, BgTradeDraw8, BgTradeCounter, BgTradeAccept, BgTradeDetail, BgTradeRespond,
    BgTradeWrapup, BgTradeExcess, BgBuyAdvances, BgGoodsHeld, BgAdvancesHeld, BgMessage, BgGrid, BgVictory,
    BgShips2, BgToolWrapup, kBackgroundCount
};
extern const char* const BackgroundImages[kBackgroundCount];
extern uint8_t LoadedBackground;
extern uint8_t ScreenBackground;

extern uint8_t SavedPalette[768];
extern uint8_t WorkPalette[768];
extern uint8_t PaletteFaded;

// Allocates and registers a page; false when memory or a buffer slot is missing.
bool AllocatePage1();
bool AllocateMapAndPage2(bool* map_failed);
void FreePages();

void ShowPage1();
void ShowPage2();
void ShowBottomPanel();  // rows 325..479 of Page1
void CopyScreenToPage1();
void CopyScreenToPage2();
void SetBackground(int index);

void BlackOutPalette();
void SetPaletteFromGif(const char* name);
void FadeOut();
void FadeIn(const char* name);

// x, y top-left, w x h outer size; flags 1 fill (colour 13), 2 raised edges, 4 sunken edges.
void DrawBevelBox(int x, int y, int w, int h, int flags);

// Copies a w x h rectangle between pages named by their handles.
void CopyBufferRect(int src, int x, int y, int w, int h, int dst, int nx, int ny);
void CopyBufferRectTransparent(int src, int x, int y, int w, int h, int dst, int nx, int ny);
