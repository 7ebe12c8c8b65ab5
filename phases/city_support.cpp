// CITY SUPPORT: every nation keeps two tokens on the map for each of its cities, or reduces
// cities one at a time (a person on a small screen, a computer by rule) until it does.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/shell/round_driver.h"
#include "core/state/config.h"
#include "core/state/mapdata.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/terrnames.h"
#include "phases/choice_screen.h"
#include "phases/round_phases.h"
#include "phases/stock.h"
#include "phases/surplus.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

namespace {

const ButtonSet kReduceCityButtons = [] {
    ButtonSet s{};
    AppendButton(s, MakeButton(251, 385, 13, 19, "", ButtonPrev, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(376, 385, 13, 19, "", ButtonNext, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(220, 405, 200, 19, "REDUCE CITY", ButtonReduceCity, StyleFramed, FontNormal));
    return s;
}();

// The city stores the round in one byte, so Round is cut to its low byte before comparing: round
// 260 is compared as 4.
bool BuiltThisRound(int p) { return CityBuilt[p].round == static_cast<uint8_t>(Round & 0xFF); }

// Treats loss tokens as already gone. With 5 cities and 11 tokens, a loss of 1 leaves 10 and is
// still enough, while a loss of 2 leaves 9 and is short.
bool ShortOfSupport(int n, int loss) { return Nations[n].tokens_inplay - loss < 2 * Nations[n].cities_built; }

// support is the sum of the nation's tokens in the land neighbours of p; tokens at p itself are
// not added.
struct SupportCandidate {
    int p, support;
};

// Lists either the cities of n built this round or the older ones, never both. city_loc holds
// numbers counted from one, hence the minus one, and a slot that gives no valid position is
// skipped.
std::vector<SupportCandidate> CitiesOf(int n, bool this_round) {
    std::vector<SupportCandidate> out;
    const Nation& nat = Nations[n];
    for (int i = 0; i < nat.cities_built && i < kMaxCities; ++i) {
        const int p = nat.city_loc[i] - 1;
        if (p < 0 || p >= kPositions || BuiltThisRound(p) != this_round) continue;
        int support = 0;
        for (int j = 0; j < AdjCount(LandAdj[p]); ++j) support += std::max(0, TokensAt(AdjAt(LandAdj[p], j), n));
        out.push_back({p, support});
    }
    return out;
}

// Sorts the highest key first and leaves equal keys in their former order. Several calls in a row
// therefore make one combined order in which the last call counts most.
template <class Key>
void StableOrder(std::vector<SupportCandidate>& list, Key key) {
    std::stable_sort(list.begin(), list.end(),
                     [&key](const SupportCandidate& a, const SupportCandidate& b) { return key(a) > key(b); });
}

}  // namespace

// Tests the shortage with no extra loss, so a caller expecting one must lower tokens_inplay first.
// False means nothing was reduced, and CheckNationCitySupport then stops its loop.
bool AIReduceCity(int n) {
    if (!ShortOfSupport(n, 0)) return false;
    std::vector<SupportCandidate> list = CitiesOf(n, true);
    if (list.empty()) list = CitiesOf(n, false);
    if (list.empty()) return false;
    // The four sorts run from the least to the most important key: a city site comes first, then
    // the 0x0080 mark, then support, then population limit. A marked city with support 1 is thus
    // reduced before an unmarked one with support 9 if both or neither are city sites.
    StableOrder(list, [](const SupportCandidate& c) { return PopLimit(TerrFlag[c.p]); });
    StableOrder(list, [](const SupportCandidate& c) { return c.support; });
    // Positions can run past kTerritories, so the range is tested before TerrAnalysis is read;
    // such a position gets key 0.
    StableOrder(list, [n](const SupportCandidate& c) { return c.p < kTerritories && (TerrAnalysis[n][c.p] & 0x0080) ? 1 : 0; });
    StableOrder(list, [](const SupportCandidate& c) { return IsCitySite(TerrFlag[c.p]) ? 1 : 0; });
    const int p = list.front().p;
    ReduceCity(p, n);
    char text[120];
    std::snprintf(text, sizeof text, "%s reduces %s", NationName[n], TerritoryName(p));
    ShowEventMessage(ConfigFlag(kCfgPauseCitySupport) ? WaitContinue : 2500, n, p, text, MediaNone);
    return true;
}

// Returns 0 if there was no city to offer, otherwise nations[0], even when the player leaves
// without reducing. A caller that needs to know must compare cities_built before and after.
int ChooseCityToReduce(const int* nations, int count, const char* text, int built_this_round_first) {
    auto listed_city = [&](int p) {
        if (!CityStands(p)) return false;
        for (int i = 0; i < count; ++i)
            if (CityBuilt[p].owner == nations[i]) return true;
        return false;
    };
    char message[200];
    std::snprintf(message, sizeof message, "%s", text);
    ChoiceCount = 0;
    if (built_this_round_first) {
        for (int p = 0; p < kPositions; ++p)
            if (listed_city(p) && BuiltThisRound(p)) ChoiceList[ChoiceCount++] = p;
        if (ChoiceCount > 0) std::snprintf(message, sizeof message, "%s First using cities built this round.", text);
    }
    // Older cities are offered only if the pass above found none built this round, or was not
    // asked for.
    if (ChoiceCount == 0)
        for (int p = 0; p < kPositions; ++p)
            if (listed_city(p)) ChoiceList[ChoiceCount++] = p;
    if (ChoiceCount == 0) return 0;
    AddGameScreenButtons(kReduceCityButtons);
    DrawPhaseBackground();
    DrawArrowPair(251, 376, 385);
    ShowChoiceMessage(message);
    DrawButtonSet(GameScreenButtons);
    int current = 0;
    bool moved = true;
    for (;;) {
        const int p = ChoiceList[current];
        DrawNameBox(265, 385, 110, TerritoryName(p));
        if (moved) FocusChoice(p, CityBuilt[p].owner);
        ShowBottomPanel();
        const int r = WaitForChoice(GameScreenButtons, 1);
        const int before = current;
        if (r == ChoiceDone) break;
        if (r == ChoiceReduceCity) {
            ReduceCity(p, CityBuilt[p].owner == 0 ? nations[0] : CityBuilt[p].owner);
            DrawMapView(0, 0);
            break;
        }
        // A result of zero or more is an index into ChoiceList; the rest goes to StepChoice as a
        // step from the current city.
        current = r >= 0 ? r : StepChoice(current, r);
        moved = current != before;
    }
    RemoveGameScreenButtons(kReduceCityButtons);
    return nations[0];
}

// Repeats until the tokens left after extra_loss support the cities or no city remains. A person
// who leaves the screen without reducing is asked again, because the shortage still holds.
void CheckNationCitySupport(int n, int extra_loss, const char* text) {
    if (!NationInPlay(n)) return;
    const bool pbem = (Options.flags & kOptPbem) != 0;
    while (ShortOfSupport(n, extra_loss) && Nations[n].cities_built > 0) {
        SupportChoicePending = 1;
        // In a play-by-email game the player kind is not looked at: in the calamities phase the
        // rule below decides, and in other phases the nation counts as a person.
        const bool person = pbem ? Phase != PhaseCalamities : Nations[n].player_kind == kHuman;
        if (person) {
            // Only the nation this game file belongs to can be asked here, so another nation's
            // shortage is left as it stands.
            if (pbem && n != Options.file_nation) return;
            DrawNationTabs(GameScreenButtons, GameScreenFirstTab);
            char message[200];
            std::snprintf(message, sizeof message, "%s You must reduce your cities.", text);
            const int before = Nations[n].cities_built;
            ChooseCityToReduce(&n, 1, message, 1);
            if (Nations[n].cities_built == before) continue;
        } else {
            // AIReduceCity knows nothing of extra_loss, so the tokens are taken off while it
            // decides and put back afterwards; the loss itself is not carried out here.
            Nations[n].tokens_inplay = ClampedByte(Nations[n].tokens_inplay - extra_loss);
            const bool reduced = AIReduceCity(n);
            Nations[n].tokens_inplay = ClampedByte(Nations[n].tokens_inplay + extra_loss);
            if (!reduced) return;
        }
    }
}

void CheckCitySupport() {
    SetTurnOrderByNumber();
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        if (!NationInPlay(n)) continue;
        CurrentNation = n;
        char text[120];
        std::snprintf(text, sizeof text, "City Support Check for %s.", NationName[n]);
        CheckNationCitySupport(n, 0, text);
    }
    // The flag is set as soon as a nation enters the reducing loop, so this brief message is for a
    // check in which none was short.
    if (SupportChoicePending == 0) ShowEventMessage(100, TurnOrder[0], FocusNation, "", MediaNone);
}
