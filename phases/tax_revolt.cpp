// The revolt of the cities a nation's stock cannot pay tax for: the other nations annex them as
// far as they have room, the rest are removed, and the nation pays tax on what it keeps.
#include <algorithm>
#include <string>
#include <vector>

#include "calamity/calamity_common.h"
#include "calamity/city_choosers.h"
#include "calamity/city_removal_screen.h"
#include "calamity/key_territories.h"
#include "calamity/loss_lists.h"
#include "calamity/piracy.h"
#include "core/shell/help.h"
#include "core/state/primitives.h"
#include "core/state/terrnames.h"
#include "core/state/utils.h"
#include "phases/cities.h"
#include "phases/stock.h"
#include "phases/taxation.h"
#include "platform/clock.h"
#include "ui/highlights.h"
#include "ui/mapview.h"
#include "ui/messages.h"

namespace {

void Point(int p) {
    ClearTerrHighlights();
    SetTerrHighlight(p, 15);
    CentreMapOnTerritory(p);
    plat::Delay(500);
}

void Continue(int n, const std::string& text) { ShowEventMessage(WaitContinue, n, FocusNation, text.c_str(), MediaNone); }

}  // namespace

// Stops early when the nation has no cities left or the chooser offers none that it owns.
void AnnexCities(int i, int n, int m) {
    for (; m > 0 && Nations[n].cities_built > 0; --m) {
        // The chooser's result is one above the position, so 0 becomes -1 and means no city.
        const int p = PickCityToTake(i, n) - 1;
        if (p < 0 || !OwnCityAt(p, n)) return;
        Point(p);
        TerrAt(p).loss_mark[n - 1] = 1;
        // The old owner's city goes first, so the territory is free of it when the new one is
        // added.
        RemoveCity(p, n);
        AddCity(p, i);
        ShowStep(2000, i, p, Format("%s annexes a city in %s.", NationName[i], TerritoryName(p)));
    }
}

void RemoveRevoltCities(int n, int k) {
    // Pass 0 takes cities outside the key territories, pass 1 the key ones. With four cities, 1
    // and 3 being key, and k = 2, cities 2 and 0 go and both key cities stay.
    for (int pass = 0; pass < 2 && k > 0; ++pass) {
        for (int i = std::min<int>(Nations[n].cities_built, kMaxCities) - 1; i >= 0 && k > 0; --i) {
            const int p = CityPosition(n, i);
            if (IsKeyCityTerritory(n, p) != (pass == 1)) continue;
            Point(p);
            RemoveCity(p, n);
            ShowStep(2500, n, p, Format("%s removes a city in %s", NationName[n], TerritoryName(p)));
            --k;
        }
    }
}

void ChooseMultipleCitiesToRemove(int n, int k) {
    CityRemovalScreen screen;
    screen.panel_nation = n;
    screen.count = k;
    screen.message = Format("%s, select cities to be removed", NationName[n]);
    screen.restart_question = Format("Restart %s Tax Revolt?", NationAdjective[n]);
    // The callbacks capture the nation by value, so they do not depend on this function's
    // parameters.
    screen.list = [n] { ListAreasForChoice(n, AreasCities, -1); };
    screen.take = [n](int p) { RemoveCity(p, n); };
    RunCityRemovalScreen(screen);
}

void TaxRevolt(int n, int k) {
    const int32_t saved_topic = HelpSubTopic;
    HelpSubTopic = 2;
    TraceCheckpoint("TaxRevolt");
    struct Candidate {
        int nation, weight;
    };
    std::vector<Candidate> cand;
    // Nations flagged in this phase cannot annex, as they could not pay for their own cities.
    for (int i = 1; i <= kLastPlayableNation; ++i)
        if (NationInPlay(i) && i != n && TaxRevoltFlag[i] == 0)
            cand.push_back({i, (kCityLimit - Nations[i].cities_built) * 5 + Nations[i].stock});
    std::stable_sort(cand.begin(), cand.end(), [](const Candidate& a, const Candidate& b) { return a.weight > b.weight; });
    Continue(n, Format("%s suffers a Tax Revolt!", NationName[n]));
    for (const Candidate& c : cand) {
        if (k <= 0) break;
        const int i = c.nation;
        // A nation at the limit is still a candidate, weighted by its stock alone, so it has to be
        // passed over here.
        if (Nations[i].cities_built >= kCityLimit) continue;
        // With 5 cities in revolt and room for 3, this nation gets 3 and the next candidate is
        // offered the other 2.
        const int m = std::min(k, kCityLimit - Nations[i].cities_built);
        if (DecidesByRule(i))
            AnnexCities(i, n, m);
        else
            ChooseCitiesToLoseToPirates(i, n, m, 2);
        k -= m;
    }
    if (k > 0) {
        Continue(n, Format("%s's revolting cities can no longer be absorbed by the other nations.", NationName[n]));
        if (DecidesByRule(n))
            RemoveRevoltCities(n, k);
        else
            ChooseMultipleCitiesToRemove(n, k);
    }
    Nation& r = Nations[n];
    // Worked out afresh, because the revolt has changed the number of cities. If the stock still
    // falls short, nothing is paid.
    const int tax = r.cities_built * r.tax_rate;
    if (tax <= r.stock) MoveStockToTreasury(n, tax);
    HelpSubTopic = saved_topic;
}
