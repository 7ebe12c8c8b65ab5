/*
 * Composes the panel of one nation in Page1 over a fresh piece of the background and then copies
 * it to the screen in one go, so no half-drawn panel is seen. It relies on ScreenBackground naming
 * the picture of the current screen.
 */
#include "ui/nation_panel.h"

#include <string>

#include "core/state/nation.h"
#include "platform/video.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

void DrawNationPanel(int n) {
    SetBackground(ScreenBackground);
    // Wipes the old figures: columns 60..154 and rows 354..453.
    CopyBufferRect(Page2Handle, 60, 354, 95, 100, Page1Handle, 60, 354);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    if (n >= 1 && n <= 9) {
        const Nation& r = Nations[n];
        plat::SetColor(60);
        plat::FillRect(58, 156, 335, 350);
        plat::SetColor(5);
        PrintCentred(58, 338, 99, NationName[n]);

        SelectFont(FontSmall);
        plat::SetColor(155);
        PrintCentred(60, 354, 95, "IN STOCK");
        PrintCentred(60, 398, 95, "ON MAP");
        PrintCentred(60, 425, 95, "TREASURY");
        SelectFont(FontNormal);
        plat::SetColor(5);

        DrawSprite(LargeTokenSprite[n], 61, 362);
        PrintNumberCentred(62, 386, 22, r.stock);
        DrawSprite(LargeCitySprite[n], 87, 362);
        // Stock is what remains of 9 cities and, below, 4 ships: with 3 cities built the panel
        // shows 6.
        PrintNumberCentred(87, 386, 24, 9 - r.cities_built);
        DrawSprite(LargeShipSprite[n], 114, 362);
        PrintNumberCentred(114, 386, 38, 4 - r.ships_inplay);

        DrawSprite(TokenSprite[n], 73, 404);
        PrintText(92, 409, std::to_string(r.tokens_inplay).c_str());
        DrawSprite(CitySprite[n], 114, 406);
        PrintText(134, 409, std::to_string(r.cities_built).c_str());

        DrawSprite(NationMarkSprite[n], 89, 430);
        PrintText(116, 437, std::to_string(r.treasury).c_str());
    }
    plat::SetTarget(old);
    HideMouse();
    // Takes in the title strip above the figures as well, from row 335.
    plat::CopyRect(Page1Handle, 58, 156, 335, 453, plat::kScreen, 58, 335);
    RestoreMouse();
}
