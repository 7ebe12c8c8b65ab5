/*
 * Runs city construction for one nation after another, in number order. For each, ListCitySites
 * fills ChoiceList and CitySiteCost, which then serve the automatic, manual or computer build; the
 * next nation overwrites them, so they hold one nation's sites at a time. BuildCityFrom settles
 * tokens, treasury and stock, while BuildCityWithMessage takes the tokens off the territory and
 * leaves the nation's totals to its caller.
 */
#include "phases/cities.h"

#include <algorithm>
#include <cstdio>

#include "ai/board_queries.h"
#include "core/shell/round_driver.h"
#include "core/state/cmdline.h"
#include "core/state/config.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/terrnames.h"
#include "phases/choice_screen.h"
#include "phases/round_phases.h"
#include "phases/stock.h"
#include "ui/input.h"
#include "ui/messages.h"

// Entry i is the cost of ChoiceList[i]; whatever cuts or reorders one list must do the same to the
// other.
int CitySiteCost[160];

namespace {

bool AloneAt(int p, int n) { return TerrAt(p).NumOccupyingNations == 1 && TokensAt(p, n) > 0; }

void Append(int p, int cost) {
    CitySiteCost[ChoiceCount] = cost;
    ChoiceList[ChoiceCount++] = p;
}

// Every candidate built at once, in list order (a play-by-email game where all of them fit).
void BuildAllCandidates(int n) {
    for (int i = 0; i < ChoiceCount; ++i) {
        const int p = ChoiceList[i];
        // Contribution 0: this runs when no nation in play holds Architecture, so each listed site
        // has its full cost in tokens.
        BuildCityFrom(p, n, CitySiteCost[i], 0);
        char text[120];
        std::snprintf(text, sizeof text, "%s builds a city in %s", NationName[n], TerritoryName(p));
        ShowEventMessage(ConfigFlag(kCfgPauseCityBuild) ? WaitContinue : 2000, n, p, text, MediaNone);
    }
}

bool AnyArchitecture() {
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (NationInPlay(n) && HasAdvance(n, kArchitecture)) return true;
    return false;
}

// FAYUM held by one nation with more than 5 tokens there and Agriculture.
bool FayumSpecial() {
    constexpr int kFayum = 113;
    const int n = FirstNationIn(kFayum);
    return TerrAt(kFayum).NumOccupyingNations == 1 && n != 0 && TokensAt(kFayum, n) > 5 && HasAdvance(n, kAgriculture);
}

}  // namespace

void ListCitySites(int architecture, int n) {
    ChoiceCount = 0;
    for (int32_t& e : ChoiceList) e = -1;
    const int treasury = Nations[n].treasury;
    for (int p = 0; p < kTerritories; ++p) {
        if (CityStands(p)) continue;
        const int t = TokensAt(p, n);
        const bool site = IsCitySite(TerrFlag[p]);
        if (architecture && TerrAt(p).NumOccupyingNations == 1) {
            // At least half the cost must be tokens, as CityContribution lets the treasury pay no
            // more than half: 3 tokens and a treasury of 3 are enough for a city site.
            if (site && t >= 3 && t + treasury >= 6) Append(p, 6);
            if (!site && t >= 6 && t + treasury >= 12) Append(p, 12);
        } else if (site ? t >= 6 : t >= 12) {
            Append(p, site ? 6 : 12);
        }
    }
}

ContributionRange CityContribution(int n, int index, bool architecture) {
    const int p = ChoiceList[index], cost = CitySiteCost[index];
    if (!architecture || !AloneAt(p, n)) return {0, 0};
    const int most = std::min<int>(cost / 2, Nations[n].treasury);
    // For cost 12, 8 tokens and a treasury of 5 the range is 4 to 5: 4 tokens are missing, and 5
    // is less than half the cost.
    return {std::max(0, cost - TokensAt(p, n)), most};
}

void BuildCityFrom(int p, int n, int cost, int contribution) {
    // Comes first, so that nothing is paid when no city could be added.
    if (!AddCity(p, n)) return;
    CityBuilt[p].flags &= static_cast<uint8_t>(~kCityPlanned);
    const int tokens = cost - contribution;
    RemoveTokens(p, n, 0, tokens);
    Nations[n].treasury = ClampedByte(Nations[n].treasury - contribution);
    // The stock gets the whole cost, contribution included: with cost 6 and contribution 2, 4
    // tokens leave the board, the treasury loses 2 and the stock gains 6.
    Nations[n].stock = ClampedByte(Nations[n].stock + cost);
    Nations[n].tokens_inplay = ClampedByte(Nations[n].tokens_inplay - tokens);
}

void BuildCityWithMessage(int p, int n, int tokens, int architecture) {
    if (!AddCity(p, n)) return;
    RemoveTokens(p, n, 0, tokens);
    CityBuilt[p].flags &= static_cast<uint8_t>(~kCityPlanned);
    char text[120];
    std::snprintf(text, sizeof text, architecture ? "%s builds a city in %s using Architecture." : "%s builds a city in %s.",
                  NationName[n], TerritoryName(p));
    int wait = 2000;
    if (ConfigFlag(kCfgPauseCityBuild))
        wait = WaitContinue;
    else if (CheckAutoContinue())
        wait = DemoPlayers != 0 ? 1500 : 500;
    ShowEventMessage(wait, n, p, text, MediaNone);
}

void DoCityConstruction() {
    SetTurnOrderByNumber();
    const bool pbem = (Options.flags & kOptPbem) != 0;
    // Outside a play-by-email game the players choose from the start; in one, a choice is needed
    // at first just when a nation in play holds Architecture.
    bool choice = !pbem || AnyArchitecture();
    const bool special = FayumSpecial();
    bool any = false;
    for (int s = 1; s <= kLastPlayableNation; ++s) {
        if (!NationInPlay(s) || Nations[s].cities_built >= kCityLimit) continue;
        CurrentNation = s;
        const bool arch = HasAdvance(s, kArchitecture);
        ListCitySites(arch, s);
        if (ChoiceCount == 0) continue;
        any = true;
        // More sites than the limit allows also call for a choice: 7 cities and 3 sites make 10 >
        // 9. Once set, choice stays true for the nations that follow.
        if (!choice && !special && Nations[s].cities_built + ChoiceCount > kCityLimit) choice = true;
        if (choice || special) CityChoicePending = 1;
        // When a play-by-email game needs a choice, just the file's own nation makes it here;
        // another human nation builds nothing in this loop.
        if (Nations[s].player_kind == kHuman) {
            if (!choice && !special)
                BuildAllCandidates(s);
            else if (!pbem || s == Options.file_nation)
                ManualCityConstruction(s, arch);
        } else if (Nations[s].player_kind == kComputer) {
            ComputerCityConstruction(s, arch);
        }
    }
    if (!any) ShowEventMessage(100, TurnOrder[0], FocusNation, "", MediaNone);
}
