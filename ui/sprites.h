// Sprites: rectangles cut once from the sheet pictures and drawn with colour 0 transparent.
#pragma once

#include <cstdint>

struct Sprite {
    uint8_t* pixels;
    uint16_t width;  // 0: empty
    uint16_t height;
};

constexpr int kSpriteNations = 14;  // indexed by NationId 1..13

// Opening sheet "maped.gif".
extern Sprite ListArrowSprite[2], SmallArrowSprite[2], OptionBoxSprite[2], ToggleBoxSprite[2];
// Game sheets.
extern Sprite CensusStripSprite, AstStripSprite[2];
extern Sprite ShipSprite[kSpriteNations], TokenSprite[kSpriteNations], CitySprite[kSpriteNations];
extern Sprite OverviewShipSprite[kSpriteNations], OverviewCitySprite[kSpriteNations], SmallTokenSprite[kSpriteNations];
extern Sprite LargeShipSprite[kSpriteNations], LargeTokenSprite[kSpriteNations], LargeCitySprite[kSpriteNations];
extern Sprite NationMarkSprite[kSpriteNations], NationEmblemSprite[10];
extern Sprite PopLimitSprite[6], ShipPanelSprite[4], CargoOverlaySprite[2];
extern Sprite TokenCountDigits[30], UnmovedCountDigits[30], ShipMovesDigits[30];
extern Sprite CardTinySprite[33];
extern Sprite MiniMapSprite;

void GrabSprite(Sprite& sprite, int x, int y, int w, int h);  // from the current drawing target
// Changes whenever a sprite is grabbed or freed: pictures kept with sprites drawn on them compare it.
uint64_t SpriteGeneration();
void FreeSprite(Sprite& sprite);
void DrawSprite(const Sprite& sprite, int x, int y);
void DrawSpriteMirrored(const Sprite& sprite, int x, int y);
// The marker of population limit v (1..6); 0 draws the first, above 6 the last.
const Sprite& PopLimitMarker(int v);

void LoadOpeningSprites();
void LoadSprites();
void FreeSprites();
void FreeOpeningSprites();
