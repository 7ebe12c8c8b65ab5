// TREACHERY: the nation that passed the card takes one of the victim's cities; a victim that drew
// it reduces one of its own.
#include <string>

#include "calamity/calamity_common.h"
#include "calamity/calamity_driver.h"
#include "calamity/calamity_handlers.h"
#include "calamity/calamity_state.h"
#include "calamity/city_choosers.h"
#include "calamity/treachery.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/terrnames.h"
#include "phases/cities.h"
#include "phases/stock.h"
#include "platform/clock.h"
#include "ui/highlights.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"
#include "ui/text.h"

namespace {

// Picks between "a" and "an" by the first letter alone, in either case. An empty word counts as
// having no vowel.
bool StartsWithVowel(const char* word) {
    const char c = word[0];
    return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U' || c == 'a' || c == 'e' || c == 'i' || c == 'o' ||
           c == 'u';
}

// Finds the card numbered 20 in the victim's hand and returns who passed it. The 255 for no such
// card lies outside the nation range, so the caller treats it as drawn by the victim.
int GiverOfTreachery(int v) {
    const Nation& nat = Nations[v];
    for (int k = 0; k < nat.calamities_held && k < kMaxCalamitiesHeld; ++k)
        if (nat.calamity[k] == 20) return nat.calamity_from[k];
    return 255;
}

}  // namespace

void TreacheryTakesCity(int p, int t, int v, bool chosen_on_screen) {
    const char* adj = NationAdjective[v];
    // The sentence is begun while the city still stands, and each branch below adds its own
    // ending.
    std::string text = Format("%s %s city in %s was ", StartsWithVowel(adj) ? "An" : "A", adj, TerritoryName(p));
    ClearTerrHighlights();
    SetTerrHighlight(p, 15);
    CentreMapOnTerritory(p);
    plat::Delay(500);
    if (t == v) {
        RemoveCity(p, v);
        // The city shrinks to what the land supports, one more with Agriculture, but no more than
        // the stock holds: a limit of 3 with Agriculture and a stock of 2 gives 2 tokens.
        const int tokens = std::min<int>(Nations[v].stock, PopLimit(TerrFlag[p]) + (HasAdvance(v, kAgriculture) ? 1 : 0));
        AddTokens(p, v, tokens);
        TakeTokensFromStock(v, tokens);
        text += "reduced.";
    } else if (Nations[t].cities_built >= kCityLimit) {
        RemoveCity(p, v);
        text += "eliminated.";
    } else {
        RemoveCity(p, v);
        AddCity(p, t);
        const char* tadj = NationAdjective[t];
        text += Format("replaced by %s %s city.", StartsWithVowel(tadj) ? "an" : "a", tadj);
    }
    // The finished text is not shown after a choice on screen; the map and t's panel are redrawn
    // instead.
    if (chosen_on_screen) {
        CentreMapOnTerritory(p);
        DrawNationPanel(t);
        ShowBottomPanel();
        return;
    }
    ShowEventMessage(2000, v, p, text.c_str(), CurCalamity);
}

void ResolveTreachery(int index) {
    const int v = CalamityList[index].victim;
    if (AnnounceNoCities(index, v, "%s has no cities and cannot be affected by Treachery.")) return;
    int t = GiverOfTreachery(v);
    // A giver outside the playable range or no longer in play gains nothing; the victim then
    // reduces one of its own cities.
    if (t < 1 || t > kLastPlayableNation || !NationInPlay(t)) t = v;
    int p;
    const bool on_screen = !DecidesByRule(t);
    if (on_screen) {
        p = ChooseCalamityCity(t, v, 20);
    } else {
        const std::string text = t == v ? Format("%s is a victim of his own Treachery.", NationName[v])
                                        : Format("%s is a victim of Treachery by %s.", NationName[v], NationName[t]);
        ShowEventMessage(WaitContinue, v, FocusNation, text.c_str(), CurCalamity);
        // PickCityToTake counts positions from 1, so 0 becomes -1 here and fails the check below.
        p = PickCityToTake(t, v) - 1;
    }
    if (p >= 0 && OwnCityAt(p, v)) {
        // The mark is set only when the city will pass to t, by the same limit test that
        // TreacheryTakesCity makes. It has to come before the call, which may raise t's city
        // count.
        if (t != v && Nations[t].cities_built < kCityLimit) TerrAt(p).loss_mark[v - 1] = 1;
        ClearBottomPanel();
        TreacheryTakesCity(p, t, v, on_screen);
    }
    DiscardResolvedCalamity(index);
}
