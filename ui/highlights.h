// Territory highlights and the darkening maps of the palette ramps.
#pragma once

#include <cstdint>

#include "core/state/territory.h"  // kPositions

extern uint8_t TerrBorderColour[kPositions];
extern uint8_t TerrTokenColour[kPositions];
extern uint8_t TerrShipColour[kPositions];
extern uint8_t DarkenRemap[256];
extern uint8_t DimRemap[256];

void SetTerrHighlight(int p, int colour);
void ClearTerrHighlights();
void ClearTerrHighlight(int p);
void SetTokenHighlight(int p, int colour);
void ClearTokenHighlights();
void ClearTokenHighlight(int p);
void SetShipHighlight(int p, int colour);
void ClearShipHighlights();
void ClearShipHighlight(int p);

// Passes every pixel of the rectangle of the current drawing target through DimRemap.
void DarkenRectangle(int x, int y, int w, int h);
