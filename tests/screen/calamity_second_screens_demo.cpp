// The person's screens of the second calamities and the tax revolt on a four-nation hot-seat
// board of the real data set: the pirates' city chooser, the removal of revolting cities, the
// choice of a river to flood, the selection of a civil-war faction and the faction to play, and a
// barbarian invasion chosen by its director with the strip of its conflict.
#include <cstdio>

#include "calamity/barbarians.h"
#include "calamity/calamity_common.h"
#include "calamity/calamity_state.h"
#include "calamity/civil_war.h"
#include "calamity/piracy.h"
#include "calamity/volcano.h"
#include "core/shell/dispatch.h"
#include "core/state/config.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "phases/stock.h"
#include "phases/taxation.h"
#include "platform/input.h"
#include "platform/system.h"
#include "tests/real_board.h"
#include "ui/mouse.h"

namespace {

// Up to k cities of n on coastal territories in play holding nobody, from first on.
void CoastalCities(int n, int k, int first) {
    for (int p = first; p < kTerritories && k > 0; ++p) {
        if (!IsCoastal(TerrFlag[p]) || !TerrInPlay[p] || IsOpenSea(TerrFlag[p])) continue;
        if (TerrAt(p).NumOccupyingNations != 0 || CityStands(p)) continue;
        AddCity(p, n);
        --k;
    }
}

}  // namespace

int main() {
    if (const int status = realboard::StartScreenProgram("calamity_second_screens_demo", 4)) return status;
    realboard::PlaceHomeUnits(3);
    const int h1 = TurnOrder[0], c1 = TurnOrder[2];
    Nations[c1].player_kind = kComputer;
    for (int k = 0; k < 4; ++k) realboard::MatchStockToMap(TurnOrder[k]);
    Config[kCfgAnimations.byte] = static_cast<uint8_t>(Config[kCfgAnimations.byte] & ~kCfgAnimations.mask);
    Round = 5;
    MarkMouseVisible();
    ShowMouse();

    // The pirates: h1 chooses two of c1's three coastal cities.
    Phase = PhaseCalamities;
    CurCalamity = 30;
    CoastalCities(c1, 3, 60);
    ChooseCitiesToLoseToPirates(h1, c1, 2, 0);

    // A tax revolt: h1 removes one of its cities.
    Phase = PhaseTaxation;
    CoastalCities(h1, 2, 0);
    ChooseMultipleCitiesToRemove(h1, 1);

    // A flood tied between the DANUBE and the NILE.
    Phase = PhaseCalamities;
    CurCalamity = 25;
    ChoiceCount = 2;
    ChoiceList[0] = 2;
    ChoiceList[1] = 4;
    ChooseDisasterSite(h1, 25);

    // A civil war: h1 selects 15 points for the first faction, then plays the second.
    CurCalamity = 23;
    const int home = Nations[h1].terr_occp[0] - 1;
    AddTokens(home, h1, 15);
    TakeTokensFromStock(h1, 15);
    ChooseFirstFaction(h1, 15,
                       Format("%s, you are the victim of Civil War. Choose units for the first faction.", NationName[h1]),
                       h1, kFirstFaction, 4);
    for (int p = 0; p < kTerritories; ++p)
        if (TokensAt(p, h1) > 0) HandTokens(p, h1, kSecondFaction, TokensAt(p, h1));
    while (Nations[h1].cities_built > 0) HandCity(Nations[h1].city_loc[0] - 1, h1, kSecondFaction);
    const int kept = ChooseFactionToPlay(h1);
    for (int f : {kFirstFaction, kSecondFaction}) {
        for (int p = 0; p < kTerritories; ++p)
            if (TokensAt(p, f) > 0) HandTokens(p, f, h1, TokensAt(p, f));
        while (Nations[f].cities_built > 0) HandCity(Nations[f].city_loc[0] - 1, f, h1);
    }
    (void)kept;

    // The barbarians: h1 directs them into one of two of c1's territories, then their strip.
    CurCalamity = 26;
    ChoiceCount = 0;
    for (int i = 0; i < Nations[c1].terr_occp_count && ChoiceCount < 2; ++i)
        ChoiceList[ChoiceCount++] = Nations[c1].terr_occp[i] - 1;
    BarbarianResults[0] = BarbarianResult{};
    int dest = -1;
    MoveBarbarians(c1, h1, 15, dest);

    FreeSprites();
    FreeMapData();
    plat::Shutdown();
    return 0;
}
