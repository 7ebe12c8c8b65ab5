/*
 * Picks the city or territory a calamity strikes, by rule or on a person's screen. The rule
 * pickers return position + 1, leaving 0 for no city, so callers subtract one before using the
 * result. ReduceCitiesOneByOne joins the two ways: for each city it asks DecidesByRule, then
 * either runs the reduction screen or applies PickCityToReduce. The person's screen works on the
 * shared ChoiceList and ChoiceCount, which must be filled before its loop starts.
 */
#include "calamity/city_choosers.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "calamity/calamity_common.h"
#include "calamity/calamity_state.h"
#include "core/state/mapdata.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/terrnames.h"
#include "phases/advance_tables.h"
#include "phases/cities.h"
#include "phases/choice_screen.h"
#include "phases/stock.h"
#include "phases/surplus.h"
#include "platform/clock.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/event_media.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/pages.h"
#include "ui/text.h"

namespace {

// A city's position with the population limit of its territory, the key by which PickCityToReduce
// sorts.
struct Ranked {
    int p, limit;
};

bool OnCitySite(int p) { return IsCitySite(TerrFlag[p]); }

// Nation n's tokens in the land and coast neighbours of p.
int TokensAround(int p, int n) {
    // Readings below zero count as 0. A neighbour found in both the land and the coast list is
    // counted twice.
    int sum = 0;
    for (const int16_t* list : {LandAdj[p], CoastAdj[p]})
        for (int i = 0; i < AdjCount(list); ++i) sum += std::max(0, TokensAt(AdjAt(list, i), n));
    return sum;
}

bool NeighbourHolds(const int16_t* list, int n) {
    for (int i = 0; i < AdjCount(list); ++i)
        if (TokensAt(AdjAt(list, i), n) > 0) return true;
    return false;
}

// Capped so that an index below it stays within the city list.
int Built(int n) { return std::min<int>(Nations[n].cities_built, kMaxCities); }

}  // namespace

// Prefers to reduce the city whose territory has the highest population limit, since more tokens
// can live there afterwards, and settles close cases by the nation's tokens nearby.
int PickCityToReduce(int n) {
    std::vector<Ranked> c;
    for (int i = 0; i < Built(n); ++i) {
        const int p = CityPosition(n, i);
        if (p >= 0 && p < kPositions) c.push_back({p, PopLimit(TerrFlag[p])});
    }
    if (c.empty()) return 0;
    // The stable sort keeps cities of equal limit in the order of the city list, so the result is
    // repeatable.
    std::stable_sort(c.begin(), c.end(), [](const Ranked& a, const Ranked& b) { return a.limit > b.limit; });
    if (c.size() == 1) return c[0].p + 1;
    int first = 0, second = 1;
    // A clear leader on a city site wins at once; one off a site must still pass the tests below.
    if (c[0].limit > c[1].limit && OnCitySite(c[0].p)) return c[0].p + 1;
    if (!OnCitySite(c[0].p) && OnCitySite(c[1].p)) {
        // The second city, on a site, beats a leader off one if its limit is above the third's.
        // With limits 5, 4 and 4 it is not, so the second and third are compared by the tokens
        // around them and the leader drops out.
        const int third_limit = c.size() > 2 ? c[2].limit : 0;
        if (c[1].limit > third_limit || c.size() < 3) return c[1].p + 1;
        first = 1;
        second = 2;
    }
    // On equal tokens the later of the two candidates is returned.
    return (TokensAround(c[first].p, n) > TokensAround(c[second].p, n) ? c[first].p : c[second].p) + 1;
}

int PickCityToReduceChecked(int n) {
    const int r = PickCityToReduce(n);
    return r > 0 && OwnCityAt(r - 1, n) ? r : -1;
}

// A taker with room for another city looks for one it can link to its own tokens: by land, then by
// coast, then any coastal city. A taker at the city limit goes by city sites instead.
int PickCityToTake(int t, int v) {
    if (t == v) return PickCityToReduce(v);
    const int built = Built(v);
    if (built == 0) return 0;
    const int last = CityPosition(v, built - 1) + 1;
    if (Nations[t].cities_built >= kCityLimit) {
        // A taker behind the victim on the AST picks the first city off a city site; otherwise it
        // picks the last one on a site. If none fits, the last city of the list is used.
        if (Nations[t].ast_square < Nations[v].ast_square) {
            for (int i = 0; i < built; ++i)
                if (!OnCitySite(CityPosition(v, i))) return CityPosition(v, i) + 1;
        } else {
            for (int i = built - 1; i >= 0; --i)
                if (OnCitySite(CityPosition(v, i))) return CityPosition(v, i) + 1;
        }
        return last;
    }
    // The land test runs over all cities before any coast test, so a land link anywhere beats a
    // coast link. Each search goes from the end of the list.
    for (int i = built - 1; i >= 0; --i)
        if (NeighbourHolds(LandAdj[CityPosition(v, i)], t)) return CityPosition(v, i) + 1;
    for (int i = built - 1; i >= 0; --i)
        if (NeighbourHolds(CoastAdj[CityPosition(v, i)], t)) return CityPosition(v, i) + 1;
    for (int i = built - 1; i >= 0; --i)
        if (IsCoastal(TerrFlag[CityPosition(v, i)])) return CityPosition(v, i) + 1;
    return last;
}

int ChooseCalamityCity(int chooser, int victim, int calamity) {
    std::string message;
    const char* action = "REDUCE CITY";
    if (calamity == 20) {
        if (chooser == victim) {
            message = Format("%s is a victim of his own Treachery. Select the city to be reduced.", NationName[victim]);
        } else {
            // A chooser at the limit cannot hold another city, so the wording changes from
            // replacing to eliminating.
            const bool full = Nations[chooser].cities_built >= kCityLimit;
            message = Format("%s is a victim of Treachery by %s.  %s select the city to be %s.", NationName[victim],
                             NationName[chooser], NationName[chooser], full ? "eliminated" : "replaced");
            action = full ? "ELIMINATE CITY" : "REPLACE CITY";
        }
    } else if (calamity == 26) {
        message = Format("%s, choose territory for Barbarians to invade.", NationName[chooser]);
        action = "INVADE HERE";
    } else {
        const bool eng = HasAdvance(victim, kEngineering);
        message = Format("%s select your coastal city to be %s due to Flooding.", NationName[victim],
                         eng ? "reduced" : "eliminated");
        action = eng ? "REDUCE CITY" : "ELIMINATE CITY";
    }
    // For card 26 the caller's ChoiceList is kept; otherwise it is rebuilt from the victim's
    // cities, only the coastal ones for card 25.
    if (calamity != 26) {
        ChoiceCount = 0;
        for (int p = 0; p < kTerritories; ++p)
            if (OwnCityAt(p, victim) && (calamity != 25 || IsCoastal(TerrFlag[p]))) ChoiceList[ChoiceCount++] = p;
    }
    // Leaves before any button is added, so nothing has to be undone.
    if (ChoiceCount == 0) return -1;
    ButtonSet buttons{};
    AppendButton(buttons, MakeButton(251, 405, 13, 19, "", ButtonPrev, StyleHotArea, FontNormal));
    AppendButton(buttons, MakeButton(376, 405, 13, 19, "", ButtonNext, StyleHotArea, FontNormal));
    AppendButton(buttons, MakeButton(220, 425, 200, 19, action, ButtonCalamityAction, StyleFramed, FontNormal));
    AddGameScreenButtons(buttons);
    CurrentNation = victim;
    DrawPhaseBackground();
    DrawArrowPair(251, 376, 405);
    ShowChoiceMessage(message.c_str());
    DrawButtonSet(GameScreenButtons);
    int current = 0;
    bool moved = true, first = true;
    int chosen = -1;
    while (chosen < 0) {
        const int p = ChoiceList[current];
        DrawNameBox(265, 405, 110, TerritoryName(p));
        if (moved) FocusChoice(p, chooser);
        if (first) PlayEventMedia(CurCalamity, 0);
        first = false;
        ShowBottomPanel();
        // A result of 0 or more is an index into ChoiceList; negative values are button codes.
        const int r = WaitForChoice(GameScreenButtons, 1);
        const int before = current;
        // Takes the territory shown during this pass, before current can change.
        if (r == ChoiceCalamityAction) chosen = p;
        current = r >= 0 ? r : StepChoice(current, r);
        moved = current != before;
    }
    RemoveGameScreenButtons(buttons);
    return chosen;
}

void ReduceCitiesOneByOne(int n, int count, const char* prompt, bool name, const char* message, int wait,
                          bool highlight_first) {
    for (int left = count; left > 0 && Nations[n].cities_built > 0; --left) {
        if (!DecidesByRule(n)) {
            const std::string text = name ? Format(prompt, NationName[n], left, CityPlural(left))
                                          : Format(prompt, left, CityPlural(left));
            // The screen can come back without a reduction, so it is shown again until the city
            // count changes.
            const int before = Nations[n].cities_built;
            while (Nations[n].cities_built == before) ChooseCityToReduce(&n, 1, text.c_str(), 0);
            ClearBottomPanel();
            continue;
        }
        const int p = PickCityToReduce(n) - 1;
        // Without a city to pick the whole run ends, even if some of count is left.
        if (p < 0) return;
        if (highlight_first) {
            ClearTerrHighlights();
            SetTerrHighlight(p, 15);
            CentreMapOnTerritory(p);
            plat::Delay(500);
        }
        ReduceCity(p, n);
        const std::string text = Format(message, NationName[n], TerritoryName(p));
        ShowEventMessage(wait, n, p, text.c_str(), CurCalamity);
    }
}
