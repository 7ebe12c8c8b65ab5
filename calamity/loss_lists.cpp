#include "calamity/loss_lists.h"

#include "core/state/game_state.h"
#include "core/state/territory.h"
#include "ui/input.h"

namespace {

bool OwnCity(int p, int n) { return (CityBuilt[p].flags & kCityPresent) != 0 && CityBuilt[p].owner == n; }

bool Listed(int p, int n, int mode) {
    const TerrRecord& t = TerrAt(p);
    const int tokens = t.NumTok[n - 1];
    switch (mode) {
        case AreasCities:
        case AreasPirateCities: return OwnCity(p, n);
        case AreasGrowthAllowance: return n <= 9 && t.unmoved[n - 1] > 0;
        case AreasUnits:
        case AreasCivilWarLoss:
        case AreasFamine: return OwnCity(p, n) || tokens >= 1;
        case AreasTokens: return tokens >= 1;
        case AreasEpidemic: return OwnCity(p, n) || tokens >= 2;
        default: return false;
    }
}

}  // namespace

void ListAreasForChoice(int nation, int mode, int) {
    ChoiceCount = 0;
    for (int32_t& e : ChoiceList) e = -1;
    if (nation < 1 || nation > 13) return;
    for (int p = 0; p < kTerritories; ++p)
        if (Listed(p, nation, mode)) ChoiceList[ChoiceCount++] = p;
}
