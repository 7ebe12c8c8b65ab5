// A composed game screen for the shell tests and demos: a patterned map picture, the
// game-screen buttons with nation tabs and the map window, on pages already allocated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/state/mapdata.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/territory.h"
#include "platform/video.h"
#include "ui/buttons.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/map_layer.h"
#include "ui/mapview.h"
#include "ui/pages.h"

namespace shelltest {

inline void ComposeGameScreen(int nations, int variant) {
    Options = {};
    NationsInGame = PlayerCount = nations;
    for (int i = 0; i < 8; ++i) TurnOrder[i] = static_cast<int16_t>(i < nations ? i + 1 : 0);
    for (int k = 0; k < kNationRecords; ++k) Nations[k] = {};
    for (int k = 1; k <= 9; ++k) Nations[k].player_kind = k <= nations ? kHuman : kNotInPlay;
    CurrentNation = 1;
    // A board left by an earlier test in this process: no units, no highlights, every position in
    // play and no shapes (the map window then shows only the picture).
    ClearTerr();
    ClearCityBuilt();
    ClearTerrHighlights();
    ClearTokenHighlights();
    ClearShipHighlights();
    FreeMapData();
    UnitDisplay = 3;
    OverviewMode = 0;
    MoveMode = 0;
    Round = 3;
    Phase = PhaseMovement;
    MapScrollMinX = ScrollMinXByVariant[variant];
    MapScrollMaxX = ScrollMaxXByVariant[variant];
    for (int i = 0; i < kMapPictureWidth * kMapPictureHeight; ++i)
        Map[i] = static_cast<uint8_t>(((i % kMapPictureWidth) / 3 + i / kMapPictureWidth) % 200 + 20);
    ForgetMapLayer();  // the picture was written around the drawing calls
    for (int i = 0; i < 640 * 480; ++i) Page1[i] = static_cast<uint8_t>(60 + (i / 640) % 7);
    SetupNationTabs(nations);
    LabelNationTabs(GameScreenButtons, GameScreenFirstTab);
    DrawButtonSet(GameScreenButtons);
    DrawNationTabs(GameScreenButtons, GameScreenFirstTab);
    MapScrollX = MapScrollMinX;
    MapScrollY = 0;
    ShowPage1();
    DrawMapView(0, 0);
}

inline std::vector<uint8_t> Screen() {
    const uint8_t* s = plat::BufferPixels(plat::kScreen);
    return std::vector<uint8_t>(s, s + 640 * 480);
}

// The first differing pixel as "(x, y)", or "" when the screen is the same.
inline std::string FirstDifference(const std::vector<uint8_t>& before) {
    const uint8_t* s = plat::BufferPixels(plat::kScreen);
    for (int i = 0; i < 640 * 480; ++i)
        if (s[i] != before[i]) return "(" + std::to_string(i % 640) + ", " + std::to_string(i / 640) + ")";
    return "";
}

}  // namespace shelltest
