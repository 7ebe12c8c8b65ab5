/*
 * Cuts small pictures out of larger sheets and draws them. The loaders show a sheet on Page1, and
 * GrabSprite copies rectangles from that page into memory the sprite owns, so whatever was on
 * Page1 is lost, while the drawing target is put back afterwards. A sprite of width 0 is empty:
 * drawing skips it and freeing it does nothing. Grabbing and freeing both move a generation
 * counter, by which pictures that contain sprites can tell they are out of date.
 */
#include "ui/sprites.h"

#include <cstdlib>

#include "platform/gif.h"
#include "platform/input.h"
#include "platform/video.h"
#include "ui/catalogs.h"
#include "ui/pages.h"
#include "ui/text.h"

Sprite ListArrowSprite[2], SmallArrowSprite[2], OptionBoxSprite[2], ToggleBoxSprite[2];
Sprite CensusStripSprite, AstStripSprite[2];
// Element 0 of the nation arrays is never filled. ShipSprite and LargeShipSprite also stay empty
// for 10 to 13, because LoadSprites cuts ships for 1 to 9.
Sprite ShipSprite[kSpriteNations], TokenSprite[kSpriteNations], CitySprite[kSpriteNations];
Sprite OverviewShipSprite[kSpriteNations], OverviewCitySprite[kSpriteNations], SmallTokenSprite[kSpriteNations];
Sprite LargeShipSprite[kSpriteNations], LargeTokenSprite[kSpriteNations], LargeCitySprite[kSpriteNations];
Sprite NationMarkSprite[kSpriteNations], NationEmblemSprite[10];
Sprite PopLimitSprite[6], ShipPanelSprite[4], CargoOverlaySprite[2];
Sprite TokenCountDigits[30], UnmovedCountDigits[30], ShipMovesDigits[30];
Sprite CardTinySprite[33];
Sprite MiniMapSprite;

namespace {

// It only goes up, and replacing a filled sprite adds two, so compare it for equality and do not
// count with it.
uint64_t g_sprite_generation = 0;

// Shows a sheet of catalogue 2 at (0, 0) of Page1 and leaves Page1 the drawing target.
void ShowSheet(const char* name) {
    plat::SetTarget(Page1Handle);
    plat::MoveTo(0, 0);
    plat::ShowGifEntry(CatalogueOf(2), name, 3);
}

void Draw(const Sprite& s, int x, int y, bool mirrored) {
    // Lets callers draw sprites that were never loaded or whose memory could not be had; nothing
    // appears.
    if (s.width == 0 || !s.pixels) return;
    if (mirrored)
        plat::DrawBitmapMirrored(s.pixels, s.width, s.height, x, y);
    else
        plat::DrawBitmap(s.pixels, s.width, s.height, x, y);
}

// The array length is taken from the argument's type, so this works on whole arrays and not on
// pointers.
template <size_t N>
void FreeAll(Sprite (&sprites)[N]) {
    for (Sprite& s : sprites) FreeSprite(s);
}

// Cuts the numbers 0 to 29 from three columns of ten, one column per tens digit with its own x and
// width. For v = 23 that is column 2 and row 3, at y = 316 + 30 = 346.
void CutDigits(Sprite* digits, const int* xs, const int* widths) {
    for (int v = 0; v < 30; ++v) GrabSprite(digits[v], xs[v / 10], 316 + 10 * (v % 10), widths[v / 10], 9);
}

}  // namespace

uint64_t SpriteGeneration() { return g_sprite_generation; }

void GrabSprite(Sprite& sprite, int x, int y, int w, int h) {
    // The old pixels go first, so a sprite can be grabbed again without leaking. The sprite must
    // be zeroed or filled beforehand, because FreeSprite reads its width.
    FreeSprite(sprite);
    ++g_sprite_generation;
    // An empty rectangle leaves the sprite empty, which makes this a way to clear one.
    if (w <= 0 || h <= 0) return;
    auto* pixels = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(w) * h));
    if (!pixels) {
        ShowMessageOnScreen("Insufficient memory for sprite.  Press any key.");
        // Holds the message until a key comes. The sprite then stays empty and loading goes on
        // without it.
        while (plat::KeyRead() == 0) {
        }
        return;
    }
    // One byte is stored per pixel, w times h of them, read from the current target, so the sheet
    // must already be shown there.
    plat::ReadBlock(x, y, w, h, pixels);
    sprite.pixels = pixels;
    sprite.width = static_cast<uint16_t>(w);
    sprite.height = static_cast<uint16_t>(h);
}

void FreeSprite(Sprite& sprite) {
    // Width alone marks a sprite as empty, so width and pixels must be set and cleared together.
    if (sprite.width == 0) return;
    ++g_sprite_generation;
    std::free(sprite.pixels);
    sprite.pixels = nullptr;
    sprite.width = 0;
    sprite.height = 0;
}

void DrawSprite(const Sprite& sprite, int x, int y) { Draw(sprite, x, y, false); }
void DrawSpriteMirrored(const Sprite& sprite, int x, int y) { Draw(sprite, x, y, true); }

// Values are clamped before indexing: 0 and 1 both give element 0, and 9 gives element 5.
const Sprite& PopLimitMarker(int v) {
    if (v < 1) v = 1;
    if (v > 6) v = 6;
    return PopLimitSprite[v - 1];
}

void LoadOpeningSprites() {
    const int old = plat::Target();
    ShowSheet("maped.gif");
    GrabSprite(ListArrowSprite[0], 230, 54, 13, 19);
    GrabSprite(ListArrowSprite[1], 230, 29, 13, 19);
    GrabSprite(SmallArrowSprite[0], 25, 35, 5, 10);
    GrabSprite(SmallArrowSprite[1], 42, 35, 5, 10);
    GrabSprite(OptionBoxSprite[0], 64, 58, 14, 14);
    GrabSprite(OptionBoxSprite[1], 64, 76, 14, 14);
    GrabSprite(ToggleBoxSprite[0], 206, 59, 9, 9);
    GrabSprite(ToggleBoxSprite[1], 206, 45, 9, 9);
    plat::SetTarget(old);
}

void LoadSprites() {
    const int old = plat::Target();
    ShowSheet("c_invld.gif");
    GrabSprite(CensusStripSprite, 79, 446, 485, 34);
    GrabSprite(AstStripSprite[0], 55, 24, 116, 25);
    GrabSprite(AstStripSprite[1], 17, 144, 251, 25);

    ShowSheet("tokens2.gif");
    // The large columns are 50 apart, from x = 10 for nation 1 to 610 for nation 13. The small
    // ones are 20 apart, from 14 to 254.
    for (int n = 1; n <= 13; ++n) {
        if (n <= 9) GrabSprite(ShipSprite[n], 50 * n - 40, 15, 28, 18);
        GrabSprite(TokenSprite[n], 50 * n - 40, 50, 18, 18);
        GrabSprite(CitySprite[n], 50 * n - 40, 85, 15, 15);
        GrabSprite(OverviewShipSprite[n], 20 * n - 6, 427, 11, 10);
        GrabSprite(OverviewCitySprite[n], 20 * n - 6, 441, 11, 10);
        GrabSprite(SmallTokenSprite[n], 20 * n - 6, 455, 11, 10);
    }

    ShowSheet("tokens.gif");
    for (int n = 1; n <= 13; ++n) {
        GrabSprite(LargeShipSprite[n], 50 * n - 40, 15, 40, 23);
        GrabSprite(LargeTokenSprite[n], 50 * n - 40, 50, 24, 23);
        GrabSprite(LargeCitySprite[n], 50 * n - 40, 85, 24, 23);
        GrabSprite(NationMarkSprite[n], 50 * n - 40, 130, 23, 23);
        if (n <= 9) GrabSprite(NationEmblemSprite[n], 50 * n - 40, 170, 35, 35);
    }
    for (int k = 0; k < 6; ++k) GrabSprite(PopLimitSprite[k], 72 + 16 * k, 362, 13, 13);
    GrabSprite(ShipPanelSprite[0], 200, 225, 54, 28);
    GrabSprite(ShipPanelSprite[1], 200, 280, 54, 28);
    GrabSprite(ShipPanelSprite[2], 207, 327, 27, 13);
    GrabSprite(ShipPanelSprite[3], 207, 355, 27, 13);
    GrabSprite(CargoOverlaySprite[0], 16, 295, 30, 20);
    GrabSprite(CargoOverlaySprite[1], 17, 296, 28, 18);
    static const int kCountX[3] = {364, 378, 392}, kCountW[3] = {9, 11, 13};
    static const int kUnmovedX[3] = {414, 428, 442};
    static const int kMovesX[3] = {462, 476, 490}, kMovesW[3] = {11, 13, 15};
    // Digits run 316 to 414 down the sheet. As an example, 17 in the token counts is cut at x 378,
    // y 386, 11 wide and 9 high.
    CutDigits(TokenCountDigits, kCountX, kCountW);
    CutDigits(UnmovedCountDigits, kUnmovedX, kCountW);
    CutDigits(ShipMovesDigits, kMovesX, kMovesW);

    ShowSheet("cardtiny.gif");
    // The cards lie eleven to a row in cells of 40 by 60. Number 32 is column 10 of row 2, so it
    // is cut at (400, 120).
    for (int k = 0; k < 33; ++k) GrabSprite(CardTinySprite[k], (k % 11) * 40, (k / 11) * 60, 32, 46);
    plat::SetTarget(old);
}

// Covers what LoadSprites cuts and MiniMapSprite, which is not cut here. The opening sprites have
// their own call, so either set can go without the other.
void FreeSprites() {
    FreeSprite(CensusStripSprite);
    FreeAll(AstStripSprite);
    FreeAll(ShipSprite);
    FreeAll(TokenSprite);
    FreeAll(CitySprite);
    FreeAll(OverviewShipSprite);
    FreeAll(OverviewCitySprite);
    FreeAll(SmallTokenSprite);
    FreeAll(LargeShipSprite);
    FreeAll(LargeTokenSprite);
    FreeAll(LargeCitySprite);
    FreeAll(NationMarkSprite);
    FreeAll(NationEmblemSprite);
    FreeAll(PopLimitSprite);
    FreeAll(ShipPanelSprite);
    FreeAll(CargoOverlaySprite);
    FreeAll(TokenCountDigits);
    FreeAll(UnmovedCountDigits);
    FreeAll(ShipMovesDigits);
    FreeAll(CardTinySprite);
    FreeSprite(MiniMapSprite);
}

void FreeOpeningSprites() {
    FreeAll(ListArrowSprite);
    FreeAll(SmallArrowSprite);
    FreeAll(OptionBoxSprite);
    FreeAll(ToggleBoxSprite);
}
