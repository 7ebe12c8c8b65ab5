// A copy of the territories, the city sites and the nation records that a person's choice screen
// takes on entry, so that RESTART can put the board back.
#pragma once

#include <cstring>

#include "core/state/game_state.h"

struct BoardSnapshot {
    TerrRecord terr[kTerrRecords];
    CitySite city[kPositions];
    Nation nations[kNationRecords];
    void Take() {
        std::memcpy(terr, Terr, sizeof terr);
        std::memcpy(city, CityBuilt, sizeof city);
        std::memcpy(nations, Nations, sizeof nations);
    }
    // The territories, the city sites and nation records 1..last_nation back.
    void Restore(int last_nation) const {
        std::memcpy(Terr, terr, sizeof terr);
        std::memcpy(CityBuilt, city, sizeof city);
        std::memcpy(&Nations[1], &nations[1], sizeof(Nation) * static_cast<size_t>(last_nation));
    }
};
