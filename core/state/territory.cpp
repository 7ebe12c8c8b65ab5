/*
 * Holds the board's snapshot and nation counters, and the small steps that reset the board,
 * advance the round and relate a territory to its second coast.
 */
#include "core/state/territory.h"

#include <cstring>

TerrRecord PreMoveTerr[kTerrRecords];
CitySite PreMoveCityBuilt[kPositions];

int32_t CurrentNation = 0;
int32_t NationsInGame = 0;


// Only the last three entries differ from their index: positions 157, 158 and 159 are the second
// coasts of 57, 13 and 135. SecondCoastOf is the inverse and must change along with them.
const uint8_t TerritoryOfPosition[kPositions] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
    20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39,
    40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59,
    60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79,
    80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99,
    100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
    120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139,
    140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 57, 13, 135,
};

int SecondCoastOf(int position) {
    switch (position) {
        case 13: return 158;
        case 57: return 157;
        case 135: return 159;
        default: return position;
    }
}

void AdvanceRound() {
    if (Round < kLastRound) ++Round;
}

void ClearTerr() {
    std::memset(Terr, 0, sizeof Terr);
    // The memset also wiped each record's own number, so it is written again.
    for (int i = 0; i < kTerrRecords; ++i) Terr[i].index = static_cast<uint8_t>(i);
}

void ClearCityBuilt() {
    for (CitySite& site : CityBuilt) {
        site.owner = 0;
        site.flags = 0;
    }
}

void ResetTurnFlags() {
    CardDrawPending = 0;
    CensusInvalid = 0;
    PlaybackReady = 0;
}
