/*
 * Puts the shared state of the screen code back to its starting values, in two strengths.
 * ResetScreenLayerState clears what an interrupted screen may leave behind, such as saved areas,
 * button states, target and clip, and keeps pages and sprites. ResetScreenLayer also frees pages,
 * sprites and fonts, and clears sound names, button sets, choices and map scrolling.
 */
#include "ui/screen_state.h"

#include "core/state/utils.h"
#include "platform/font.h"
#include "platform/video.h"
#include "ui/buttons.h"
#include "ui/event_media.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/map_layer.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/screen_save.h"
#include "ui/sound.h"
#include "ui/sprites.h"
#include "ui/text.h"

void ResetScreenLayerState() {
    MessageRect = kDefaultMessageRect;
    CurrentButtonSet = nullptr;
    ClearSavedButtonStates();
    // The box these areas belonged to is no longer open, and a leftover save would be taken by the
    // next restore.
    DropSavedScreenAreas();
    ForgetMapLayer();
    SetMapLayerKept(true);
    OverviewMode = 0;
    plat::SetTarget(plat::kScreen);
    plat::ResetClip();
    plat::SetCharSpacing(0);
    SelectFont(FontNormal);
    // Empties the visibility stack, then marks its top as shown, so that the next HideMouse and
    // RestoreMouse pair ends with a visible cursor.
    ResetMouseVisibility();
    MarkMouseVisible();
}

// Afterwards the page pointers are null, so the pages must be allocated again before anything is
// drawn in them.
void ResetScreenLayer() {
    StopSound();
    ZeroFill(MusicNames);
    ZeroFill(TestSoundName);
    ResetEventMediaState();

    FreeSprites();
    FreeOpeningSprites();
    FreeFont(-1);
    CurrentFont = 0;
    TextHeight = 0;
    FontDescent = 0;
    TextBaseline = 0;
    FreePages();
    ScreenBackground = 0;
    ZeroFill(SavedPalette);
    ZeroFill(WorkPalette);
    PaletteFaded = 0;

    MessageRect = kDefaultMessageRect;
    CurrentButtonSet = nullptr;
    ClearSavedButtonStates();
    DropSavedScreenAreas();
    ForgetMapLayer();
    SetMapLayerKept(true);
    // The boxes move their buttons as they open, so the templates are built afresh.
    ResetMessageButtons();
    SetButtonClickHandler(nullptr);
    ZeroFill(ChoiceList);
    ChoiceCount = 0;
    ZeroFill(TurnPosition);
    // The templates stay: the screens fill them once at start-up, and a reset that emptied them
    // would leave those screens without buttons.
    for (ButtonSet* set : {&GameScreenButtons, &AdvanceScreenButtons, &AcquireGoodsButtons, &ExcessGoodsButtons,
                           &DeclareOffersButtons, &CounterOffersButtons, &RespondOfferButtons, &AcceptTradesButtons})
        *set = ButtonSet{};
    for (int16_t* first : {&GameScreenFirstTab, &AdvanceScreenFirstTab, &AcquireGoodsFirstTab, &ExcessGoodsFirstTab,
                           &DeclareOffersFirstTab, &CounterOffersFirstTab, &RespondOfferFirstTab,
                           &AcceptTradesFirstTab})
        *first = 0;

    MouseX = MouseY = MouseButtons = 0;
    // Here entry 0 stays hidden, unlike in ResetScreenLayerState, until ShowMouse or
    // MarkMouseVisible sets it.
    ResetMouseVisibility();

    MapScrollX = MapScrollY = 0;
    MapScrollMinX = 0;
    MapScrollMaxX = 14;
    UnitDisplay = 3;
    OverviewMode = 0;
    MoveMode = 0;
    ShipPanelCoast = 0;
    ClearTerrHighlights();
    ClearTokenHighlights();
    ClearShipHighlights();
}
