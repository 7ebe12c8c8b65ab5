/*
 * Lets each nation in play that holds Monotheism convert one neighbouring territory.
 * ResolveMonotheism goes through the nations by number, fills the shared ChoiceList and
 * ChoiceCount for a holder, then hands over to the automatic choice or to the screen. Both
 * choosers read that list, so it must be filled first, and the screen needs at least one entry.
 * Both end in ConvertTarget, which changes the board, marks the losers and pays for replaced
 * tokens from the stock. Each list is built after the earlier nations' conversions and so reflects
 * them.
 */
#include "calamity/monotheism.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ai/score_gap.h"
#include "calamity/calamity_common.h"
#include "calamity/calamity_phases.h"
#include "core/shell/round_driver.h"
#include "core/state/mapdata.h"
#include "core/state/primitives.h"
#include "core/state/terrnames.h"
#include "phases/choice_screen.h"
#include "phases/cities.h"
#include "phases/stock.h"
#include "platform/clock.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/text.h"
#include "ui/event_media.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"

namespace {

// The media of a conversion: the religious event's own, whatever calamity was resolved last.
constexpr int kConversionMedia = 29;

// Either advance shields both cities and tokens. The range check comes first so that HasAdvance is
// asked about playable nations alone.
bool Immune(int k) { return k >= 1 && k <= kLastPlayableNation && (HasAdvance(k, kMonotheism) || HasAdvance(k, kTheology)); }

bool Own(int p, int n) { return OwnCityAt(p, n) || TokensAt(p, n) > 0; }

bool CityTarget(int s, int n) {
    // A nation at its city limit cannot take in another city, so the test fails for it whoever
    // owns the city.
    if (Nations[n].cities_built >= kCityLimit || !CityStands(s)) return false;
    const int o = CityBuilt[s].owner;
    return o != n && o != kPirate && o >= 1 && o <= kLastPlayableNation && !Immune(o);
}

// Adds up what replacing the tokens at s would cost n. The flag is set as soon as one of the
// holders is immune, and that nation's tokens still count in the total.
int OthersTokens(int s, int n, bool* protected_by) {
    int total = 0;
    *protected_by = false;
    for (int k = 1; k <= kLastPlayableNation; ++k) {
        if (k == n || TokensAt(s, k) <= 0) continue;
        total += TokensAt(s, k);
        if (Immune(k)) *protected_by = true;
    }
    return total;
}

bool TokenTarget(int s, int n) {
    bool guarded;
    const int total = OthersTokens(s, n, &guarded);
    // It is all or nothing: holdings of 2 and 3 need a stock of at least 5, and one immune holder
    // blocks the whole territory.
    return total > 0 && Nations[n].stock >= total && !guarded;
}

struct Target {
    int s, owner, count, value, gap;
};

void ShowAndConvert(int s, int n) {
    const std::string text = Format("%s converts %s by Montheism!", NationName[n], TerritoryName(s));
    // Shown first without a wait, while the territory still has its old owner; the second showing,
    // after the conversion, waits for Continue.
    ShowEventMessage(WaitNone, n, s, text.c_str(), MediaNone);
    plat::Delay(300);
    ConvertTarget(s, n);
    ShowEventMessage(WaitContinue, n, s, text.c_str(), MediaNone);
}

}  // namespace

void ListConversionTargets(int n) {
    ChoiceCount = 0;
    bool own[kTerritories] = {};
    bool near[kTerritories] = {};
    // Ownership is settled for the whole board before the next loop, which asks about neighbours
    // numbered higher than p as well.
    for (int p = 0; p < kTerritories; ++p) own[p] = Own(p, n);
    for (int p = 0; p < kTerritories; ++p) {
        if (!own[p]) continue;
        // Neighbours come from land adjacency alone. Setting a flag instead of adding to the list
        // keeps a territory that borders two of n's own from being listed twice.
        for (int i = 0; i < AdjCount(LandAdj[p]); ++i) {
            const int q = AdjAt(LandAdj[p], i);
            if (q >= 0 && q < kTerritories && !own[q]) near[q] = true;
        }
    }
    for (int s = 0; s < kTerritories; ++s)
        if (near[s] && (CityTarget(s, n) || TokenTarget(s, n))) ChoiceList[ChoiceCount++] = s;
}

void ConvertTarget(int s, int n) {
    if (CityStands(s)) {
        const int o = CityBuilt[s].owner;
        // Nations count from 1 and loss marks from 0, hence the minus one. The owner is read
        // before RemoveCity, since both the mark and the removal need it.
        if (o >= 1 && o <= kLastPlayableNation) TerrAt(s).loss_mark[o - 1] = 1;
        RemoveCity(s, o);
        AddCity(s, n);
        return;
    }
    // With no city here, each other nation's tokens return to its own stock and n lays down the
    // same number from its stock. The stock is not checked again: TokenTarget must have held for
    // s.
    for (int k = 1; k <= kLastPlayableNation; ++k) {
        const int c = TokensAt(s, k);
        if (k == n || c <= 0) continue;
        TerrAt(s).loss_mark[k - 1] = 1;
        TakeTokensToStock(s, k, c);
        AddTokens(s, n, c);
        TakeTokensFromStock(n, c);
    }
}

int ComputerConvertTerritory(int n) {
    std::vector<Target> list;
    // Cities are considered only if n would have two tokens in play for each city, the new one
    // included. With 3 cities it needs 8 tokens: 8 / 2 = 4 passes, 7 / 2 = 3 does not.
    const bool cities = Nations[n].cities_built < kCityLimit && Nations[n].tokens_inplay / 2 >= Nations[n].cities_built + 1;
    for (int i = 0; i < ChoiceCount; ++i) {
        const int s = ChoiceList[i];
        if (cities && CityStands(s)) {
            const int o = CityBuilt[s].owner;
            list.push_back({s, o, 0, TerrValue[n][s], ScoreGap[n][o]});
        }
    }
    auto by = [&](auto key) {
        // Sorts from high to low and keeps equal entries in place, so successive calls build a
        // ranking whose last key weighs most.
        std::stable_sort(list.begin(), list.end(), [&](const Target& a, const Target& b) { return key(a) > key(b); });
    };
    // Tokens are looked at only when no city made the list. They rank by count, then gap, then
    // value, while cities rank by gap, then value; remaining ties go to the lower position.
    if (list.empty()) {
        for (int i = 0; i < ChoiceCount; ++i) {
            const int s = ChoiceList[i];
            if (CityStands(s) || !TokenTarget(s, n)) continue;
            // The largest holder stands for the territory: holdings of 2 and 4 give a count of 4
            // and the gap to the second nation. On equal holdings the lower nation number stays.
            int major = 0, best = 0;
            for (int k = 1; k <= kLastPlayableNation; ++k)
                if (NationInPlay(k) && TokensAt(s, k) > best) {
                    major = k;
                    best = TokensAt(s, k);
                }
            list.push_back({s, major, best, TerrValue[n][s], major > 0 ? ScoreGap[n][major] : 0});
        }
        by([](const Target& t) { return t.value; });
        by([](const Target& t) { return t.gap; });
        by([](const Target& t) { return t.count; });
    } else {
        by([](const Target& t) { return t.value; });
        by([](const Target& t) { return t.gap; });
    }
    if (list.empty()) return -1;
    ShowAndConvert(list.front().s, n);
    return list.front().s;
}

void ConvertTerritoryScreen(int n) {
    ButtonSet buttons{};
    AppendButton(buttons, MakeButton(251, 385, 13, 19, "", ButtonPrev, StyleHotArea, FontNormal));
    AppendButton(buttons, MakeButton(376, 385, 13, 19, "", ButtonNext, StyleHotArea, FontNormal));
    AppendButton(buttons, MakeButton(220, 405, 200, 19, "CONVERT TERRITORY", ButtonCalamityAction, StyleFramed, FontNormal));
    AppendButton(buttons, MakeButton(220, 425, 200, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    AddGameScreenButtons(buttons);
    const std::string text =
        Format("%s, possession of Monotheism allows conversion of a neighboring territory.", NationName[n]);
    DrawPhaseBackground();
    DrawArrowPair(251, 376, 385);
    ShowChoiceMessage(text.c_str());
    DrawButtonSet(GameScreenButtons);
    CurrentNation = n;
    int index = 0;
    bool centre = true;
    for (;;) {
        const int s = ChoiceList[index];
        DrawNameBox(265, 385, 110, TerritoryName(s));
        if (centre) {
            FocusChoice(s, n);
            PlayEventMedia(kConversionMedia, -600);
        }
        centre = false;
        ShowBottomPanel();
        const int r = WaitForChoice(GameScreenButtons, 1);
        if (r == ChoiceDone) break;
        // Converting leaves the loop at once, so a visit to this screen converts one territory at
        // most.
        if (r == ChoiceCalamityAction) {
            ConvertTarget(s, n);
            DrawNationPanel(n);
            DrawMapView(0, 0);
            ShowBottomPanel();
            plat::Delay(1000);
            break;
        }
        const int before = index;
        // A result of zero or more is itself an index into ChoiceList; a negative one is a step
        // that StepChoice turns into an index. The map is focused again only if the index changed.
        index = r >= 0 ? r : StepChoice(index, r);
        centre = index != before;
    }
    RemoveGameScreenButtons(buttons);
}

void ResolveMonotheism() {
    MessageRect = kDefaultMessageRect;
    SetTurnOrderByNumber();
    LabelNationTabs(GameScreenButtons, GameScreenFirstTab);
    bool any = false;
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        if (!NationInPlay(n) || !HasAdvance(n, kMonotheism)) continue;
        ListConversionTargets(n);
        if (ChoiceCount == 0) continue;
        // Set once a holder has a target, even if the person then finishes without converting; the
        // closing message is for the case where nobody had one.
        any = true;
        PlayPhaseMusic();
        if (DecidesByRule(n))
            ComputerConvertTerritory(n);
        else
            ConvertTerritoryScreen(n);
    }
    if (!any) ShowEventMessage(100, TurnOrder[0], FocusNation, "", MediaNone);
}
