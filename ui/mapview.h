// The map window: scrolling, drawing the units, the hit test, centring, the mini-map and the
// overview map.
#pragma once

#include <array>
#include <cstdint>

#include "core/state/territory.h"  // TerritoryOfPosition, SecondCoastOf
#include "ui/buttons.h"

constexpr int kMapWindowX = 8, kMapWindowY = 6, kMapWindowW = 624, kMapWindowH = 319;

extern int32_t MapScrollX, MapScrollY;
extern int16_t MapScrollMinX, MapScrollMaxX;
extern uint8_t UnitDisplay;
extern int16_t OverviewMode;
extern uint8_t MoveMode;        // 1 tokens moved, 2 ships moved (the movement phase sets it)
extern uint8_t ShipPanelCoast;  // the ship panel shows a second coast
extern const int16_t ScrollMinXByVariant[14], ScrollMaxXByVariant[14];
extern const int8_t NationViewCol[10], NationViewRow[10];
extern const char* const OverviewPictures[9];

int MapOriginX();
int MapOriginY();
void DrawMapView(int dx, int dy);
// True when every DrawMapView, at any scroll it may take, copies the whole map window into Page1
// (so what Page1 held there before does not matter).
bool MapViewCoversWindow();
// Copies all of page src but the map window to page dst.
void CopyAroundMapWindow(int src, int dst);
void CentreMapOnNation(int n);
void CentreMapOnTerritory(int p);
int TerritoryAtPoint(int x, int y);
int ClickTarget(int x, int y, ButtonSet& set);
void DrawTokenStacks(int ox, int oy);
void DrawShips(int ox, int oy);
void DrawTokenCount(int v, int x, int y);
void DrawUnmovedCount(int v, int x, int y);
void DrawShipMovesLeft(int v, int x, int y);
void DrawOverviewMap(int n);
int PanelShipPosition(int p);

// Darkening of the map picture (in the current drawing target).
void DarkenTerritory(int p);
void DarkenTerritoriesOutOfPlay();
