#include "ui/screen_state.h"

#include "platform/font.h"
#include "platform/video.h"
#include "ui/buttons.h"
#include "ui/mapview.h"
#include "ui/mouse.h"
#include "ui/screen_save.h"
#include "ui/text.h"

void ResetScreenLayerState() {
    MessageRect = kDefaultMessageRect;
    CurrentButtonSet = nullptr;
    ClearSavedButtonStates();
    DropSavedScreenAreas();
    OverviewMode = 0;
    plat::SetTarget(plat::kScreen);
    plat::ResetClip();
    plat::SetCharSpacing(0);
    SelectFont(FontNormal);
    ResetMouseVisibility();
    MarkMouseVisible();
}
