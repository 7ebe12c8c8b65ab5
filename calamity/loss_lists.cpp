/*
 * Rebuilds the shared ChoiceList from the current map. ListAreasForChoice empties the list, then
 * puts the territories through Listed one by one, except for the flood plain, where it walks the
 * river table. The pirate and faction modes read mark arrays that must be set before the call, and
 * the list does not follow later changes on the map.
 */
#include "calamity/loss_lists.h"

#include "calamity/flood_epidemic.h"
#include "core/state/game_state.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "ui/input.h"

uint8_t PirateVictims[12];
uint8_t FirstFactionMarks[160];
uint8_t SecondFactionMarks[160];

namespace {

bool OwnCity(int p, int n) { return (CityBuilt[p].flags & kCityPresent) != 0 && CityBuilt[p].owner == n; }

bool Listed(int p, int n, int mode) {
    const TerrRecord& t = TerrAt(p);
    const int tokens = t.NumTok[n - 1];
    switch (mode) {
        case AreasCities:
        case AreasPirateCities: return OwnCity(p, n);
        // The n test comes first so that unmoved is not read for nations above 9.
        case AreasGrowthAllowance: return n <= 9 && t.unmoved[n - 1] > 0;
        case AreasUnits:
        case AreasCivilWarLoss:
        case AreasFamine: return OwnCity(p, n) || tokens >= 1;
        case AreasTokens: return tokens >= 1;
        case AreasFirstFactionBorder: return FirstFactionMarks[p] != 0;
        case AreasSecondFactionBorder: return SecondFactionMarks[p] != 0;
        case AreasEpidemic: return OwnCity(p, n) || tokens >= 2;
        // This mode ignores the nation asked for: the city's owner decides, and its range is
        // checked before it indexes PirateVictims.
        case AreasPirateCoast: {
            if ((CityBuilt[p].flags & kCityPresent) == 0 || !IsCoastal(TerrFlag[p])) return false;
            const int owner = CityBuilt[p].owner;
            return owner >= 1 && owner < 12 && PirateVictims[owner] != 0;
        }
        default: return false;
    }
}

}  // namespace

void ListAreasForChoice(int nation, int mode, int river) {
    ChoiceCount = 0;
    for (int32_t& e : ChoiceList) e = -1;
    // A nation or river out of range gives an empty list, with the old entries already wiped.
    if (nation < 1 || nation > 13) return;
    if (mode == AreasFloodPlain) {
        if (river < 0 || river >= kRiverCount) return;
        for (int i = 0; i < Rivers[river].count; ++i) {
            const int p = Rivers[river].territory[i];
            if ((OwnCity(p, nation) && IsFloodPlain(TerrFlag[p])) || TerrAt(p).NumTok[nation - 1] >= 1)
                ChoiceList[ChoiceCount++] = p;
        }
        return;
    }
    for (int p = 0; p < kTerritories; ++p)
        if (Listed(p, nation, mode)) ChoiceList[ChoiceCount++] = p;
}
